/*
 * Executes a script line by line against the engine and writes the answers as JSON lines. Run
 * feeds RunLine, which takes the first word as the command and hands the unread rest to a built-in
 * handler or, failing that, to the command table; a table entry named like a built-in is therefore
 * not reached. Handlers take words off the front of their argument view, resolve objects and
 * component types through the helpers below, and throw when something is wrong. RunLine catches
 * what they throw and passes it to Fail, which prints the error and sets the exit code. The engine
 * advances only inside Frames and Wait, so the other built-in commands act between two frames.
 */
#include "engine/automation/ScriptRunner.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/automation/ScriptWords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectPath.h"

namespace engine {
namespace {

namespace w = script_words;
using ScriptError = script_words::Error;
using w::Shown;

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    // The carriage return is stripped at this end because std::getline leaves it on lines that end
    // in CRLF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string Required(std::string_view& rest, const char* what) {
    return w::Required(rest, what);
}

// Unlike script_words::NoMore this doesn't parse the remainder, so it quotes all of it: for a rest
// of " x y" the message names 'x y', not just 'x'. An unfinished quoted word is also reported as
// unexpected text.
void NoMore(std::string_view rest) {
    if (!Trim(rest).empty()) throw ScriptError("unexpected '" + Shown(Trim(rest)) + "'");
}

// Turns the parser's error text into a ScriptError, so that callers only go on with a value that
// parsed.
Json ParseJson(std::string_view text) {
    Json value;
    std::string error = ParseJsonText(text, value);
    if (!error.empty()) throw ScriptError("bad JSON value: " + error);
    return value;
}

/// One answer line. Text from outside the script (log lines naming files,
/// say) need not be UTF-8: bad bytes become U+FFFD rather than failing.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

GameObject& ObjectAt(const std::string& path) {
    GameObject* o = FindByPath(path);
    if (!o) throw ScriptError("no object at '" + Shown(path) + "'");
    return *o;
}

// A registered type that isn't a component gets the same error as an unknown name, so callers can
// rely on isComponent.
const TypeDesc& ComponentType(const std::string& name) {
    const TypeDesc* t = TypeRegistry::Find(name);
    if (!t || !t->isComponent) throw ScriptError("unknown component type '" + Shown(name) + "'");
    return *t;
}

// The path serves only the error message; the lookup uses the object and the type.
Component& ComponentOn(GameObject& o, const TypeDesc& type, const std::string& path) {
    Component* c = TypeRegistry::FindComponent(o, type);
    if (!c) throw ScriptError("'" + Shown(path) + "' has no " + type.name);
    return *c;
}

/// "Type.field.sub.sub" -> type, field, subs.
struct FieldPath {
    std::string type;
    std::string field;
    std::vector<std::string> subs;
};

// "Body.offset.x" gives type "Body", field "offset" and subs {"x"}; "Body.offset" leaves subs
// empty. A missing type or field, as in "Body" or "Body.", is an error. Empty parts further on are
// kept and left for the caller's lookup to refuse.
FieldPath SplitField(const std::string& what) {
    FieldPath fp;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = what.find('.', start);
        // At the last part dot is npos, which substr takes as "to the end"; otherwise the length
        // is the distance to the dot.
        parts.push_back(what.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
        throw ScriptError("expected TYPE.FIELD, not '" + Shown(what) + "'");
    fp.type = parts[0];
    fp.field = parts[1];
    fp.subs.assign(parts.begin() + 2, parts.end());
    return fp;
}

// The field accessors take a void*. It holds the address of the Component base, whatever the
// derived type, so get and set receive the same kind of pointer everywhere.
void* Self(Component& c) {
    return static_cast<void*>(&c);
}

Json DescribeObject(const GameObject& o) {
    Json components = Json::object();
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        const TypeDesc* type = TypeRegistry::Find(typeid(*c));
        // typeid gives the component's actual class; one that isn't registered has no field list
        // and is left out of the answer.
        if (!type) continue;
        Json fields = Json::object();
        for (const FieldDesc& f : type->fields)
            fields[f.name] = f.get(Self(*c));
        std::string key = type->name;
        // JSON keys must differ, so repeated types are numbered: three components of type Body
        // become "Body", "Body[1]" and "Body[2]".
        for (int n = 1; components.contains(key); ++n)
            key = type->name + "[" + std::to_string(n) + "]";
        components[key] = std::move(fields);
    }
    return {{"name", o.name},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"layer", o.layer},
            {"tag", o.tag},
            {"components", std::move(components)}};
}

}  // namespace

// The engine, the command table and the stream are kept as references and must outlive the runner;
// the limits are copied.
ScriptRunner::ScriptRunner(Engine& e, const AutomationCommands& c, std::ostream& o, ScriptLimits l)
    : engine(e), commands(c), out(o), limits(l) {}

