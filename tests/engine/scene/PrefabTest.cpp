// Prefabs: instantiating a template as a new live root, and refusing a broken file.
#include <gtest/gtest.h>

#include "engine/scene/ObjectPath.h"
#include "engine/scene/Prefab.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

using engine::FindByPath;
using engine::GameObject;
using engine::Prefab;

// Every test here starts on an engine booted with the "engine-scenes" project and with the Crate
// template already loaded. The tests make copies with Instantiate and read the hook lines that
// those copies record. BrokenPrefabTest inherits the same start, so a refused file is tried while
// a scene is running and a sound prefab is held.
class PrefabTest : public EngineTest {
  protected:
    void SetUp() override {
        Boot("engine-scenes");
        // Load answers twice: with the error text and through the out pointer. The pointer is
        // asserted because the tests dereference crate; a fatal failure in SetUp makes gtest skip
        // the test body.
        std::string error = Prefab::Load("prefabs/Crate.json", crate);
        ASSERT_NE(crate, nullptr) << error;
        EXPECT_EQ(error, "");
    }
    std::shared_ptr<Prefab> crate;
};

TEST_F(PrefabTest, InstantiateMakesANewLiveRootOfTheActiveScene) {
    EXPECT_EQ(crate->rootName(), "Crate");
    // Counted before the copies are made, so the checks below hold however many roots the scene
    // file sets up.
    const size_t roots = E().scenes.activeScene()->roots().size();

    GameObject* first = engine::Instantiate(*crate);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TakeEvents(), (Lines{"crate.Awake", "crate.OnEnable"})) << "Awake at once";
    GameObject* second = engine::Instantiate(*crate);
    ASSERT_NE(second, nullptr);
    // Drains the second copy's Awake and OnEnable lines, which would otherwise stand in front of
    // the frame's lines checked below.
    TakeEvents();

    auto& list = E().scenes.activeScene()->roots();
    ASSERT_EQ(list.size(), roots + 2);
    EXPECT_EQ(list[roots].get(), first);
    EXPECT_EQ(list[roots + 1].get(), second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->scene(), E().scenes.activeScene());
    // The index counts same-named siblings from 0 and is left out for the first, so the second
    // Crate is "Crate[1]".
    EXPECT_EQ(engine::PathOf(*second), "Crate[1]");

    // References inside the template point into each copy.
    for (GameObject* copy : {first, second}) {
        ASSERT_EQ(copy->children().size(), 2u);
        auto* lid = copy->children()[0]->GetComponent<Probe>();
        ASSERT_NE(lid, nullptr);
        // Comparing with the copy itself catches a reference that still points into the template
        // or into the other copy.
        EXPECT_EQ(lid->buddy.Get(), copy);
        EXPECT_EQ(lid->recorder.Get(), copy->GetComponent<Recorder>());
    }
    te->Frames(1);
    // The lines come grouped by hook, not by object: both copies get Start before either gets
    // Update.
    EXPECT_EQ(Only(TakeEvents(), "crate"),
              (Lines{"crate.Start", "crate.Start", "crate.Update", "crate.Update",
                     "crate.LateUpdate", "crate.LateUpdate", "crate.OnGUI", "crate.OnGUI"}));

    std::shared_ptr<Prefab> again;
    EXPECT_EQ(Prefab::Load("prefabs/Crate.json", again), "");
    EXPECT_EQ(again, crate) << "loaded once";
}

TEST_F(PrefabTest, InstantiateUnderAParentFollowsThatParentsActivity) {
    GameObject* holder = FindByPath("Holder");
    holder->SetActive(false);
    GameObject* copy = engine::Instantiate(*crate, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(FindByPath("Holder/Crate"), copy);
    EXPECT_EQ(TakeEvents(), Lines{}) << "no Awake under an inactive parent";
    // Awake was put off, not dropped: it comes as soon as the parent turns active.
    holder->SetActive(true);
    EXPECT_EQ(TakeEvents(), (Lines{"crate.Awake", "crate.OnEnable"}));
}

struct BrokenPrefab {
    const char* path;
    std::vector<std::string> mentions;
};

class BrokenPrefabTest : public PrefabTest, public ::testing::WithParamInterface<BrokenPrefab> {};

TEST_P(BrokenPrefabTest, IsRefusedWithOneLine) {
    const BrokenPrefab& c = GetParam();
    // A refused load must leave this count unchanged, since no part of the file may become a live
    // object.
    const size_t roots = E().scenes.activeScene()->roots().size();
    std::shared_ptr<Prefab> prefab;
    std::string error = Prefab::Load(c.path, prefab);
    EXPECT_EQ(prefab, nullptr);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    for (const std::string& m : c.mentions)
        EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' in: " << error;
    EXPECT_EQ(E().scenes.activeScene()->roots().size(), roots);
    EXPECT_EQ(TakeEvents(), Lines{});
    // A frame is run because anything the failed load had queued would show up only then, as a
    // hook or a log line.
    te->Frames(1);
    EXPECT_EQ(te->Log(), Lines{});
}

// The strings are fragments that the error must contain, so the wording around them may change
// without breaking a row.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPrefabTest,
    ::testing::Values(BrokenPrefab{"prefabs/Broken.json", {"'Shard'", "EngineTestProbe.count"}},
                      BrokenPrefab{"prefabs/TwoRoots.json", {"one root"}},
                      BrokenPrefab{"prefabs/Selfish.json", {"contains itself"}},
                      BrokenPrefab{"prefabs/Missing.json", {"cannot open"}}));

}  // namespace
}  // namespace engine_tests
