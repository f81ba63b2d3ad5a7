// What an animator plays, apart from any object tree: where a state's time
// falls in its clip, the node slots the clips share, the rest pose under what
// a clip leaves alone, and a cross-fade's blend by how far it is.
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorPlayback.h"

namespace engine_tests {
namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimatorPlayback;
using engine::AnimatorPose;
using Path = AnimationClip::Channel::Path;

AnimationClip::Channel Line(const char* node, Path path, glm::vec4 from, glm::vec4 to) {
    AnimationClip::Channel c;
    c.node = node;
    c.path = path;
    c.times = {0.0f, 2.0f};
    c.values = {from, to};
    return c;
}

glm::vec4 Turn(float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return {q.x, q.y, q.z, q.w};
}

/// Walk moves Hips along x and turns it; Wave moves Head and Hips along y.
std::shared_ptr<AnimatorController> TwoStates() {
    auto walk = std::make_shared<AnimationClip>();
    walk->length = 2.0f;
    walk->channels = {Line("Hips", Path::Translation, {0, 0, 0, 0}, {2, 0, 0, 0}),
                      Line("Hips", Path::Rotation, Turn(0), Turn(90))};
    auto wave = std::make_shared<AnimationClip>();
    wave->length = 2.0f;
    wave->channels = {Line("Head", Path::Translation, {0, 0, 0, 0}, {0, 4, 0, 0}),
                      Line("Hips", Path::Translation, {0, 0, 0, 0}, {0, 2, 0, 0})};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Walk", 1, walk, true, ""},
                 {"Wave", 2, wave, false, ""},
                 {"Empty", 3, nullptr, false, ""}};
    return c;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4f) << "component " << i;
}

float Degrees(const glm::quat& q) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
}

TEST(AnimatorPlayback, TimeWrapsInALoopAndHoldsAtTheEndsOtherwise) {
    AnimatorPlayback p(TwoStates());
    const AnimatorController::State* walk = &p.controller->states[0];
    const AnimatorController::State* wave = &p.controller->states[1];
    const AnimatorController::State* empty = &p.controller->states[2];
    const struct {
        const AnimatorController::State* state;
        float time, expected;
    } cases[] = {
        {walk, 0.5f, 0.5f}, {walk, 2.5f, 0.5f},  {walk, 4.0f, 0.0f},  {walk, -0.5f, 1.5f},
        {wave, 2.5f, 2.0f}, {wave, -1.0f, 0.0f}, {empty, 1.0f, 0.0f}, {nullptr, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.state ? c.state->name : "none") << " at " << c.time);
        EXPECT_NEAR(p.LocalTime({c.state, c.time}), c.expected, 1e-5f);
    }
}

TEST(AnimatorPlayback, ClipsShareANodesSlotAndTheRestPoseHoldsWhatAClipLeavesAlone) {
    AnimatorPlayback p(TwoStates());
    EXPECT_EQ(p.names, (std::vector<std::string>{"Hips", "Head"}));
    p.rest.translation[1] = {0.0f, 1.5f, 0.0f};  // as Head stood when it was bound

    AnimatorPose pose;
    p.Sample({&p.controller->states[0], 1.0f}, pose);
    ExpectNear(pose.translation[0], {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Degrees(pose.rotation[0]), 45.0f, 0.1f);
    ExpectNear(pose.translation[1], {0.0f, 1.5f, 0.0f});  // Walk leaves Head where it stood
    ExpectNear(pose.scale[0], {1.0f, 1.0f, 1.0f});

    p.Sample({&p.controller->states[1], 1.0f}, pose);
    ExpectNear(pose.translation[0], {0.0f, 1.0f, 0.0f});
    ExpectNear(pose.translation[1], {0.0f, 2.0f, 0.0f});
    EXPECT_NEAR(Degrees(pose.rotation[0]), 0.0f, 0.1f);  // Wave does not turn Hips
}

TEST(AnimatorPlayback, ACrossFadeShowsTheBlendByHowFarItIs) {
    AnimatorPlayback p(TwoStates());
    p.from = {&p.controller->states[0], 2.0f};     // Walk, wrapped to its start
    p.current = {&p.controller->states[1], 2.0f};  // Wave, held at its end
    p.fading = true;
    p.fadeDuration = 1.0f;
    p.fadeElapsed = 0.25f;
    AnimatorPose pose;
    p.Showing(pose);
    ExpectNear(pose.translation[0], {0.0f, 0.5f, 0.0f});
    ExpectNear(pose.translation[1], {0.0f, 1.0f, 0.0f});

    // From a frozen pose (an interrupted blend) instead of the state left.
    p.fromFrozen = true;
    p.frozen = p.rest;
    p.frozen.translation[0] = {4.0f, 0.0f, 0.0f};
    p.frozen.rotation[0] = glm::angleAxis(glm::radians(80.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    p.Showing(pose);
    ExpectNear(pose.translation[0], {3.0f, 0.5f, 0.0f});
    EXPECT_NEAR(Degrees(pose.rotation[0]), 60.0f, 0.1f);

    p.fadeElapsed = 5.0f;  // past the end: the state blended into, whole
    p.Showing(pose);
    ExpectNear(pose.translation[0], {0.0f, 2.0f, 0.0f});

    p.Enter(&p.controller->states[0]);
    EXPECT_FALSE(p.fading);
    EXPECT_FALSE(p.fromFrozen);
    EXPECT_EQ(p.current.time, 0.0f);
}

}  // namespace
}  // namespace engine_tests