void ScriptRunner::Print(const std::string& jsonLine) {
    out << jsonLine << '\n';
    // Flushing after each line lets a program at the other end of a pipe read an answer before it
    // sends the next command.
    out.flush();
}

// Stops at the first line for which RunLine returns false. Nothing sets code back to 0, so after a
// failed line later calls on the same runner also return 2.
int ScriptRunner::Run(std::istream& in) {
    std::string line;
    while (std::getline(in, line))
        if (!RunLine(line)) break;
    return code;
}

bool ScriptRunner::RunLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return true;
    // Handlers consume rest, while line stays whole so that Fail can quote it.
    std::string_view rest = line;
    try {
        std::string command = w::Next(rest);
        if (command == "frames") {
            Frames(rest);
        } else if (command == "wait") {
            Wait(rest);
        } else if (command == "engine") {
            NoMore(rest);
            const TimeState& t = engine.time;
            Json j = {{"frame", t.frameCount},
                      {"time", t.time},
                      {"unscaledTime", t.unscaledTime},
                      {"deltaTime", ShortestDouble(t.deltaTime)},
                      {"unscaledDeltaTime", ShortestDouble(t.unscaledDeltaTime)},
                      {"timeScale", ShortestDouble(t.timeScale)},
                      {"fixedDeltaTime", ShortestDouble(t.fixedDeltaTime)},
                      {"targetFrameRate", engine.app.targetFrameRate},
                      {"textureMipLimit", engine.app.textureMipLimit},
                      {"msaaSamples", engine.app.msaaSamples},
                      {"screen", {engine.app.screenWidth, engine.app.screenHeight}},
                      {"touchScreen", Input::touchScreen()}};
            Print(Dump(j));
        } else if (command == "scenes") {
            NoMore(rest);
            Json loaded = Json::array();
            for (Scene* s : engine.scenes.loadedScenes())
                loaded.push_back(s->name);
            Print(Dump(Json{{"loaded", loaded}, {"build", engine.scenes.buildList()}}));
        } else if (command == "find") {
            Find(rest);
        } else if (command == "get") {
            Get(rest);
        } else if (command == "set") {
            Set(rest);
        } else if (command == "call") {
            Call(rest);
        } else if (command == "log") {
            NoMore(rest);
            Json lines = Json::array();
            for (const LogLine& l : Log::TakeLines())
                lines.push_back({{"level", LevelName(l.level)}, {"text", l.text}});
            Print(Dump(lines));
        } else if (command == "quit") {
            NoMore(rest);
            // Ends the script without touching code, so a run that had no error still returns 0.
            return false;
        } else if (auto it = commands.find(command); it != commands.end()) {
            // A table command's text is printed as it stands, so it has to be a single line of
            // JSON already. An empty optional prints nothing.
            if (std::optional<std::string> printed = it->second(rest)) Print(*printed);
        } else {
            throw ScriptError("unknown command '" + Shown(command) + "'");
        }
    } catch (const ScriptError& e) {
        // This handler must come before the std::exception one, which would otherwise catch
        // ScriptError as its base and use what() in place of the full message.
        return Fail(e.message, line);
    } catch (const std::exception& e) {
        return Fail(e.what(), line);
    } catch (...) {
        return Fail("the line failed in an unknown way", line);
    }
    // A game that quits (the exit button, say) ends the script cleanly.
    return !engine.app.quitRequested;
}

bool ScriptRunner::Fail(const std::string& message, std::string_view line) {
    // A long line shows once, cut short: its words may be quoted in the message too.
    Print(Dump(Json{{"error", Shown(message, 1000) + " (in: " + Shown(line) + ")"}}));
    // The false returned here travels through RunLine to Run, which then reads no further lines.
    code = 2;
    return false;
}

void ScriptRunner::Frames(std::string_view args) {
    long long n = w::WholeNumber(args, "frame count", 0, limits.frames);
    NoMore(args);
    // The quit request is tested before each frame, so a game that quits on the third of 100
    // frames isn't stepped again. A count of 0 runs none.
    for (long long i = 0; i < n && !engine.app.quitRequested; ++i)
        engine.Frame();
}

void ScriptRunner::Wait(std::string_view args) {
    double seconds = w::Number(args, "seconds", 0.0, limits.seconds);
    NoMore(args);
    // The small allowance absorbs rounding in the summed frame times. Ten steps of 0.1 add up to
    // 0.9999999999999999, so starting from 0 a plain comparison with 1 would run an eleventh
    // frame. `wait 0` puts end just behind the present and runs no frame.
    double end = engine.time.unscaledTime + seconds - 1e-9;
    while (engine.time.unscaledTime < end && !engine.app.quitRequested)
        engine.Frame();
}

void ScriptRunner::Find(std::string_view args) {
    // The type is resolved before the walk, so a misspelt name is an error, whereas a known type
    // that no object carries prints an empty list.
    const TypeDesc& type = ComponentType(Required(args, "type"));
    NoMore(args);
    Json paths = Json::array();
    ForEachObject([&](GameObject& o) {
        if (TypeRegistry::FindComponent(o, type)) paths.push_back(PathOf(o));
    });
    Print(Dump(paths));
}

