// The slider: its value kept in the range and rounded for whole numbers, a
// change announced once (scene calls, then code), the handle and fill laid out
// at the value, a finger setting it by dragging, and `slider PATH VALUE`
// dragging it across frames as a finger would.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/automation/AutomationCommands.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

// An 800x60 slider at the screen's centre: x 560 to 1360, so value v of 0..10
// sits at x = 560 + 80 v; its 90x90 handle starts at 7 (x 1120).
const RectSettings kTrack{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60}};
// The slider moves the handle by its horizontal anchors, so the 0.5 here is just a starting place:
// at 7 of 10 they become 0.7. The 90x90 size and the vertical centring are left alone.
const RectSettings kHandle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90}};
// Has no width of its own, since both horizontal anchors are 0 and the size offset is 0. What
// width it shows comes from the slider spreading the anchors: at 2 of 10 it covers a fifth of the
// 800, which is 160. Vertically the anchors span the full 60 of the track.
const RectSettings kFill{{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A whole-number slider from 0 to 10, standing at 7, with a handle and a fill as children of its
// track. Tests read the outcome from the slider itself and from `changes`.
class SliderTest : public ::testing::Test {
  protected:
    // The range and rounding are in place before the value is given. The 7 is set silently and
    // before the listener is added, so `changes` starts empty and holds just what the test itself
    // causes.
    SliderTest() {
        engine::RegisterAutomationCommands(*game, commands);
        // At 1920x1080 the canvas has a scale of 1, so the sizes in the rect settings are also
        // screen pixels and touch positions can be worked out from them directly.
        game->app.screenWidth = 1920;
        game->app.screenHeight = 1080;
        canvas = &AddCanvas(*game, "Canvas").gameObject();
        engine::RectTransform& track = AddElement(*game, "Volume", *canvas, kTrack);
        track.gameObject().AddComponent<engine::Image>();
        handle = &AddElement(*game, "Handle", track.gameObject(), kHandle);
        handle->gameObject().AddComponent<engine::Image>();
        fill = &AddElement(*game, "Fill", track.gameObject(), kFill);
        fill->gameObject().AddComponent<engine::Image>();
        slider = track.gameObject().AddComponent<engine::Slider>();
        slider->maxValue = 10;
        slider->wholeNumbers = true;
        slider->handleRect = engine::Ref<engine::RectTransform>(handle);
        slider->fillRect = engine::Ref<engine::RectTransform>(fill);
        slider->SetValueWithoutNotify(7);
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    // A line reads as action, finger number and position, such as "down 0 720 540". It takes
    // effect in the frames that follow, so a test has to run one before looking at the slider.
    void Touch(const std::string& line) { commands.at("touch")(line); }
    // Gives back the command's JSON answer as text, or an empty string if it has none. A refused
    // command throws through here, which the bad-command test relies on.
    std::string Command(const std::string& args) {
        return commands.at("slider")(args).value_or("");
    }

    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    engine::AutomationCommands commands;
    engine::GameObject* canvas = nullptr;
    engine::Slider* slider = nullptr;
    engine::RectTransform* handle = nullptr;
    engine::RectTransform* fill = nullptr;
    // Values announced by onValueChanged, oldest first.
    std::vector<float> changes;
};

// The slider is reused from case to case, so SetValue also has to settle the value into a range
// that has just changed.
TEST_F(SliderTest, TheValueIsKeptInTheRangeAndRoundedForWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set, value;
    };
    // Halves round up, so 4.5 gives 5, but the result must also be a whole number inside the
    // range. In 0.5..2.5 a 2.5 would round to 3, past the top, and so becomes 2, while 0.5 becomes
    // 1. A range given backwards, 10 to 0, limits values just as 0 to 10 does.
    const std::vector<Case> cases = {
        {0, 10, false, 4.25f, 4.25f}, {0, 10, false, -3, 0},       {0, 10, false, 12, 10},
        {0, 10, true, 4.49f, 4},      {0, 10, true, 4.5f, 5},      {0, 10, true, 9.7f, 10},
        {0, 10, true, -0.4f, 0},      {0.5f, 2.5f, true, 2.5f, 2}, {0.5f, 2.5f, true, 0.5f, 1},
        {10, 0, false, 12, 10},       {10, 0, false, -1, 0},       {-5, 5, true, -2.6f, -3},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        std::string what = fmt::format("{} in {}..{} whole {}", c.set, c.min, c.max, c.whole);
        EXPECT_EQ(slider->value(), c.value) << what;
        // ClampValue answers the same question without setting anything, so the two have to agree.
        EXPECT_EQ(slider->ClampValue(c.set), c.value) << what;
    }
    slider->SetValue(NAN);  // not a value: nothing changes
    // Still the -3 left by the last case.
    EXPECT_EQ(slider->value(), cases.back().value);
}

// Two listeners of different kinds hang on one slider: a call wired as scene data, which sets the
// mirror, and a function added in code, which looks at the mirror at the moment it is told.
TEST_F(SliderTest, AChangeIsAnnouncedOnceWithTheNewValueSceneCallsFirst) {
    // The scene wires the change to a second slider's SetValue; code listens too.
    engine::RectTransform& mirrorRect = AddElement(*game, "Mirror", *canvas, kTrack);
    auto* mirror = mirrorRect.gameObject().AddComponent<engine::Slider>();
    mirror->maxValue = 10;
    // Sets the wiring through the type's field description, in the JSON form a scene uses. The
    // setter returns an error text, which is empty when the data was accepted.
    std::string error = engine::TypeRegistry::Find("Slider")
                            ->FindField("onValueChangedCalls")
                            ->set(&static_cast<engine::Component&>(*slider),
                                  engine::Json::parse(R"([{"target": "Canvas/Mirror",
                                                           "call": "Slider.SetValue"}])"),
                                  engine::WorldReadContext());
    ASSERT_EQ(error, "");
    std::vector<float> mirrorWhenCalled;
    // Records what the mirror holds during the announcement. If code were told before the scene
    // calls, the change to 10 would record the mirror's earlier 3.
    slider->onValueChanged.Add([&](float) { mirrorWhenCalled.push_back(mirror->value()); });

    slider->SetValue(3);
    slider->SetValue(3);     // no change
    slider->SetValue(3.2f);  // rounds to what it is
    slider->SetValue(20);    // kept at the top
    // Moves the value from 10 to 5 without telling anyone. The SetValue(5) after it then finds
    // nothing to change, so 5 reaches neither `changes` nor the mirror.
    slider->SetValueWithoutNotify(5);
    slider->SetValue(5);
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(changes, (std::vector<float>{3, 10}));
    EXPECT_EQ(mirrorWhenCalled, (std::vector<float>{3, 10}));
    EXPECT_EQ(mirror->value(), 10.0f);  // the silent set told no one
}

