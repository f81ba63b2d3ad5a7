// Every model and animator controller the game ships loads with our importer:
// the generators in tools/ and the loader must keep agreeing.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/model/Model.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

namespace fs = std::filesystem;

/// Asset paths of the files with this extension under assets/FOLDER.
std::vector<std::string> Shipped(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    fs::path root = testing_support::TestEngine::GameAssets();
    if (!fs::is_directory(root / folder)) return paths;
    for (auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            paths.push_back(fs::relative(entry.path(), root).generic_string());
    return paths;
}

TEST(ShippedAssets, EveryModelAndControllerLoads) {
    testing_support::TestEngine te(testing_support::TestEngine::GameAssets());
    auto models = Shipped("models", ".glb");
    auto controllers = Shipped("animators", ".json");
    ASSERT_FALSE(models.empty() || controllers.empty());
    for (const std::string& path : models) {
        std::shared_ptr<engine::Model> model;
        std::string error = engine::Model::LoadAsset(path, model);
        ASSERT_TRUE(model) << error;
        EXPECT_FALSE(model->placeholder || model->nodes.empty()) << path;
    }
    for (const std::string& path : controllers) {
        std::shared_ptr<engine::AnimatorController> controller;
        std::string error = engine::AnimatorController::LoadAsset(path, controller);
        ASSERT_TRUE(controller) << error;
        // The game's characters cross-fade between these two.
        for (const char* state : {"Idle", "Interact"}) {
            auto* s = controller->Find(engine::Animator::StringToHash(state));
            ASSERT_TRUE(s) << path << " has no state " << state;
            EXPECT_GT(s->clip->length, 0.0f) << path << " " << state;
        }
    }
}

}  // namespace
}  // namespace engine_tests
