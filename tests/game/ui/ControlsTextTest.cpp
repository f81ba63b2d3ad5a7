// The tutorial's words for the controls in use: touch words while the player
// plays by touch, key words with a keyboard, right from the frame the label
// shows and changing over when the player does.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Label.h"
#include "game/ui/ControlsText.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::TestEngine;

TEST(ControlsText, NamesTheControlsOfTheDeviceInUse) {
    TestEngine engine(TestEngine::Fixture("game-core-bare"));
    ASSERT_TRUE(engine->Start());
    engine::InputSystem* input = engine::InputSystem::Current();
    ASSERT_NE(input, nullptr);

    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "starting on a touch screen" : "starting with a keyboard");
        input->SetTouchScreen(touch);
        engine::GameObject* card = testing_support::SpawnObject("Card");
        card->SetActive(false);  // shown later, as the tutorial card is
        auto* label = card->AddComponent<engine::Label>();
        auto* words = card->AddComponent<encore::ControlsText>();
        words->touchText = "Drag to look";
        words->keyText = "W A S D walk";
        card->SetActive(true);
        // Before any frame is drawn, the words are those of the device.
        EXPECT_EQ(label->text, touch ? "Drag to look" : "W A S D walk");
        EXPECT_EQ(words->showingTouch(), touch);

        input->SetTouchScreen(!touch);  // the player takes up the other device
        engine.Frames(1);
        EXPECT_EQ(label->text, touch ? "W A S D walk" : "Drag to look");
        label->text = "left alone";  // nothing changed: the label is not rewritten
        engine.Frames(1);
        EXPECT_EQ(label->text, "left alone");
        card->SetActive(false);
    }
}

}  // namespace
