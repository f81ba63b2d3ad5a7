// The game's components as scene files and automation reach them: by type
// name, with their working state readable and their operations callable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/util/SlowMotionManager.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
using encore::DataManager;
using encore::GameManager;
using encore::SlowMotionManager;
using game_tests::AddManager;
using testing_support::FieldOf;
using testing_support::TestEngine;

// Two tests use the type registry in the two ways it serves. The first finds four components by
// name, builds each through its create function, and looks the result up again by its runtime
// type, which must lead back to the same descriptor. The second adds three managers to a started
// engine, calls their operations by name from a table, and checks the state left behind, both by
// field name and on the object itself.
TEST(GameTypes, SpineTypesArePlaceableByName) {
    encore::RegisterGameTypes();
    encore::RegisterGameTypes();  // a second call changes nothing
    for (const char* name : {"GameManager", "DataManager", "BootLoader", "SlowMotionManager"}) {
        SCOPED_TRACE(name);
        const engine::TypeDesc* type = engine::TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->isComponent);
        ASSERT_TRUE(type->create);
        auto component = type->create();
        ASSERT_NE(component, nullptr);
        // typeid on a reference to a polymorphic object gives the type of the object made, so the
        // lookup below sees the derived component and not engine::Component.
        const engine::Component& made = *component;
        EXPECT_EQ(engine::TypeRegistry::Find(typeid(made)), type);
    }
}

TEST(GameTypes, OperationsAndStateThroughTheRegistry) {
    TestEngine game(TestEngine::Fixture("game-core-bare"));
    ASSERT_TRUE(game->Start());
    DataManager* data = AddManager<DataManager>("Data");
    GameManager* manager = AddManager<GameManager>("Manager");
    SlowMotionManager* slowMotion = AddManager<SlowMotionManager>("SlowMotion");
    game.Log();

    EXPECT_EQ(
        FieldOf(*data, "gameDataSave"),
        engine::Json::parse(R"({"audio": {"musicVolume": 0.7}, "isTutorialFinished": false})"));

    struct Call {
        engine::Component* target;
        const char* operation;
        engine::Json argument;  // null: none
        bool succeeds;
        engine::Json result;  // null: nothing returned
    };
    // The rows run in order on the same objects. SaveData creates the file and DeleteSaveFile
    // removes it, so SaveFileExists answers false, true, false. The row with "three" must fail
    // without disturbing the 3 set just before it.
    const Call calls[] = {
        {data, "SaveFileExists", nullptr, true, false},
        {data, "SaveData", nullptr, true, nullptr},
        {data, "SaveFileExists", nullptr, true, true},
        {data, "DeleteSaveFile", nullptr, true, nullptr},
        {data, "SaveFileExists", nullptr, true, false},
        {manager, "SetCurrentLevelIndex", 3, true, nullptr},
        {manager, "SetCurrentLevelIndex", "three", false, nullptr},
        {manager, "LoadScene", "Nowhere", true, nullptr},
        {slowMotion, "StartSlowMotion", 0.0, true, nullptr},
        {slowMotion, "StartSlowMotion", nullptr, false, nullptr},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(testing::Message() << c.operation << " " << c.argument.dump());
        engine::Json result;
        // A null argument in the row is passed as a null pointer, meaning no argument at all.
        // StartSlowMotion accepts 0.0 but fails without an argument. An empty error string means
        // success.
        std::string error = engine::TypeRegistry::CallOperation(
            *c.target, c.operation, c.argument.is_null() ? nullptr : &c.argument, &result);
        EXPECT_EQ(error.empty(), c.succeeds) << error;
        if (c.succeeds) {
            EXPECT_EQ(result, c.result);
        }
    }
    EXPECT_EQ(manager->currenteLevelIndex, 3);
    EXPECT_EQ(FieldOf(*manager, "currenteLevelIndex"), 3);
    // Asking for the scene Nowhere counts as a successful call, yet it must leave no load waiting.
    EXPECT_EQ(FieldOf(*manager, "pendingLoads"), engine::Json::array());
    EXPECT_EQ(FieldOf(*manager, "isConnected"), false);
    EXPECT_EQ(game->routines.Count(), 0u) << "a slow motion of no length never started";
}

}  // namespace
