// Animator controller files: a file that is wrong (bad JSON, a clip that
// cannot be loaded, a missing or unknown default, an exit to an unknown state)
// is refused whole, with one line naming it.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "tests/support/TestGlb.h"

namespace engine_tests {
namespace {

using AnimatorControllerTest = CastTest;

TEST_F(AnimatorControllerTest, ControllerFilesThatAreWrongAreRefusedWithOneLineNamingThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"default\": \"Idle\", ", "bad JSON"},
        {R"({"default": "Idle", "states": [{"name": "Idle", "clip": "models/cast.glb#Nope"}]})",
         "Nope"},
        {R"({"states": [{"name": "Idle", "clip": "models/cast.glb#Idle"}]})", "default"},
        {R"({"default": "Run", "states": [{"name": "Idle", "clip": "models/cast.glb#Idle"}]})",
         "'Run'"},
        {R"({"default": "Idle", "states": [
            {"name": "Idle", "clip": "models/cast.glb#Idle", "exit": "Sleep"}]})",
         "'Sleep'"},
    };
    int n = 0;
    for (auto [text, reason] : cases) {
        std::string path = "animators/bad" + std::to_string(n++) + ".json";
        SCOPED_TRACE(path);
        WriteText(path, text);
        std::shared_ptr<engine::AnimatorController> controller;
        std::string error = engine::AnimatorController::LoadAsset(path, controller);
        EXPECT_FALSE(controller);
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine_tests
