// Touch phases across frames, from touches injected the way automation does
// (the `touch` command), and the finger ids they keep.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::TouchPhase;

const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached for a value outside the listed phases, so that Describe still prints something.
    return "?";
}

/// This frame's touches as "id:Phase@x,y+dx,dy", in order.
std::string Describe() {
    // No touches gives an empty string, which the tests use for "all gone". The plus sign is fixed
    // text, so a move to the left reads "+-10,0".
    std::string out;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (!out.empty()) out += " ";
        out += fmt::format("{}:{}@{},{}+{},{}", t.fingerId, PhaseName(t.phase), t.position.x,
                           t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    }
    return out;
}

// One step is one frame; a step without commands still runs its frame.
struct Step {
    std::vector<std::string> commands;  ///< `touch` arguments given before the frame
    std::string expected;               ///< the frame's touches
};

class InputTouchTest : public ::testing::Test {
  protected:
    // The members are ready before this body runs. `commands` is declared after `game`, so it is
    // destroyed first.
    InputTouchTest() { engine::RegisterAutomationCommands(*game, commands); }
    void Run(const std::vector<Step>& steps) {
        auto& touch = commands.at("touch");
        for (size_t i = 0; i < steps.size(); ++i) {
            for (const std::string& c : steps[i].commands)
                touch(c);
            // Nothing applies before the next frame.
            if (i == 0) {
                // Checked on the first step alone, as later ones still show the touches of the
                // frame before.
                EXPECT_EQ(Describe(), "");
            }
            game.Frames(1);
            EXPECT_EQ(Describe(), steps[i].expected) << "frame " << i + 1;
        }
    }
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::AutomationCommands commands;
};

// The delta is measured from the last frame: (10,20) to (15,26) gives 5,6. A move to the same
// point counts as Stationary. An ended touch is listed for one frame and then disappears.
TEST_F(InputTouchTest, PhasesFollowOneFingerFromDownToGone) {
    Run({{{"down 0 10 20"}, "0:Began@10,20+0,0"},
         {{}, "0:Stationary@10,20+0,0"},
         {{"move 0 15 26"}, "0:Moved@15,26+5,6"},
         {{"move 0 15 26"}, "0:Stationary@15,26+0,0"},
         {{"up 0"}, "0:Ended@15,26+0,0"},
         {{}, ""}});
}

// Touches are listed in the order they went down, not by id, so finger 3 stays ahead of finger 1.
TEST_F(InputTouchTest, TwoFingersKeepTheirIdsAndOrder) {
    Run({{{"down 3 1 1"}, "3:Began@1,1+0,0"},
         {{"down 1 50 60", "move 3 2 4"}, "3:Moved@2,4+1,3 1:Began@50,60+0,0"},
         {{"up 3", "move 1 40 60"}, "3:Ended@2,4+0,0 1:Moved@40,60+-10,0"},
         {{"cancel 1"}, "1:Canceled@40,60+0,0"},
         {{}, ""}});
}

// The release waits for the next frame, so a quick tap is not lost to code that looks once a
// frame.
TEST_F(InputTouchTest, ADownAndUpInOneFrameIsSeenBeganThenEnded) {
    Run({{{"down 0 5 5", "up 0"}, "0:Began@5,5+0,0"}, {{}, "0:Ended@5,5+0,0"}, {{}, ""}});
}

TEST_F(InputTouchTest, BadTouchLinesAreRefused) {
    auto& touch = commands.at("touch");
    // Covers an empty line, an unknown verb, a finger that is not a number, a missing and a
    // surplus argument, and a negative finger.
    for (const char* line : {"", "press 0 1 1", "down x 1 1", "down 0 1", "up 0 7", "down -1 0 0"})
        EXPECT_THROW(touch(line), std::runtime_error) << line;
    // Runs a frame because touches appear no sooner; a refused line that had left something behind
    // would show now.
    game.Frames(1);
    EXPECT_EQ(Describe(), "");
}

}  // namespace
}  // namespace engine_tests
