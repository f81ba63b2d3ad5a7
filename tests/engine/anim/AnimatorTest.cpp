// The Animator on the test character: the default state from Start,
// cross-fades (slerped half-way at half the duration, the duration measured
// in the current state's length or in seconds, continuing from a blend under way), exit
// states, held last poses, unknown states, the fixed string hash and what
// automation reads.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "tests/support/FieldAccess.h"
#include "tests/support/TestGlb.h"

namespace engine_tests {
namespace {

using engine::Animator;

constexpr float kDt = 1.0f / 60.0f;  // the test engine's fixed frame

// The three states cover the three endings the tests need: Idle loops, Interact plays once and
// then exits to Idle, and Wave neither loops nor names an exit. LengthOf, PoseOf and the expected
// names in the tests rely on this spelling.
const char* kController = R"({"default": "Idle", "states": [
    {"name": "Idle", "clip": "models/cast.glb#Idle", "loop": true},
    {"name": "Interact", "clip": "models/cast.glb#Interact", "exit": "Idle"},
    {"name": "Wave", "clip": "models/cast.glb#Wave"}]})";

// A quaternion's dot product gives the cosine of half the angle, hence the doubling: a dot of
// 0.7071 is 45 degrees halved, so 90 in all. The absolute value makes q and -q count as the same
// rotation, and the clamp keeps a dot rounded just above 1 from turning acos into NaN.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Rounds up to whole frames, so 0.25 s gives 15. The thousandth of a frame taken off first absorbs
// float error: without it a quotient of 30.000002 would become 31 frames instead of 30.
int FramesFor(float seconds) {
    return static_cast<int>(std::ceil(seconds / kDt - 1e-3f));
}

// Each test gets one actor driven by kController and already one frame into Idle. PoseOf and the
// tests steer it through the Animator, step the engine, and read the result back from the bone
// transforms.
class AnimatorTest : public CastTest {
  protected:
    // The base SetUp comes first because the steps after it use the engine and asset folder. The
    // controller file must be written before it is loaded, and the closing frame lets Start run,
    // so that the default state is playing when a test begins.
    void SetUp() override {
        CastTest::SetUp();
        WriteText("animators/cast.json", kController);
        std::string error =
            engine::AnimatorController::LoadAsset("animators/cast.json", controller);
        ASSERT_TRUE(controller) << error;
        actor = Spawn("Actor", "models/cast.glb", controller);
        animator = actor->GetComponent<Animator>();
        hips = &Descendant(*actor, "Hips")->transform();
        head = &Descendant(*actor, "Head")->transform();
        te->Frames(1);
    }
    static int Hash(const char* name) { return Animator::StringToHash(name); }
    // Looks the state up without a null check, so the name must be one that kController defines.
    float LengthOf(const std::string& state) const {
        return controller->Find(Animator::StringToHash(state))->clip->length;
    }
    /// Hips' rotation while `state` plays (every test clip holds Hips still
    /// but Wave, which is sampled at its end).
    glm::quat PoseOf(const char* state) {
        // Play switches without a blend, but the bones only show the new pose after a frame has
        // run. The animator is left in `state`, so the last call decides where a following
        // cross-fade starts.
        animator->Play(Hash(state));
        te->Frames(1);
        return hips->localRotation;
    }
    engine::Json Get(const char* field) const { return testing_support::FieldOf(*animator, field); }

    std::shared_ptr<engine::AnimatorController> controller;
    engine::GameObject* actor = nullptr;
    Animator* animator = nullptr;
    engine::Transform* hips = nullptr;
    engine::Transform* head = nullptr;
};

TEST(AnimatorHash, IsFnv1aAndTellsTheGameStatesApart) {
    // Published FNV-1a 32-bit test vectors.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("")), 0x811c9dc5u);
    // The hash is handed around as an int, and values such as 0xe40c292c do not fit a positive
    // one, so the comparison is made unsigned.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("a")), 0xe40c292cu);
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("foobar")), 0xbf9cf968u);
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Interact"));
    // The joined string has its own storage, so this passes only if the characters are hashed and
    // not the pointer.
    EXPECT_EQ(Animator::StringToHash(std::string("Inter") + "act"),
              Animator::StringToHash("Interact"));
}

TEST_F(AnimatorTest, PlaysTheDefaultStateFromStartAndShowsItsStateToAutomation) {
    EXPECT_EQ(Get("currentState"), "Idle");
    // SetUp ran exactly one frame, so a one-second Idle stands at 1/60 of its length.
    EXPECT_NEAR(Get("normalizedTime").get<float>(), kDt / LengthOf("Idle"), 1e-5f);
    EXPECT_EQ(Get("inTransition"), false);
    EXPECT_TRUE(Get("transitionTarget").is_null());
    EXPECT_EQ(Get("controller"), "animators/cast.json");

    // Half of Idle's one second is 30 frames. One frame in, the blend is still under way, and the
    // current state stays the one being left until it is over.
    animator->CrossFade(Hash("Interact"), 0.5f);
    te->Frames(1);
    EXPECT_EQ(Get("currentState"), "Idle");
    EXPECT_EQ(Get("inTransition"), true);
    EXPECT_EQ(Get("transitionTarget"), "Interact");
    EXPECT_EQ(te->Log(), std::vector<std::string>{});
}