// No frame is run between setting and measuring, so the rectangles have to be right as soon as
// SetValue returns. At 2 the handle's centre is at 560 + 160 = 720 and the fill reaches from 560
// to 720; at 0 the fill has no width.
TEST_F(SliderTest, TheHandleAndFillSitAtTheValue) {
    for (float v : {0.0f, 2.0f, 5.0f, 10.0f}) {
        slider->SetValue(v);
        float x = 560 + 80 * v;
        engine::ScreenRect h = handle->GetScreenRect(), f = fill->GetScreenRect();
        EXPECT_FLOAT_EQ(h.center().x, x) << v;
        EXPECT_FLOAT_EQ(h.center().y, 540) << v;  // its own height, on the slider's line
        EXPECT_FLOAT_EQ(h.size.x, 90) << v;
        EXPECT_FLOAT_EQ(f.min.x, 560) << v;
        EXPECT_FLOAT_EQ(f.size.x, 80 * v) << v;
        EXPECT_FLOAT_EQ(f.size.y, 60) << v;
        EXPECT_FLOAT_EQ(slider->ScreenPointFor(v).x, x) << v;
    }
}

// One gesture by one or more fingers, and what the slider should hold and have announced once it
// is over. The slider starts at 7.
struct GestureCase {
    std::string name;
    // The outer list is frames and the inner one the lines sharing a frame, so {"move 0 880 540",
    // "up 0"} moves and lifts within a single frame.
    std::vector<std::vector<std::string>> frames;  ///< touch lines given before each frame
    float value;
    // Expected announcements in order; empty where the gesture must not touch the value.
    std::vector<float> changes;
    bool interactable = true;
};

