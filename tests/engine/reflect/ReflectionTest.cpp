// Reflection: fields read and written as JSON, and operations called by name.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"
#include "tests/support/EngineTestTypes.h"

namespace engine_tests {
namespace {

using engine::Json;
using engine::TypeRegistry;

// Boots a scene, finds the Probe on Holder, and works on it through its type description: fields
// through their get and set functions, operations through TypeRegistry::CallOperation. Writing and
// calling both answer with an empty string on success and an error text otherwise. The
// parameterised suites below derive from this fixture, so SetUp runs anew for each row and a row
// starts from the scene's own values, the ones FieldsReadBackWhatTheFileSet lists. Rows therefore
// do not depend on each other's writes.
class ReflectionTest : public EngineTest {
  protected:
    void SetUp() override {
        Boot("engine-scenes");
        holder = engine::FindByPath("Holder");
        ASSERT_NE(holder, nullptr);
        probe = holder->GetComponent<Probe>();
        type = TypeRegistry::Find("EngineTestProbe");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use probe and
        // type without checking them again.
        ASSERT_TRUE(probe && type);
    }
    // ASSERT macros need a function that returns void, so a missing field is noted with EXPECT and
    // an empty description is returned. That one is static because the caller gets a reference.
    const engine::FieldDesc& Field(const std::string& name) {
        const engine::FieldDesc* f = type->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        static const engine::FieldDesc none{};
        return f ? *f : none;
    }
    Json Get(const std::string& name) {
        return Field(name).get(static_cast<const engine::Component*>(probe));
    }
    // The world's read context is what lets reference fields turn a path such as Slot[1]/Inner
    // into an object.
    std::string Set(const std::string& name, const Json& value) {
        return Field(name).set(static_cast<engine::Component*>(probe), value,
                               engine::WorldReadContext());
    }

    engine::GameObject* holder = nullptr;
    Probe* probe = nullptr;
    const engine::TypeDesc* type = nullptr;
};

// These are also the starting values that later rows build on: speed 2.5 for Scaled, the whole of
// tuning for the partial write, and hits at 0 for Add.
TEST_F(ReflectionTest, FieldsReadBackWhatTheFileSet) {
    EXPECT_EQ(Get("speed"), Json(2.5));
    EXPECT_EQ(Get("offset"), Json::parse("[1, 2, 3]"));
    EXPECT_EQ(Get("mood"), Json("Grumpy"));
    EXPECT_EQ(Get("tuning"),
              Json::parse(R"({"speed": 4, "lives": 9, "stops": [[1, 0, 0], [0, 1, 0]]})"));
    EXPECT_EQ(Get("buddy"), Json("Slot[1]/Inner")) << "references read as paths";
    EXPECT_EQ(Get("recorder"), Json("Slot[1]"));
    EXPECT_EQ(Get("prefab"), Json("prefabs/Crate.json"));
    EXPECT_EQ(Get("onPoke")[0],
              Json::parse(R"({"target": "Slot[1]", "call": "EngineTestRecorder.Say",
                              "argument": "fixed"})"));
    EXPECT_EQ(Get("enabled"), Json(true));
    EXPECT_EQ(Get("hits"), Json(0));
}

// One value to write to a field. A different text is given in out where reading back normalises
// the value or fills it up.
struct FieldCase {
    const char* field;
    const char* in;
    const char* out;  ///< what reads back; nullptr: the same as `in`
};

class FieldWriteTest : public ReflectionTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldWriteTest, AWrittenValueReadsBack) {
    const FieldCase& c = GetParam();
    // The write must report success before the value read back means anything.
    EXPECT_EQ(Set(c.field, Json::parse(c.in)), "");
    // The comparison is between parsed JSON values, so spacing in the rows' text does not matter.
    EXPECT_EQ(Get(c.field), Json::parse(c.out ? c.out : c.in)) << c.field;
}

// A whole number written as 12.0 is accepted for an integer and reads back as 12, and both ends of
// the 32-bit range fit. An enum may be given by number but reads back by name, so 2 becomes
// Grumpy. An object that names some of its members leaves the others alone: writing lives 8 keeps
// speed 4 and both stops.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldWriteTest,
    ::testing::Values(
        FieldCase{"speed", "0.25", nullptr}, FieldCase{"count", "-4", nullptr},
        FieldCase{"count", "12.0", "12"}, FieldCase{"flag", "false", nullptr},
        FieldCase{"count", "2147483647", nullptr}, FieldCase{"count", "-2147483648", nullptr},
        FieldCase{"count", "-2147483648.0", "-2147483648"},
        FieldCase{"title", R"("two words")", nullptr}, FieldCase{"offset", "[1.5, -2, 3]", nullptr},
        FieldCase{"tint", "[0, 0.5, 1, 1]", nullptr}, FieldCase{"mood", R"("Eager")", nullptr},
        FieldCase{"mood", "2", R"("Grumpy")"},
        FieldCase{"tuning", R"({"speed": 0.5, "lives": 2, "stops": []})", nullptr},
        FieldCase{"tuning", R"({"lives": 8})",
                  R"({"speed": 4, "lives": 8, "stops": [[1, 0, 0], [0, 1, 0]]})"},
        FieldCase{"words", R"(["a"])", nullptr}, FieldCase{"buddy", R"("Holder")", nullptr},
        FieldCase{"buddy", "null", nullptr}, FieldCase{"buddy", R"("Slot[1]/Inner")", nullptr},
        FieldCase{"recorder", R"("Slot")", nullptr}, FieldCase{"hits", "3", nullptr},
        FieldCase{"enabled", "false", nullptr}));

