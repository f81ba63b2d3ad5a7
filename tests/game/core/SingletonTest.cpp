// The single-instance rule the game's managers share: the first live one is
// registered, later ones are refused with one line, and a slot empties when
// its registered manager goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/util/SlowMotionManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {
using encore::DataManager;
using encore::GameManager;
using encore::kDuplicateInstanceLine;
using encore::SlowMotionManager;
using game_tests::AddManager;
using testing_support::TestEngine;

// Runs the same registration checks on DataManager, GameManager and SlowMotionManager. Each test
// starts its own engine, adds managers one after another and follows both the slot, through
// Instance and HasInstance, and the log, which is emptied whenever it is read. Managers that may
// be destroyed are held through references that turn false when the target goes. Two further tests
// check that the slots are separate for each type and that InstanceFor reports an empty one.
const std::vector<engine::LogLine> kDuplicateOnly{
    {engine::LogLevel::Warning, std::string(kDuplicateInstanceLine)}};

// A game on an empty stage with a clean log.
std::unique_ptr<TestEngine> StartStage() {
    auto game = std::make_unique<TestEngine>(TestEngine::Fixture("game-core-bare"));
    // Only recorded, not fatal, because a function that returns a value cannot use ASSERT.
    EXPECT_TRUE((*game)->Start());
    game->Log();
    return game;
}

template <class T>
class SingletonTest : public ::testing::Test {};
using ManagerTypes = ::testing::Types<DataManager, GameManager, SlowMotionManager>;
// Every TYPED_TEST below runs once for each listed type, with TypeParam standing for it; a manager
// added to the list gets all of these tests.
TYPED_TEST_SUITE(SingletonTest, ManagerTypes);

TYPED_TEST(SingletonTest, FirstRegistersAndDuplicateStaysAliveUnregistered) {
    auto game = StartStage();
    // The slot has to be empty at the start, so a manager still registered from an earlier test
    // would be noticed here.
    ASSERT_FALSE(TypeParam::HasInstance());
    ASSERT_EQ(TypeParam::Instance(), nullptr);

    TypeParam* first = AddManager<TypeParam>("First");
    EXPECT_EQ(TypeParam::Instance(), first);
    EXPECT_TRUE(TypeParam::HasInstance());
    EXPECT_EQ(game->Log(), std::vector<std::string>{});

    engine::Ref<TypeParam> second(AddManager<TypeParam>("Second"));
    EXPECT_EQ(game->LogLines(), kDuplicateOnly) << "a refused duplicate is a warning";
    EXPECT_EQ(TypeParam::Instance(), first);

    // Some frames pass so that a delayed destruction or a repeated warning would show.
    game->Frames(3);
    EXPECT_TRUE(second) << "the refused duplicate is not destroyed";
    EXPECT_TRUE(second->isActiveAndEnabled());
    EXPECT_EQ(TypeParam::Instance(), first);
    EXPECT_EQ(game->Log(), std::vector<std::string>{}) << "the duplicate line is written once";
}

TYPED_TEST(SingletonTest, DestroyingTheDuplicateLeavesTheInstance) {
    auto game = StartStage();
    TypeParam* first = AddManager<TypeParam>("First");
    engine::Ref<TypeParam> second(AddManager<TypeParam>("Second"));

    // Destroys the component alone, not its object. Its departure must not clear a slot that
    // belongs to the first manager.
    engine::Destroy(second.Get());
    game->Frames(1);
    ASSERT_FALSE(second);
    EXPECT_EQ(TypeParam::Instance(), first);
    EXPECT_TRUE(TypeParam::HasInstance());
}

TYPED_TEST(SingletonTest, DestroyingTheRegisteredOneEmptiesTheSlotUntilANewOne) {
    auto game = StartStage();
    engine::Ref<TypeParam> first(AddManager<TypeParam>("First"));
    engine::Ref<TypeParam> duplicate(AddManager<TypeParam>("Second"));
    // Drops the warning about the duplicate, so the empty log expected at the end covers only what
    // follows.
    game->Log();

    // Through its object this time: the component goes with it.
    engine::Destroy(&first->gameObject());
    game->Frames(1);
    ASSERT_FALSE(first);
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    EXPECT_FALSE(TypeParam::HasInstance());
    ASSERT_TRUE(duplicate);
    // The duplicate is still alive while the slot is empty, and these frames would give it the
    // chance to move up.
    game->Frames(2);
    EXPECT_FALSE(TypeParam::HasInstance()) << "a refused duplicate is never promoted";

    TypeParam* third = AddManager<TypeParam>("Third");
    EXPECT_EQ(TypeParam::Instance(), third);
    EXPECT_EQ(game->Log(), std::vector<std::string>{})
        << "the empty slot takes the new one quietly";
}

TEST(SingletonSlots, EachManagerTypeHasItsOwnSlot) {
    auto game = StartStage();
    DataManager* data = AddManager<DataManager>("Data");
    GameManager* manager = AddManager<GameManager>("Manager");
    SlowMotionManager* slowMotion = AddManager<SlowMotionManager>("SlowMotion");
    EXPECT_EQ(game->Log(), std::vector<std::string>{}) << "no type refuses another";
    EXPECT_EQ(DataManager::Instance(), data);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(SlowMotionManager::Instance(), slowMotion);

    // With all three registered, removing one shows that only its own slot empties.
    engine::Destroy(data);
    game->Frames(1);
    EXPECT_FALSE(DataManager::HasInstance());
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(SlowMotionManager::Instance(), slowMotion);
}

TEST(SingletonSlots, InstanceForSaysWhoWentWithoutAndReturnsNull) {
    auto game = StartStage();
    // With nothing registered, the call returns null and writes a single line that names both the
    // asker and the missing manager type.
    EXPECT_EQ(GameManager::InstanceFor("ScoreBoard"), nullptr);
    std::vector<std::string> lines = game->Log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ScoreBoard"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("GameManager"), std::string::npos) << lines[0];

    GameManager* manager = AddManager<GameManager>("Manager");
    // Emptied before the next two calls, so the single line counted afterwards also shows that the
    // successful lookup wrote nothing.
    game->Log();
    EXPECT_EQ(GameManager::InstanceFor("ScoreBoard"), manager);
    EXPECT_EQ(DataManager::InstanceFor("Settings"), nullptr) << "the GameManager is no DataManager";
    lines = game->Log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Settings"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("DataManager"), std::string::npos) << lines[0];
}

}  // namespace