// Adds the parameter to the slider fixture, so each gesture gets a newly built slider.
class SliderGestureTest : public SliderTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(SliderGestureTest, AFingerSetsTheValueWhereItIs) {
    const GestureCase& c = GetParam();
    slider->interactable = c.interactable;
    for (const auto& lines : c.frames) {
        for (const std::string& line : lines)
            Touch(line);
        game.Frames(1);
    }
    // Extra frames after the last touch, so a change or a drag that outlived the lift would show
    // in the checks below.
    game.Frames(2);
    EXPECT_EQ(slider->value(), c.value);
    EXPECT_EQ(changes, c.changes);
    EXPECT_FALSE(slider->dragging());
}

// A position maps to (x - 560) / 80, rounded and limited: 832 is 3.4 and gives 3, 848 is 3.6 and
// gives 4, 1700 is 14.25 and gives 10. The height matters just for where a finger goes down; 700
// is above the track's 510 to 570. A grabbed handle keeps its offset from the finger: 1150 is 30
// right of its centre at 1120, so moving to 1230 puts the centre at 1200, which is 8. Finger 1
// goes down at 9 while finger 0 holds the slider, and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Gestures, SliderGestureTest,
    ::testing::Values(
        GestureCase{"DownOnTheTrackJumpsThere", {{"down 0 720 540"}, {"up 0"}}, 2, {2}},
        GestureCase{"DraggingRoundsToWholeSteps",
                    {{"down 0 720 540"}, {"move 0 832 540"}, {"move 0 848 540"}, {"up 0"}},
                    4,
                    {2, 3, 4}},
        GestureCase{"PastTheEndsStaysInRange",
                    {{"down 0 720 550"}, {"move 0 1700 300"}, {"move 0 -50 540"}, {"up 0"}},
                    0,
                    {2, 10, 0}},
        GestureCase{"GrabbingTheHandleDoesNotMakeItJump",
                    {{"down 0 1150 560"}, {"move 0 1230 560"}, {"up 0"}},
                    8,
                    {8}},
        GestureCase{"AMoveAndLiftInOneFrameCounts",
                    {{"down 0 720 540"}, {"move 0 880 540", "up 0"}},
                    4,
                    {2, 4}},
        GestureCase{"BeganOffTheSliderAndSlidOn",
                    {{"down 0 720 700"}, {"move 0 720 540"}, {"up 0"}},
                    7,
                    {}},
        GestureCase{
            "NotInteractable", {{"down 0 720 540"}, {"move 0 900 540"}, {"up 0"}}, 7, {}, false},
        GestureCase{
            "ASecondFingerIsIgnored",
            {{"down 0 720 540"}, {"down 1 1280 540"}, {"move 1 1200 540"}, {"up 1"}, {"up 0"}},
            2,
            {2}}),
    [](const auto& info) { return info.param.name; });

// The command only starts the gesture. Pressing, moving and lifting take a frame apiece, which is
// why the checks below step through three frames.
TEST_F(SliderTest, TheSliderCommandDragsAcrossFramesLikeAFinger) {
    engine::Json out = engine::Json::parse(Command("Canvas/Volume 4"));
    // Down on the handle at 7, then to where 4 is, on the slider's line.
    EXPECT_EQ(out["from"], engine::Json::parse("[1120, 540]"));
    EXPECT_EQ(out["to"], engine::Json::parse("[880, 540]"));
    // The object under the starting point: the handle, drawn over the track there.
    EXPECT_EQ(out["top"], "Canvas/Volume/Handle");
    game.Frames(1);
    EXPECT_TRUE(slider->dragging());
    EXPECT_EQ(slider->value(), 7.0f);  // the handle taken hold of, not moved
    game.Frames(1);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_TRUE(slider->dragging());
    game.Frames(1);
    EXPECT_FALSE(slider->dragging());
    EXPECT_EQ(changes, (std::vector<float>{4}));

    // Three frames let each drag finish before the next command begins, so no press lands while
    // the finger is still down.
    for (float v : {0.0f, 10.0f, 10.0f, 3.0f}) {
        Command(fmt::format("Canvas/Volume {}", v));
        game.Frames(3);
        EXPECT_EQ(slider->value(), v);
    }
    EXPECT_EQ(changes, (std::vector<float>{4, 0, 10, 3}));  // 10 twice changes once

    // Without whole numbers the finger lands on the value within a pixel's worth.
    slider->wholeNumbers = false;
    // With a range of 0 to 1 over 800 pixels, 0.25 lies at x = 560 + 200 = 760.
    slider->maxValue = 1;
    Command("Canvas/Volume 0.25");
    game.Frames(3);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
}

