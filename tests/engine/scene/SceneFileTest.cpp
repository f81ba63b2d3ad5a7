// Scene files: what a sound file sets up, and how each kind of broken file is
// refused whole with one line while the game goes on.
#include <algorithm>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/scene/ObjectPath.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

using engine::FindByPath;
using engine::GameObject;

// Every test starts with the engine booted on "engine-scenes" and the scene Good active. The first
// tests read what that file set up. BrokenSceneTest inherits this start and asks for each broken
// file on top of the running scene, so it can check both the error line and that Good was left
// alone.
class SceneFileTest : public EngineTest {
  protected:
    void SetUp() override { Boot("engine-scenes"); }
};

// Compares component by component, each within 1e-4. It suits values that may pick up rounding on
// the way, such as Euler angles read back from a rotation.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(SceneFileTest, ASoundFileSetsFieldsParentsAndReferences) {
    // A path without an index means the first sibling of that name, so "Slot" and "Slot[1]" are
    // the first and second Slot in the scene.
    GameObject* holder = FindByPath("Holder");
    GameObject* slot0 = FindByPath("Slot");
    GameObject* slot1 = FindByPath("Slot[1]");
    GameObject* inner = FindByPath("Slot[1]/Inner");
    // Asserted together because the lines below dereference these pointers.
    ASSERT_TRUE(holder && slot0 && slot1 && inner);
    EXPECT_NE(slot0, slot1);
    EXPECT_EQ(FindByPath("Slot[2]"), nullptr);
    EXPECT_EQ(FindByPath("Slot/Inner"), nullptr) << "Inner belongs to the second Slot";

    EXPECT_EQ(holder->tag, "Player");
    EXPECT_EQ(holder->layer, 4);
    EXPECT_EQ(slot1->layer, 4);
    EXPECT_EQ(slot0->layer, 0);
    EXPECT_EQ(inner->parent(), slot1);
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_EQ(engine::PathOf(*inner), "Slot[1]/Inner");

    auto* probe = holder->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->count, 7);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->title, "hello");
    EXPECT_TRUE(Near(probe->offset, {1, 2, 3}));
    // Compared exactly: 0.25, 0.5, 0.75 and 1 have exact binary values, so reading them from text
    // loses nothing.
    EXPECT_EQ(probe->tint, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(probe->mood, Mood::Grumpy);
    EXPECT_FLOAT_EQ(probe->tuning.speed, 4.0f);
    EXPECT_EQ(probe->tuning.lives, 9);
    ASSERT_EQ(probe->tuning.stops.size(), 2u);
    EXPECT_TRUE(Near(probe->tuning.stops[1], {0, 1, 0}));
    EXPECT_EQ(probe->words, (Lines{"x", "y"}));
    EXPECT_EQ(probe->buddy.Get(), inner) << "a reference may point further down the file";
    // A field that refers to a component gets that component of the named object, while buddy
    // above gets the object itself.
    EXPECT_EQ(probe->recorder.Get(), RecorderAt("Slot[1]"));
    EXPECT_EQ(probe->recorder->label, "slot1");
    ASSERT_NE(probe->prefab, nullptr);
    EXPECT_EQ(probe->prefab->path(), "prefabs/Crate.json");
    // These three entries are the ones the next test sets off: Say with a fixed text, Ping, and
    // Add, which needs a number.
    EXPECT_EQ(probe->onPoke.size(), 3u);

    engine::Transform& t = holder->transform();
    EXPECT_TRUE(Near(t.localPosition, {1, 2, 3}));
    EXPECT_TRUE(Near(t.localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(t.localScale, {2, 2, 2}));
    EXPECT_TRUE(Near(inner->transform().position(), {0, 1, 0}));
}

TEST_F(SceneFileTest, EventListsCallOperationsWithAFixedOrADynamicArgument) {
    auto* probe = FindByPath("Holder")->GetComponent<Probe>();
    // Clears the lines left from starting the scene, so that only the poke's own calls are
    // compared.
    TakeEvents();
    // One call runs the whole list: two entries leave recorder lines, and the third adds the 5 to
    // hits.
    probe->PokeWith(5.0f);
    EXPECT_EQ(TakeEvents(), (Lines{"slot1.Say:fixed", "slot0.Ping"}));
    EXPECT_EQ(probe->hits, 5) << "the entry without a fixed argument takes the dynamic one";
    EXPECT_EQ(te->Log(), Lines{});

    // Without a dynamic argument the operation that needs one is skipped with a line.
    probe->Poke();
    EXPECT_EQ(TakeEvents(), (Lines{"slot1.Say:fixed", "slot0.Ping"}));
    EXPECT_EQ(probe->hits, 5);
    std::vector<engine::LogLine> lines = te->LogLines();
    // The two other entries ran even though one was skipped, and the skip is reported once, at
    // error level.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
    EXPECT_NE(lines[0].text.find("EngineTestProbe.Add"), std::string::npos) << lines[0].text;

    // An entry whose target is gone is skipped quietly.
    engine::Destroy(FindByPath("Slot"));
    te->Frames(1);
    TakeEvents();
    probe->PokeWith(1.0f);
    EXPECT_EQ(TakeEvents(), (Lines{"slot1.Say:fixed"}));
    // The entry that adds still works after one target has gone: 5 + 1 = 6.
    EXPECT_EQ(probe->hits, 6);
}

struct BrokenCase {
    // Both the scene's name in the build and the suffix of the test's name.
    const char* scene;
    std::vector<std::string> mentions;  ///< the line names the file, the object and the field
};

class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, IsRefusedWholeWithOneLineAndTheGameGoesOn) {
    const BrokenCase& c = GetParam();
    GameObject* holder = FindByPath("Holder");
    // The broken scene must be in the build. With -1 the load would fail for its index, and the
    // file would never be read.
    int index = E().scenes.BuildIndexOf(c.scene);
    ASSERT_GE(index, 0);