TEST_F(AnimatorTest, CrossFadeSlerpsOverTheCurrentStatesLengthOrFixedSeconds) {
    struct Case {
        const char* from;
        const char* to;
        float duration;  ///< in lengths of `from`, or in seconds when `seconds`
        bool seconds;
    };
    // Idle lasts 1 s and Interact 2 s: the same normalized duration takes
    // twice as long out of Interact; a fixed one takes its seconds either way.
    for (Case c : {Case{"Idle", "Interact", 0.5f, false}, Case{"Interact", "Idle", 0.5f, false},
                   Case{"Idle", "Interact", 0.3f, false}, Case{"Interact", "Idle", 0.4f, true},
                   Case{"Idle", "Interact", 0.4f, true}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + (c.seconds ? " in seconds" : ""));
        // The target is sampled first so that the source pose is taken last and the animator is in
        // `from` when the fade begins.
        glm::quat target = PoseOf(c.to);
        glm::quat source = PoseOf(c.from);
        // The two poses must lie well apart, or the half-way check below would also pass for a
        // pose that never moved.
        ASSERT_GT(DegreesBetween(source, target), 45.0f);

        if (c.seconds)
            animator->CrossFadeInFixedTime(Hash(c.to), c.duration);
        else
            animator->CrossFade(Hash(c.to), c.duration);
        // Turns both kinds of duration into seconds: 0.5 out of the two-second Interact is 1 s,
        // while 0.4 in fixed seconds stays 0.4.
        float duration = c.seconds ? c.duration : c.duration * LengthOf(c.from);
        int half = FramesFor(duration / 2);
        te->Frames(half);
        EXPECT_TRUE(animator->isInTransition());
        EXPECT_EQ(animator->transitionTargetName(), c.to);
        EXPECT_LT(DegreesBetween(hips->localRotation, glm::slerp(source, target, 0.5f)), 0.5f);

        // Runs the rest of the blend and one frame more, so rounding cannot leave it just short of
        // its end. For a 0.5 s fade that is 30 - 15 + 1 = 16 frames.
        te->Frames(FramesFor(duration) - half + 1);
        EXPECT_FALSE(animator->isInTransition());
        EXPECT_EQ(animator->currentStateName(), c.to);
        EXPECT_LT(DegreesBetween(hips->localRotation, target), 0.01f);
    }
}

TEST_F(AnimatorTest, CrossFadeDuringABlendStartsFromThePoseShowing) {
    glm::quat idle = PoseOf("Idle");
    animator->CrossFade(Hash("Interact"), 1.0f);
    te->Frames(FramesFor(LengthOf("Idle") / 2));
    glm::quat showing = hips->localRotation;
    // Makes sure the pose has moved far from Idle. Otherwise a second fade that wrongly started
    // from Idle's own pose could pass the 3 degree check below.
    ASSERT_GT(DegreesBetween(showing, idle), 30.0f);

    animator->CrossFade(Hash("Idle"), 0.5f);
    te->Frames(1);
    // One frame is 1/30 of the new half-second blend, so the pose may only have moved a little
    // from where it was.
    EXPECT_LT(DegreesBetween(hips->localRotation, showing), 3.0f);
    EXPECT_EQ(animator->transitionTargetName(), "Idle");
    // Idle is still the current state during the first blend, so the second one is measured in
    // Idle's length although it also leads to Idle.
    te->Frames(FramesFor(0.5f * LengthOf("Idle")) + 1);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_LT(DegreesBetween(hips->localRotation, idle), 0.01f);
}

TEST_F(AnimatorTest, ANonLoopingStateCrossFadesToItsExitWhenItEnds) {
    glm::quat idle = PoseOf("Idle");
    animator->Play(Hash("Interact"));
    // Two seconds are 120 frames, and the one after them finds the exit blend begun but not
    // finished.
    te->Frames(FramesFor(LengthOf("Interact")) + 1);
    EXPECT_EQ(animator->currentStateName(), "Interact");
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->transitionTargetName(), "Idle");

    // The controller gives no duration for the exit. The blend is over within a quarter of
    // Interact's length, 0.5 s or 30 frames, plus one for rounding.
    te->Frames(FramesFor(0.25f * LengthOf("Interact")) + 1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_LT(DegreesBetween(hips->localRotation, idle), 0.01f);
}

TEST_F(AnimatorTest, ANonLoopingStateWithoutExitHoldsItsLastPose) {
    const engine::AnimationClip& wave = *controller->Find(Hash("Wave"))->clip;
    animator->Play(Hash("Wave"));
    // Goes half a second past the end, long enough to show that the pose is held and does not wrap
    // round.
    te->Frames(FramesFor(wave.length) + 30);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_GT(animator->normalizedTime(), 1.0f);
    for (const auto& channel : wave.channels) {
        // Keys are stored as x, y, z, w, while the glm::quat constructor takes w first, so the
        // order is changed below. A scale key uses only the first three.
        glm::vec4 last = channel.values.back();
        engine::Transform* t = channel.node == "Hips" ? hips : head;
        if (channel.path == engine::AnimationClip::Channel::Path::Rotation)
            EXPECT_LT(DegreesBetween(t->localRotation, glm::quat(last.w, last.x, last.y, last.z)),
                      0.01f);
        else
            EXPECT_EQ(t->localScale, glm::vec3(last));
    }
}

TEST_F(AnimatorTest, AnUnknownStateLogsOneLineAndChangesNothing) {
    animator->CrossFade(Hash("Interact"), 0.5f);
    te->Frames(3);
    // Reading the log also empties it, so the counts below cover only the lines of the call just
    // made.
    te->Log();
    for (bool crossFade : {true, false}) {
        if (crossFade)
            animator->CrossFade(Hash("Sleep"), 0.2f);
        else
            animator->Play(Hash("Sleep"));
        auto lines = te->Log();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Actor"), std::string::npos) << lines[0];
        // The fade into Interact begun above, 3 frames into its 30, must survive both the refused
        // fade and the refused Play.
        EXPECT_EQ(animator->currentStateName(), "Idle");
        EXPECT_EQ(animator->transitionTargetName(), "Interact");
    }
}

}  // namespace
}  // namespace engine_tests