// A value that must be turned down; error is a fragment the message has to contain, not the whole
// text.
struct RefusedCase {
    const char* field;
    const char* value;
    const char* error;
};

class FieldRefusalTest : public ReflectionTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FieldRefusalTest, ARefusedValueSaysWhyAndChangesNothing) {
    const RefusedCase& c = GetParam();
    // Taken before the write, so the check needs no knowledge of what the scene set.
    const Json before = Get(c.field);
    std::string error = Set(c.field, Json::parse(c.value));
    EXPECT_NE(error.find(c.error), std::string::npos) << c.field << ": " << error;
    // Guards against half-done writes: [9, 9, "x"] goes wrong at its third element, and the two
    // nines must not have reached the field by then.
    EXPECT_EQ(Get(c.field), before) << c.field << " = " << c.value;
}

// Types are not converted for the caller: "3" is no number, 1 is no boolean, 3 is no string. The
// tuning rows put a good speed of 9 beside a bad member, which checks that the good one is not
// kept. A reference can fail in two ways, with no object at the path or with an object that lacks
// the component.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldRefusalTest,
    ::testing::Values(RefusedCase{"count", "2.5", "whole number"},
                      RefusedCase{"count", R"("3")", "expected a number"},
                      RefusedCase{"flag", "1", "true or false"},
                      RefusedCase{"title", "3", "expected a string"},
                      RefusedCase{"offset", R"([9, 9, "x"])", "array of 3"},
                      RefusedCase{"offset", "[9, 9]", "array of 3"},
                      RefusedCase{"tint", R"([9, 9, 9, null])", "array of 4"},
                      RefusedCase{"mood", R"("Sleepy")", "Sleepy"},
                      RefusedCase{"mood", "7", "value names"},
                      RefusedCase{"tuning", R"({"speed": 9, "lives": "x"})", "lives"},
                      RefusedCase{"tuning", R"({"speed": 9, "stops": [[1, 2, "x"]]})", "stops"},
                      RefusedCase{"tuning", R"({"colour": 1})", "unknown field 'colour'"},
                      RefusedCase{"words", R"(["a", 1])", "[1]: expected a string"},
                      RefusedCase{"buddy", R"("Ghost")", "no object at 'Ghost'"},
                      RefusedCase{"buddy", "4", "object path"},
                      RefusedCase{"recorder", R"("Holder")", "no such component"},
                      RefusedCase{"enabled", R"("no")", "true or false"}));

// Numbers outside a field's type are refused by name, never wrapped or
// narrowed into something else.
INSTANTIATE_TEST_SUITE_P(
    NumberRanges, FieldRefusalTest,
    ::testing::Values(
        RefusedCase{"count", "3000000000",
                    "3000000000 is outside the range -2147483648 to 2147483647"},
        RefusedCase{"count", "-3000000000", "-3000000000 is outside the range"},
        RefusedCase{"count", "18446744073709551615", "18446744073709551615 is outside the range"},
        RefusedCase{"count", "1e300", "1e+300 is outside the range"},
        RefusedCase{"count", "2147483648.0", "is outside the range"},
        RefusedCase{"tuning", R"({"lives": 1e300})", "lives: 1e+300 is outside the range"},
        RefusedCase{"speed", "1e300", "1e+300 is too large for a float"},
        RefusedCase{"speed", "-3.5e38", "is too large for a float"},
        RefusedCase{"offset", "[0, 1e39, 0]", "[1]: 1e+39 is too large for a float"},
        RefusedCase{"tuning", R"({"speed": 1e300})", "speed: 1e+300 is too large"}));

// One call by name. If ok is false, resultOrError is a fragment of the error; if ok is true, it is
// the JSON result, and an empty text means that the operation gives none.
struct OperationCase {
    const char* operation;
    const char* argument;  ///< nullptr: none
    bool ok;
    const char* resultOrError;  ///< the JSON result, or a part of the error
};

