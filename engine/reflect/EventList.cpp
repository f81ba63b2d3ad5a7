/*
 * Turns scene JSON into a list of named calls, runs that list, and writes it back as JSON. Read
 * checks names and resolves target paths up front, so a wrong entry is reported at load. Invoke
 * looks the names up again on each run, because a target or its component may have gone since.
 * Entries whose type is "GameObject" go through a small table here, and the others through
 * TypeRegistry.
 */
#include "engine/reflect/EventList.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// What a scene can call on an object itself rather than on one of its
// components: showing and hiding a panel is the common case.
constexpr const char* kObjectType = "GameObject";
struct ObjectOperation {
    const char* name;
    void (*run)(GameObject& target, const Json& argument);
};
// Read accepts only a boolean argument for entries in this table, which is what get<bool>() relies
// on. An operation with another kind of argument needs its own check there.
constexpr ObjectOperation kObjectOperations[] = {
    {"SetActive", [](GameObject& o, const Json& a) { o.SetActive(a.get<bool>()); }},
};

const ObjectOperation* FindObjectOperation(std::string_view name) {
    for (const ObjectOperation& op : kObjectOperations)
        if (name == op.name) return &op;
    return nullptr;
}

}  // namespace

void EventList::Invoke(const Json* dynamicArgument) const {
    auto snapshot = calls;  // a call may rewire the list
    for (const EventCall& call : snapshot) {
        GameObject* target = call.target.Get();
        if (!target) continue;  // its object is gone
        if (call.type == kObjectType) {
            // Object operations get the entry's own argument; dynamicArgument does not reach them.
            if (const ObjectOperation* op = FindObjectOperation(call.operation))
                op->run(*target, call.argument);
            continue;
        }
        const TypeDesc* type = TypeRegistry::Find(call.type);
        // An unregistered type and a missing component both end as null here and share one error
        // message.
        Component* c = type ? TypeRegistry::FindComponent(*target, *type) : nullptr;
        if (!c) {
            Log::Errorf("Event: '{}' has no {} for {}", target->name, call.type, call.operation);
            continue;
        }
        const OperationDesc* op = type->FindOperation(call.operation);
        // A fixed argument wins over the dynamic one. An operation that takes none gets null even
        // when the caller supplied a value, so a slider can drive a plain "Interact". An unknown
        // operation also gets null, and CallOperation then reports it.
        const Json* arg = call.hasArgument            ? &call.argument
                          : (op && op->takesArgument) ? dynamicArgument
                                                      : nullptr;
        Lifecycle::Guard(*c, call.operation.c_str(), [&] {
            if (std::string error = TypeRegistry::CallOperation(*c, call.operation, arg);
                !error.empty())
                Log::Errorf("Event: {}.{} on '{}': {}", call.type, call.operation, target->name,
                            error);
        });
    }
}

Json Codec<EventList>::Write(const EventList& list) {
    Json a = Json::array();
    for (const EventCall& c : list.calls) {
        Json e = {{"target", c.target ? Json(PathOf(*c.target.Get())) : Json(nullptr)},
                  {"call", c.type + "." + c.operation}};
        // Left out when not set, so that on reading back the entry still takes the dynamic
        // argument.
        if (c.hasArgument) e["argument"] = c.argument;
        a.push_back(std::move(e));
    }
    return a;
}

std::string Codec<EventList>::Read(const Json& j, EventList& list, const ReadContext& ctx) {
    if (!j.is_array()) return "expected an array of calls";
    // Entries collect here and replace the caller's list only after the last one passes, so a
    // failed read leaves that list as it was.
    EventList out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string where = "[" + std::to_string(i) + "]: ";
        if (!e.is_object() || !e.contains("target") || !e.contains("call") ||
            !e["target"].is_string() || !e["call"].is_string())
            return where + "expected {\"target\": path, \"call\": \"Type.Operation\"}";
        // Refusing unknown keys catches a misspelt "argument", which would otherwise be dropped
        // silently.
        for (auto& [key, value] : e.items())
            if (key != "target" && key != "call" && key != "argument")
                return where + "unknown key '" + key + "'";
        EventCall call;
        std::string path = e["target"].get<std::string>();
        std::string what = e["call"].get<std::string>();
        // Splits at the first dot: "InteractButton.Interact" has it at index 14, giving
        // "InteractButton" and "Interact". "A.B.C" would give type "A" and operation "B.C".
        auto dot = what.find('.');
        if (dot == std::string::npos) return where + "call '" + what + "' is not Type.Operation";
        call.type = what.substr(0, dot);
        call.operation = what.substr(dot + 1);
        if (call.type == kObjectType) {
            if (!FindObjectOperation(call.operation))
                return where + "unknown operation '" + what + "'";
            if (!e.contains("argument") || !e["argument"].is_boolean())
                return where + what + " needs a true or false argument";
            // A context without findObject resolves no path, so the entry fails as "no object".
            GameObject* target = ctx.findObject ? ctx.findObject(path) : nullptr;
            if (!target) return where + "no object at '" + path + "'";
            call.target = Ref<GameObject>(target);
            call.hasArgument = true;
            call.argument = e["argument"];
            out.calls.push_back(std::move(call));
            continue;
        }
        const TypeDesc* type = TypeRegistry::Find(call.type);
        if (!type || !type->isComponent) return where + "unknown type '" + call.type + "'";
        const OperationDesc* op = type->FindOperation(call.operation);
        if (!op) return where + "unknown operation '" + what + "'";
        GameObject* target = ctx.findObject ? ctx.findObject(path) : nullptr;
        if (!target) return where + "no object at '" + path + "'";
        // The component must already be on the target, so objects need their components before
        // their events are read.
        if (!TypeRegistry::FindComponent(*target, *type))
            return where + "'" + path + "' has no " + call.type;
        call.target = Ref<GameObject>(target);
        // An operation that takes an argument may lack one here, since Invoke can supply it. The
        // value's type is not checked until the call.
        if (e.contains("argument")) {
            if (!op->takesArgument) return where + what + " takes no argument";
            call.hasArgument = true;
            call.argument = e["argument"];
        }
        out.calls.push_back(std::move(call));
    }
    list = std::move(out);
    return {};
}

}  // namespace engine