// Has three forms: a path alone describes the whole object, a path and a type give that
// component's fields, and TYPE.FIELD gives one value, optionally narrowed by further names.
void ScriptRunner::Get(std::string_view args) {
    std::string path = Required(args, "object path");
    GameObject& o = ObjectAt(path);
    std::string what = w::Next(args);
    NoMore(args);
    if (what.empty()) {
        Print(Dump(DescribeObject(o)));
        return;
    }
    if (what.find('.') == std::string::npos) {
        // One component: all its fields.
        const TypeDesc& type = ComponentType(what);
        Component& c = ComponentOn(o, type, path);
        Json fields = Json::object();
        for (const FieldDesc& f : type.fields)
            fields[f.name] = f.get(Self(c));
        Print(Dump(fields));
        return;
    }
    FieldPath fp = SplitField(what);
    const TypeDesc& type = ComponentType(fp.type);
    Component& c = ComponentOn(o, type, path);
    const FieldDesc* f = type.FindField(fp.field);
    if (!f) throw ScriptError(type.name + " has no field '" + Shown(fp.field) + "'");
    Json value = f->get(Self(c));
    for (const std::string& sub : fp.subs) {
        // Only objects can be entered by name; an array or a plain number stops the walk with an
        // error. With {"x":1,"y":2} and the sub "y", value becomes 2.
        if (!value.is_object() || !value.contains(sub))
            throw ScriptError("no field '" + Shown(sub) + "' in " + Shown(what));
        // The assignment takes its argument by value, so the entry is copied out before the record
        // that contains it is replaced.
        value = value[sub];
    }
    Print(Dump(value));
}

// Everything after TYPE.FIELD is one JSON value, so it may contain spaces, and a string keeps its
// double quotes. A successful set prints nothing.
void ScriptRunner::Set(std::string_view args) {
    std::string path = Required(args, "object path");
    GameObject& o = ObjectAt(path);
    FieldPath fp = SplitField(Required(args, "TYPE.FIELD"));
    std::string_view text = Trim(args);
    if (text.empty()) throw ScriptError("missing value");
    Json value = ParseJson(text);
    const TypeDesc& type = ComponentType(fp.type);
    Component& c = ComponentOn(o, type, path);
    const FieldDesc* f = type.FindField(fp.field);
    if (!f) throw ScriptError(type.name + " has no field '" + Shown(fp.field) + "'");
    if (!fp.subs.empty()) {
        // Change one entry of the record and write the whole record back.
        Json whole = f->get(Self(c));
        // at walks down inside whole, so writing through it edits the record in place. Setting "y"
        // to 5 in {"x":1,"y":2} yields {"x":1,"y":5}, and that full record goes to the setter.
        Json* at = &whole;
        for (const std::string& sub : fp.subs) {
            // Without this check operator[] would add a missing key as null, and a misspelt name
            // would become a new entry instead of an error.
            if (!at->is_object() || !at->contains(sub))
                throw ScriptError("no field '" + Shown(sub) + "'");
            at = &(*at)[sub];
        }
        *at = value;
        value = std::move(whole);
    }
    // The setter reports a value it can't take as text, which becomes the line's error, prefixed
    // with type and field.
    std::string error = f->set(Self(c), value, WorldReadContext());
    if (!error.empty()) throw ScriptError(type.name + "." + fp.field + ": " + error);
}

void ScriptRunner::Call(std::string_view args) {
    std::string path = Required(args, "object path");
    GameObject& o = ObjectAt(path);
    std::string what = Required(args, "TYPE.OPERATION");
    // The split is at the first dot: "Door.Open" gives type "Door" and operation "Open", and any
    // later dots stay in the operation's name.
    auto dot = what.find('.');
    if (dot == std::string::npos)
        throw ScriptError("expected TYPE.OPERATION, not '" + Shown(what) + "'");
    const TypeDesc& type = ComponentType(what.substr(0, dot));
    Component& c = ComponentOn(o, type, path);
    std::string_view text = Trim(args);
    Json argument;
    if (!text.empty()) argument = ParseJson(text);
    Json result;
    // With no argument text the operation gets a null pointer, which differs from the script
    // writing `null`: that passes a pointer to a JSON null.
    if (std::string error = TypeRegistry::CallOperation(
            c, what.substr(dot + 1), text.empty() ? nullptr : &argument, &result);
        !error.empty())
        throw ScriptError(Shown(what) + ": " + error);
    // An operation that leaves result null still answers, with {"ok":true}, so each successful
    // call prints exactly one line.
    Print(result.is_null() ? R"({"ok":true})" : Dump(Json{{"result", result}}));
}

}  // namespace engine