// Covers missing and extra arguments, values that are not numbers or lie outside 0..10, a path
// that finds nothing, and an object that has no slider.
TEST_F(SliderTest, BadSliderCommandsAreRefused) {
    for (const char* bad :
         {"", "Canvas/Volume", "Canvas/Volume x", "Canvas/Volume 11", "Canvas/Volume -1",
          "Canvas/Volume nan", "Canvas/Volume 4 5", "Nowhere 4", "Canvas 4"})
        EXPECT_ANY_THROW(Command(bad)) << bad;
    // A command that queued touches before throwing would move the slider in these frames.
    game.Frames(3);
    EXPECT_TRUE(changes.empty());
}

TEST(SliderScene, ASceneValueIsSettledWhenTheSliderWakes) {
    // Scene files set fields in key order, so "value" comes before "wholeNumbers".
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("engine-life")};
    // Kept out of the scene while its fields are set, so the slider has not woken yet. The
    // reference and the slider pointer stay good after the move below, which hands over ownership
    // without moving the object.
    auto owned = std::make_unique<engine::GameObject>("Volume");
    engine::GameObject& o = *owned;
    o.AddComponent<engine::RectTransform>();
    auto* slider = o.AddComponent<engine::Slider>();
    const engine::TypeDesc* type = engine::TypeRegistry::Find("Slider");
    // The order is the point of the test: 6.6 is stored while rounding has not been asked for yet,
    // so turning it into 7 is left to waking.
    const std::vector<std::pair<std::string, engine::Json>> fields = {
        {"maxValue", 10}, {"value", 6.6}, {"wholeNumbers", true}};
    for (const auto& [field, value] : fields)
        ASSERT_EQ(type->FindField(field)->set(&static_cast<engine::Component&>(*slider), value,
                                              engine::WorldReadContext()),
                  "")
            << field;
    testing_support::SpawnObject(std::move(owned), &game->scenes.persistentScene());
    EXPECT_EQ(slider->value(), 7.0f);
    // Reading the field back gives the settled value, not the 6.6 that was written.
    EXPECT_EQ(type->FindField("value")->get(slider), engine::Json(7.0));
}

// Uses sliders and a label loaded from the fixture's scene, where the tests above build theirs in
// code.
TEST(SliderScene, TheWidgetsSceneReadsSlidersAndLabels) {
    testing_support::TestEngine game{testing_support::TestEngine::Fixture("widgets")};
    ASSERT_TRUE(game->Start());
    game.Frames(1);
    engine::GameObject* volume = engine::FindByPath("Canvas/Volume");
    engine::GameObject* mirror = engine::FindByPath("Canvas/Mirror");
    engine::GameObject* number = engine::FindByPath("Canvas/VolumeValue");
    ASSERT_TRUE(volume && mirror && number);
    auto* slider = volume->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_TRUE(slider->wholeNumbers);
    // 7 on a range up to 10 puts the handle's anchor at 0.7, so the loaded value has reached the
    // layout as well.
    EXPECT_EQ(slider->handleRect->anchorMin.x, 0.7f);
    EXPECT_EQ(slider->onValueChangedCalls.size(), 1u);
    auto* label = number->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleLeft);
    // The scene's wiring reaches the mirror; code listening is separate.
    slider->SetValue(2);
    // This test adds no listener in code, so the 2 can have arrived only through the calls loaded
    // with the scene.
    EXPECT_EQ(mirror->GetComponent<engine::Slider>()->value(), 2.0f);
}

}  // namespace
}  // namespace engine_tests