class OperationTest : public ReflectionTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationTest, AnOperationIsCalledByName) {
    const OperationCase& c = GetParam();
    Json arg = c.argument ? Json::parse(c.argument) : Json();
    Json result;
    // A missing argument is passed as a null pointer and not as a JSON null, which is how "needs
    // an argument" can be told from an argument of the wrong type.
    std::string error =
        TypeRegistry::CallOperation(*probe, c.operation, c.argument ? &arg : nullptr, &result);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(error, "");
        // Parsing an empty text would fail, so an operation without a result is compared with a
        // null Json, the state result started in.
        EXPECT_EQ(result, c.resultOrError[0] ? Json::parse(c.resultOrError) : Json());
    } else {
        EXPECT_NE(error.find(c.resultOrError), std::string::npos) << error;
    }
}

// Scaled gives 5.0 because the scene's speed is 2.5 and the argument 2. Add succeeds without a
// result, and its other two rows fail on the argument.
INSTANTIATE_TEST_SUITE_P(
    Calls, OperationTest,
    ::testing::Values(OperationCase{"Scaled", "2", true, "5.0"},
                      OperationCase{"Title", nullptr, true, R"("hello")"},
                      OperationCase{"Add", "3", true, ""},
                      OperationCase{"Add", nullptr, false, "needs an argument"},
                      OperationCase{"Add", R"("x")", false, "argument: expected a number"},
                      OperationCase{"Vanish", nullptr, false, "no operation 'Vanish'"}));

TEST_F(ReflectionTest, OperationsChangeTheComponentTheyAreCalledOn) {
    Json three = 3;
    // Called twice so that the total, 3 + 3 = 6, shows the calls working on the same component and
    // adding to what is there. The result pointer is left out, as nothing is read from it.
    ASSERT_EQ(TypeRegistry::CallOperation(*probe, "Add", &three), "");
    ASSERT_EQ(TypeRegistry::CallOperation(*probe, "Add", &three), "");
    EXPECT_EQ(probe->hits, 6);
    // The field description must see what the operation changed in the object itself, not a copy
    // of it.
    EXPECT_EQ(Get("hits"), Json(6));

    Recorder* slot = RecorderAt("Slot");
    Json words = "hi";
    ASSERT_EQ(TypeRegistry::CallOperation(*slot, "Say", &words), "");
    ASSERT_EQ(TypeRegistry::CallOperation(*slot, "Ping", nullptr), "");
    // Taking the events also empties the log, which is why the later check finds OnDisable alone.
    EXPECT_EQ(TakeEvents(), (Lines{"slot0.Say:hi", "slot0.Ping"}));

    // "enabled" goes through the lifecycle.
    EXPECT_EQ(TypeRegistry::Find("EngineTestRecorder")
                  ->FindField("enabled")
                  ->set(static_cast<engine::Component*>(slot), false, engine::WorldReadContext()),
              "");
    EXPECT_EQ(TakeEvents(), (Lines{"slot0.OnDisable"}));
}

// The registry hands out one description per type, so a lookup by C++ type must give the very
// pointer that the lookup by name gave. An unknown name gives null and no error.
TEST_F(ReflectionTest, TypesAreFoundAndMadeByName) {
    const engine::TypeDesc* recorder = TypeRegistry::Find("EngineTestRecorder");
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(TypeRegistry::Find(typeid(Recorder)), recorder);
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
    EXPECT_TRUE(recorder->isComponent);
    auto made = recorder->create();
    // The cast proves that create made a real Recorder and not just some component; the new object
    // is held by made and belongs to no GameObject here.
    ASSERT_NE(dynamic_cast<Recorder*>(made.get()), nullptr);
    EXPECT_EQ(TypeRegistry::FindComponent(*holder, *type), probe);
    // Holder carries a Probe and no Recorder, the same fact that makes the recorder field refuse
    // "Holder" above.
    EXPECT_EQ(TypeRegistry::FindComponent(*holder, *recorder), nullptr);
    EXPECT_EQ(probe->TypeName(), "EngineTestProbe");
    const engine::FieldDesc* hits = type->FindField("hits");
    ASSERT_NE(hits, nullptr);
    // Not being marked for the designer does not make a field read-only: the write rows above set
    // hits to 3.
    EXPECT_FALSE(hits->designer);
    EXPECT_TRUE(type->FindField("speed")->designer);
    EXPECT_TRUE(type->FindOperation("Add")->takesArgument);
    EXPECT_FALSE(type->FindOperation("Poke")->takesArgument);
}

}  // namespace
}  // namespace engine_tests
