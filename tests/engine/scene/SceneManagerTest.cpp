// Scene loading: synchronous loads at the end of the frame, asynchronous loads
// and unloads completing in a later frame, and objects that survive loads.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/scene/ObjectPath.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

using engine::FindByPath;
using engine::GameObject;
using engine::Ref;

// Each test starts with Good loaded and active, asks the scene manager for a change, runs frames
// and looks at what is loaded and which hooks ran. Active and Loaded turn scenes into names, which
// stay comparable after the scene objects themselves have gone.
class SceneManagerTest : public EngineTest {
  protected:
    void SetUp() override { Boot("engine-scenes"); }

    std::string Active() {
        engine::Scene* s = E().scenes.activeScene();
        return s ? s->name : "(none)";
    }
    Lines Loaded() {
        Lines names;
        for (engine::Scene* s : E().scenes.loadedScenes())
            names.push_back(s->name);
        return names;
    }
};

TEST_F(SceneManagerTest, ASynchronousLoadTakesEffectAtTheEndOfTheFrame) {
    // A Ref turns false once its object is destroyed, which is what is checked below; a plain
    // pointer would be left dangling.
    Ref<GameObject> holder = FindByPath("Holder");
    Lines seenDuringFrame;
    // The callback sees the hooks of all recorders, so it filters on slot0 to ask once per frame.
    // It stays installed for the second frame too, but slot0 is gone by then and no further load
    // is requested.
    OnHook() = [&](Recorder& r, std::string_view hook) {
        if (r.label != "slot0") return;
        if (hook == "Update") E().scenes.LoadScene(E().scenes.BuildIndexOf("Second"));
        if (hook == "LateUpdate" || hook == "OnGUI") seenDuringFrame.push_back(Active());
    };
    te->Frames(1);
    // One entry from LateUpdate and one from OnGUI: both run after the request and still see the
    // old scene.
    EXPECT_EQ(seenDuringFrame, (Lines{"Good", "Good"}));
    EXPECT_EQ(Active(), "Second");
    EXPECT_FALSE(holder);
    EXPECT_EQ(FindByPath("Slot"), nullptr);
    ASSERT_NE(FindByPath("Elsewhere"), nullptr);

    Lines events = TakeEvents();
    auto at = [&](const char* e) { return std::find(events.begin(), events.end(), e); };
    // Must be asserted first: a missing event gives end(), and the comparisons below would then
    // pass for the wrong reason.
    ASSERT_NE(at("second.Awake"), events.end());
    // The old scene finishes its frame, is then destroyed, and only after that does the new one
    // wake.
    EXPECT_LT(at("slot1.OnGUI"), at("slot0.OnDestroy"));
    EXPECT_LT(at("slot0.OnDestroy"), at("second.Awake"));
    EXPECT_EQ(Only(events, "second"), (Lines{"second.Awake", "second.OnEnable"}));
    te->Frames(1);
    // Awake and OnEnable belong to the load itself, while Start waits for the new scene's first
    // frame.
    EXPECT_EQ(FirstOf(TakeEvents(), "second"), "second.Start");
}

TEST_F(SceneManagerTest, ALoadOfABuildIndexOutsideTheBuildIsOneLineAndChangesNothing) {
    // One index below the range and one above it.
    for (int index : {-1, 99}) {
        E().scenes.LoadScene(index);
        te->Frames(1);
        EXPECT_EQ(te->Log().size(), 1u) << index;
        EXPECT_EQ(Active(), "Good");
    }
}

TEST_F(SceneManagerTest, AnAsynchronousLoadCompletesInTheNextFrameAndNotifiesOnce) {
    std::shared_ptr<engine::AsyncOperation> op;
    int completions = 0;
    int completedInFrame = 0;
    OnHook() = [&](Recorder& r, std::string_view hook) {
        // The test on op keeps the request to one: slot0 updates again in the second frame and
        // would otherwise start another load.
        if (r.label != "slot0" || hook != "Update" || op) return;
        op = E().scenes.LoadSceneAsync("Second");
        ASSERT_NE(op, nullptr);
        // The callback captures op by reference and compares it with its argument, so op has to
        // outlive the operation; it is declared outside the hook for that reason.
        op->completed.Add([&](engine::AsyncOperation& done) {
            ++completions;
            completedInFrame = engine::Time().frameCount;
            EXPECT_EQ(&done, op.get());
            EXPECT_TRUE(done.isDone);
        });
    };
    te->Frames(1);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Active(), "Good");

    te->Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(completions, 1);
    // Requested in frame 1, completed in frame 2.
    EXPECT_EQ(completedInFrame, 2);
    EXPECT_EQ(Active(), "Second");
    EXPECT_EQ(op->sceneName, "Second");
    // More frames show that the notification is not repeated.
    te->Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Loaded(), (Lines{"Second"}));
}

