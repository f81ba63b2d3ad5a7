// Scene-wired calls on an object itself: `GameObject.SetActive` shows and
// hides a panel, and a badly written entry is refused with what is wrong.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/reflect/EventList.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::EventList;
using engine::GameObject;
using engine::Json;

// Parses lists of calls from JSON against a single target, Panel, then invokes them and looks at
// the object's active flag. Reading returns an empty string on success and the reason otherwise.
// The engine is declared before the object and so destroyed after it, which keeps it there for
// hooks the object may still run.
struct Panel {
    testing_support::TestEngine engine;  // showing and hiding runs the object's hooks
    std::unique_ptr<GameObject> object = std::make_unique<GameObject>("Panel");
    // The resolver captures this Panel, so it must not be used once the Panel is gone.
    engine::ReadContext context() {
        return {[this](std::string_view path) { return path == "Panel" ? object.get() : nullptr; },
                nullptr};
    }
    std::string Read(const char* text, EventList& list) {
        return engine::Codec<EventList>::Read(Json::parse(text), list, context());
    }
};

TEST(EventListObjectCalls, SetActiveShowsAndHidesTheTarget) {
    Panel p;
    EventList hide, show;
    ASSERT_EQ(
        p.Read(R"([{"target": "Panel", "call": "GameObject.SetActive", "argument": false}])", hide),
        "");
    ASSERT_EQ(
        p.Read(R"([{"target": "Panel", "call": "GameObject.SetActive", "argument": true}])", show),
        "");
    // Hiding comes first, so that showing has an inactive object to bring back.
    hide.Invoke();
    EXPECT_FALSE(p.object->activeSelf());
    const Json slider = 3.0;
    show.Invoke(&slider);  // a dynamic argument never replaces the fixed one
    EXPECT_TRUE(p.object->activeSelf());
    EXPECT_EQ(engine::Codec<EventList>::Write(hide)[0]["call"], "GameObject.SetActive");
}

TEST(EventListObjectCalls, BadEntriesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each message begins with the entry's index. The number 1 is refused as firmly as a missing
    // argument: it does not pass for true.
    const Case cases[] = {
        {R"([{"target": "Panel", "call": "GameObject.SetActive"}])",
         "[0]: GameObject.SetActive needs a true or false argument"},
        {R"([{"target": "Panel", "call": "GameObject.SetActive", "argument": 1}])",
         "[0]: GameObject.SetActive needs a true or false argument"},
        {R"([{"target": "Panel", "call": "GameObject.Destroy", "argument": true}])",
         "[0]: unknown operation 'GameObject.Destroy'"},
        {R"([{"target": "Gone", "call": "GameObject.SetActive", "argument": true}])",
         "[0]: no object at 'Gone'"},
    };
    // A fresh Panel and list per row keep one refusal from affecting the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Panel p;
        EventList list;
        EXPECT_EQ(p.Read(c.text, list), c.error);
    }
}

}  // namespace