    // This form loads at once and returns whether it worked, so the outcome can be checked without
    // running a frame.
    EXPECT_FALSE(E().scenes.LoadSceneNow(index));
    std::vector<engine::LogLine> lines = te->LogLines();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    const std::string& line = lines[0].text;
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << line;
    EXPECT_NE(line.find(std::string("scenes/") + c.scene + ".json"), std::string::npos) << line;
    for (const std::string& m : c.mentions)
        EXPECT_NE(line.find(m), std::string::npos) << "'" << m << "' in: " << line;

    // Nothing of it is loaded, none of its hooks ran, and what was there stays.
    EXPECT_EQ(FindByPath("Intruder"), nullptr);
    EXPECT_EQ(TakeEvents(), Lines{});
    ASSERT_NE(E().scenes.activeScene(), nullptr);
    EXPECT_EQ(E().scenes.activeScene()->name, "Good");
    EXPECT_EQ(E().scenes.loadedScenes().size(), 1u);
    // Comparing pointers shows that this is the very same object, not one made by loading Good
    // afresh.
    EXPECT_EQ(FindByPath("Holder"), holder);

    // Asked for at the end of a frame, it is refused the same way.
    E().scenes.LoadScene(index);
    te->Frames(2);
    EXPECT_EQ(te->Log().size(), 1u);
    EXPECT_EQ(FindByPath("Holder"), holder);
    // If the old scene had been taken down, slot0's last line would be OnDestroy. Ending on OnGUI
    // means that it went through the frames as usual.
    EXPECT_EQ(LastOf(TakeEvents(), "slot0"), "slot0.OnGUI");
}

// Each row lists fragments that must all appear in the one log line. Indexes in paths count from
// 0, so 'Intruder/Crate[2]/Lid[1]' is the second Lid of the third Crate. BrokenPrefabRef expects
// both ends of the fault: the scene object and field that hold the reference, and the object and
// field inside the prefab that are wrong.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"BadJson", {"bad JSON"}},
        BrokenCase{"UnknownType", {"'Crate'", "'type'", "NoSuchThing"}},
        BrokenCase{"UnknownField", {"'Intruder/Crate'", "EngineTestProbe.sped", "unknown field"}},
        BrokenCase{"StateInFile", {"'Crate'", "EngineTestProbe.hits", "working state"}},
        BrokenCase{"UnknownParent", {"'Crate'", "'parent'", "Nowhere"}},
        BrokenCase{"MissingRef", {"'Crate'", "EngineTestProbe.buddy", "Ghost"}},
        BrokenCase{"RefWithoutComponent",
                   {"'Crate'", "EngineTestProbe.recorder", "no such component"}},
        BrokenCase{"WrongType", {"'Crate'", "EngineTestProbe.count", "expected a number"}},
        BrokenCase{"WrongShape", {"'Crate'", "EngineTestProbe.offset", "array of 3"}},
        BrokenCase{"UnknownEnum", {"'Crate'", "EngineTestProbe.mood", "Sleepy"}},
        BrokenCase{"UnknownTag", {"'Crate'", "'tag'", "Boss"}},
        BrokenCase{"UnknownLayer", {"'Crate'", "'layer'", "Lava"}},
        BrokenCase{"EventToNothing", {"'Crate'", "EngineTestProbe.onPoke", "Ghost"}},
        BrokenCase{"BrokenPrefabRef",
                   {"'Crate'", "EngineTestProbe.prefab", "prefabs/Broken.json", "'Shard'",
                    "EngineTestProbe.count"}},
        BrokenCase{"MissingFile", {"cannot open"}},
        // Among same-named siblings the line names the one that is wrong.
        BrokenCase{"SiblingField",
                   {"'Intruder/Crate[2]/Lid[1]'", "EngineTestProbe.sped", "unknown field"}},
        BrokenCase{"SiblingRef",
                   {"'Intruder/Crate[2]'", "EngineTestProbe.buddy", "Intruder/Crate[3]"}}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(SceneFileTest, ABrokenSceneAskedForAsynchronouslyLeavesTheLoadedOne) {
    // The name is in the build, so an operation is handed out; the fault comes to light only once
    // the file is read.
    auto op = E().scenes.LoadSceneAsync("UnknownType");
    ASSERT_NE(op, nullptr);
    te->Frames(2);
    // isDone means finished, not loaded: it turns true for a refused scene too. The log and the
    // active scene tell the difference.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(te->Log().size(), 1u);
    EXPECT_EQ(E().scenes.activeScene()->name, "Good");
    EXPECT_NE(FindByPath("Holder"), nullptr);
}

}  // namespace
}  // namespace engine_tests