TEST_F(SceneManagerTest, NamesThatAreNotThereGiveNoOperation) {
    // A name that cannot be served gives null at once, not an operation that would stay
    // unfinished.
    EXPECT_EQ(E().scenes.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(E().scenes.LoadSceneAsync("good"), nullptr) << "names are matched exactly";
    EXPECT_EQ(E().scenes.UnloadSceneAsync("Second"), nullptr) << "in the build, not loaded";
    EXPECT_EQ(E().scenes.BuildIndexOf("Second"), 1);
    EXPECT_EQ(E().scenes.BuildIndexOf("Nowhere"), -1);
    te->Frames(2);
    EXPECT_EQ(Active(), "Good");
}

TEST_F(SceneManagerTest, AnAsynchronousUnloadRemovesTheSceneInALaterFrame) {
    auto op = E().scenes.UnloadSceneAsync("Good");
    ASSERT_NE(op, nullptr);
    int completions = 0;
    op->completed.Add([&](engine::AsyncOperation&) { ++completions; });
    // The call itself only requests the unload; the scene is still active until a frame runs.
    EXPECT_EQ(Active(), "Good");
    te->Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Loaded(), Lines{});
    // Good was the only scene, so no scene is active afterwards, and a path lookup then finds
    // nothing.
    EXPECT_EQ(E().scenes.activeScene(), nullptr);
    EXPECT_EQ(FindByPath("Holder"), nullptr);
    Lines events = TakeEvents();
    EXPECT_EQ(LastOf(events, "slot0"), "slot0.OnDestroy");
    te->Frames(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveLoadsKeepRunningAcrossThem) {
    Ref<GameObject> survivor = FindByPath("Slot[1]/Inner");  // its root, Slot[1], goes along
    Ref<GameObject> left = FindByPath("Slot");
    Ref<Recorder> kept = RecorderAt("Slot[1]");
    // Given a child, the call moves the whole root above it: the persistent list gets Slot[1], not
    // Inner.
    E().scenes.DontDestroyOnLoad(*survivor);
    auto& persistent = E().scenes.persistentScene().roots();
    ASSERT_EQ(persistent.size(), 1u);
    EXPECT_EQ(persistent[0].get(), survivor->parent());
    // This also shifts the indexes: what was "Slot[1]" is now plain "Slot".
    EXPECT_EQ(FindByPath("Slot"), survivor->parent()) << "persistent objects come first";

    E().scenes.LoadScene(E().scenes.BuildIndexOf("Second"));
    te->Frames(1);
    EXPECT_FALSE(left);
    ASSERT_TRUE(survivor);
    EXPECT_EQ(FindByPath("Slot/Inner"), survivor.Get());
    Lines events = TakeEvents();
    EXPECT_EQ(LastOf(events, "slot0"), "slot0.OnDestroy");
    // slot1 got no OnDestroy: its last line is from the ordinary frame before the load.
    EXPECT_EQ(LastOf(events, "slot1"), "slot1.OnGUI");

    // Loading the scene again brings its own Slots after the persistent one.
    LoadNow("Good");
    EXPECT_EQ(FindByPath("Slot/Inner"), survivor.Get());
    // Three Slots now exist: the persistent one labelled slot1 at index 0, then the reloaded
    // scene's own pair, which puts slot0 at index 1.
    EXPECT_EQ(RecorderAt("Slot[1]")->label, "slot0");
    ASSERT_TRUE(kept);
    const int updates = kept->updates;
    te->Frames(2);
    // One update per frame: the survivor neither stopped nor got registered twice by the loads.
    EXPECT_EQ(kept->updates, updates + 2);
}

TEST_F(SceneManagerTest, LoadedScenesAreListedInLoadOrder) {
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines loaded;
    };
    auto& scenes = E().scenes;
    // The steps run in order on one engine, each starting from the state the one before it left,
    // so a row cannot be moved or removed alone.
    const Step steps[] = {
        {"started", [] {}, {"Good"}},
        {"load Second", [&] { scenes.LoadScene(1); }, {"Second"}},
        {"load Good by name", [&] { scenes.LoadSceneAsync("Good"); }, {"Good"}},
        {"unload Good", [&] { scenes.UnloadSceneAsync("Good"); }, {}},
        {"load Second again", [&] { scenes.LoadScene(1); }, {"Second"}},
    };
    for (const Step& s : steps) {
        s.act();
        te->Frames(1);
        EXPECT_EQ(Loaded(), s.loaded) << s.what;
        EXPECT_EQ(Active(), s.loaded.empty() ? "(none)" : s.loaded.back()) << s.what;
        // One more list than there are scenes, because the persistent scene counts even when
        // empty: after "unload Good" it is 0 + 1.
        EXPECT_EQ(scenes.AllRootLists().size(), s.loaded.size() + 1) << s.what;
    }
}

}  // namespace
}  // namespace engine_tests
