#include "tests/fuzz/FuzzTargets.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/model/GltfImport.h"
#include "engine/model/Model.h"
#include "engine/reflect/JsonText.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RichText.h"
#include "game/GameTypes.h"
#include "game/core/GameData.h"

namespace fuzz_targets {
namespace {

std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Swallows what the script runner prints.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

/// One engine for the readers that resolve assets and types: the game's own
/// assets, headless, with a data folder of its own. Made on first use and
/// kept for the process (a fuzzer calls a target millions of times).
engine::Engine& SharedEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        encore::RegisterGameTypes();
        engine::Log::SetEcho(false);
        auto data =
            std::filesystem::temp_directory_path() / ("encore-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::EngineOptions options;
        options.assetsPath = ENCORE_FUZZ_ASSETS;
        options.dataPath = data.string();
        options.logToFile = false;
        auto e = std::make_unique<engine::Engine>(options);
        e->Start();
        engine::Log::TakeLines();
        return e;
    }();
    return *engine;
}

void ReadSave(const uint8_t* data, size_t size) {
    encore::GameData read;
    if (encore::ReadGameDataXml(Text(data, size), read).empty())
        (void)encore::WriteGameDataXml(read);
}

void ReadScene(const uint8_t* data, size_t size) {
    engine::Engine& e = SharedEngine();
    engine::Json doc;
    if (engine::ParseJsonText(Text(data, size), doc).empty()) {
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        (void)engine::BuildObjects(doc, "fuzz.json", e.project, roots);
    }
    engine::Log::TakeLines();
}

void ReadAnimator(const uint8_t* data, size_t size) {
    SharedEngine();
    engine::AnimatorController controller;
    (void)engine::AnimatorController::Read(Text(data, size), controller);
    engine::Log::TakeLines();
}

void ReadGlb(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    engine::Model model;
    (void)engine::ImportGlb(bytes, "models/fuzz.glb", model);
}

void ReadWav(const uint8_t* data, size_t size) {
    std::shared_ptr<engine::AudioClip> clip;
    (void)engine::AudioClip::FromFileBytes({data, data + size}, "audio/fuzz.wav", clip);
}

void ReadOgg(const uint8_t* data, size_t size) {
    std::shared_ptr<engine::AudioClip> clip;
    (void)engine::AudioClip::FromFileBytes({data, data + size}, "audio/fuzz.ogg", clip);
}

void ReadRichText(const uint8_t* data, size_t size) {
    std::string_view text = Text(data, size);
    (void)engine::ParseRichText(text, engine::TextStyle{});
    (void)engine::StripRichText(text);
    (void)engine::ParseTagColor(text);
}

/// A font file, and when it is read, a line with kerned pairs, a code point it
/// lacks and one beyond Latin-1 laid out at two sizes.
void ReadFont(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    engine::TextAtlas atlas;
    if (!atlas.LoadBytes({data, data + size}, "fonts/fuzz.ttf").empty()) return;
    engine::TextStyle big;
    big.size = 48.0f;
    (void)engine::LayoutRichText(atlas, atlas, {0, 0, 200, 200},
                                 {{"AVATAR To \xEE\x80\x80 \xE2\x99\xAA", {}}, {"fi ffl", big}},
                                 engine::TextAnchor::MiddleCenter, 1.0f);
    engine::Log::TakeLines();
}

/// Each line of the input is one automation line against the running game.
/// Frame counts are kept small so that one input runs in milliseconds.
void RunScript(const uint8_t* data, size_t size) {
    engine::Engine& e = SharedEngine();
    static NullBuffer sink;
    std::ostream out(&sink);
    engine::ScriptLimits limits;
    limits.frames = 30;
    limits.seconds = 0.5;
    // The script's own commands only: the others write files and hold fingers down.
    static const engine::AutomationCommands none;
    engine::ScriptRunner runner(e, none, out, limits);
    std::string_view text = Text(data, size);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!runner.RunLine(line)) break;
    }
    // A line may have asked the game to quit: the next input starts it again.
    e.app.quitRequested = false;
    engine::Log::TakeLines();
}

void ReadProject(const uint8_t* data, size_t size) {
    engine::Json doc;
    engine::ProjectSettings settings;
    if (engine::ParseJsonText(Text(data, size), doc).empty())
        (void)settings.Read(doc, "project.json");
}

}  // namespace

const std::vector<Target>& All() {
    static const std::vector<Target> targets = {
        {"save", ReadSave},         {"scene", ReadScene},  {"animator", ReadAnimator},
        {"gltf", ReadGlb},          {"wav", ReadWav},      {"ogg", ReadOgg},
        {"richtext", ReadRichText}, {"script", RunScript}, {"project", ReadProject},
        {"font", ReadFont},
    };
    return targets;
}

const Target* Find(std::string_view name) {
    for (const Target& t : All())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace fuzz_targets
