// Writes small glTF binary files for the model and animation tests, the one
// test character they share (a skinned body under Root/Hips/Head with two
// materials and three clips) and a fixture that runs an engine on a folder
// holding it. Values are in glTF's own axes; the tests check what the import
// makes of them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/model/Model.h"
#include "engine/render/ModelInstance.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {

using nlohmann::json;

constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;

/// Collects a glTF document and its one binary buffer; Bytes() packs the .glb.
class GlbBuilder {
  public:
    json gltf = {{"asset", {{"version", "2.0"}}}, {"buffers", json::array({json::object()})}};
    std::vector<uint8_t> bin;

    int View(const void* data, size_t size, int stride = 0) {
        while (bin.size() % 4)
            bin.push_back(0);
        json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}};
        if (stride) view["byteStride"] = stride;
        auto* p = static_cast<const uint8_t*>(data);
        bin.insert(bin.end(), p, p + size);
        return Add("bufferViews", view);
    }
    int Accessor(int view, int componentType, size_t count, const char* type, size_t offset = 0,
                 bool normalized = false) {
        json a = {{"bufferView", view},
                  {"componentType", componentType},
                  {"count", count},
                  {"type", type},
                  {"byteOffset", offset}};
        if (normalized) a["normalized"] = true;
        return Add("accessors", a);
    }
    /// An accessor over its own tightly packed view.
    template <class T>
    int Data(const std::vector<T>& values, int componentType, const char* type, size_t count) {
        return Accessor(View(values.data(), values.size() * sizeof(T)), componentType, count, type);
    }
    int Floats(const std::vector<float>& v, const char* type, int perElement) {
        return Data(v, kFloat, type, v.size() / perElement);
    }
    int Add(const char* list, json item) {
        gltf[list].push_back(std::move(item));
        return static_cast<int>(gltf[list].size()) - 1;
    }
    std::vector<uint8_t> Bytes() {
        while (bin.size() % 4)
            bin.push_back(0);
        gltf["buffers"][0]["byteLength"] = bin.size();
        std::string text = gltf.dump();
        while (text.size() % 4)
            text.push_back(' ');
        std::vector<uint8_t> out{'g', 'l', 'T', 'F'};
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        u32(2);
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);  // JSON
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(bin.size()));
        u32(0x004E4942);  // BIN
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Png(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

/// glTF rotation (x, y, z, w) by `degrees` about an axis.
inline std::vector<float> AxisAngle(float x, float y, float z, float degrees) {
    float h = degrees * 3.14159265f / 360.0f, n = std::sqrt(x * x + y * y + z * z);
    float s = std::sin(h) / n;
    return {x * s, y * s, z * s, std::cos(h)};
}
inline std::vector<float> Yaw(float degrees) {
    return AxisAngle(0, 1, 0, degrees);
}

inline std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// What the test character is made of, for the tests to compare against.
struct TestCast {
    static constexpr float kHipsTranslation[3] = {0.1f, 1.0f, 0.3f};
    /// Hips turn about a slanted axis, so that every component of the rotation counts.
    static constexpr float kHipsAxis[3] = {1.0f, 2.0f, 3.0f};
    static constexpr float kHipsDegrees = 40.0f;
    static constexpr uint8_t kTexture[8] = {255, 0, 0, 255, 0, 0, 255, 128};  // 2x1: red, blue
    static constexpr float kSkinColor[4] = {0.8f, 0.6f, 0.4f, 1.0f};
    /// Clips: Idle (1 s, Hips still), Interact (2 s, Hips turned 90 degrees,
    /// Head translation in steps), Wave (1.5 s, Hips turning 0 -> 90 over
    /// 1 s, Head scale 1 -> 2 over 1.5 s).
    static constexpr float kIdleLength = 1.0f;
    static constexpr float kInteractLength = 2.0f;
    static constexpr float kWaveLength = 1.5f;
};

/// The test character. glTF nodes are listed children first on purpose:
/// 0 Head (child of Hips), 1 Body (mesh + skin), 2 Hips (child of Root), 3 Root.
inline GlbBuilder TestCastBuilder() {
    GlbBuilder b;
    b.gltf["nodes"] = json::array();
    b.Add("nodes", {{"name", "Head"}, {"translation", {0.0, 0.5, 0.25}}});
    b.Add("nodes", {{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
    b.Add("nodes", {{"name", "Hips"},
                    {"children", {0}},
                    {"translation", {0.1, 1.0, 0.3}},
                    {"rotation", AxisAngle(TestCast::kHipsAxis[0], TestCast::kHipsAxis[1],
                                           TestCast::kHipsAxis[2], TestCast::kHipsDegrees)}});
    b.Add("nodes", {{"name", "Root"}, {"children", {2, 1}}});
    b.gltf["scenes"] = {{{"nodes", {3}}}};
    b.gltf["scene"] = 0;

    // Primitive 0: separate arrays, a triangle facing glTF's +z (counter-clockwise from there).
    int pos0 = b.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
    int nrm0 = b.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    int uv0 = b.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
    int jnt0 =
        b.Data(std::vector<uint8_t>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, kUnsignedByte, "VEC4", 3);
    int wgt0 = b.Floats({0.75f, 0.25f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
    int idx0 = b.Data(std::vector<uint16_t>{0, 1, 2}, kUnsignedShort, "SCALAR", 3);

    // Primitive 1: one interleaved view (position, normalized u16 uv, u8 colour), no indices.
    struct Vertex {
        float p[3];
        uint16_t uv[2];
        uint8_t color[4];
    };
    static_assert(sizeof(Vertex) == 20);
    std::vector<Vertex> verts = {{{0, 0, 2}, {0, 65535}, {255, 0, 0, 255}},
                                 {{0, 1, 2}, {65535, 0}, {0, 255, 0, 255}},
                                 {{1, 0, 2}, {32768, 32768}, {0, 0, 255, 51}}};
    int view = b.View(verts.data(), verts.size() * sizeof(Vertex), sizeof(Vertex));
    int pos1 = b.Accessor(view, kFloat, 3, "VEC3", 0);
    int uv1 = b.Accessor(view, kUnsignedShort, 3, "VEC2", 12, true);
    int col1 = b.Accessor(view, kUnsignedByte, 3, "VEC4", 16, true);
    int jnt1 = b.Data(std::vector<uint16_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, kUnsignedShort,
                      "VEC4", 3);
    int wgt1 = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, "VEC4", 4);

    b.Add("meshes", {{"name", "BodyMesh"},
                     {"primitives",
                      {{{"attributes",
                         {{"POSITION", pos0},
                          {"NORMAL", nrm0},
                          {"TEXCOORD_0", uv0},
                          {"JOINTS_0", jnt0},
                          {"WEIGHTS_0", wgt0}}},
                        {"indices", idx0},
                        {"material", 0}},
                       {{"attributes",
                         {{"POSITION", pos1},
                          {"TEXCOORD_0", uv1},
                          {"COLOR_0", col1},
                          {"JOINTS_0", jnt1},
                          {"WEIGHTS_0", wgt1}}},
                        {"material", 1}}}}});

    std::vector<uint8_t> pixels(std::begin(TestCast::kTexture), std::end(TestCast::kTexture));
    std::vector<uint8_t> png = Png(2, 1, pixels);
    b.Add("images", {{"bufferView", b.View(png.data(), png.size())}, {"mimeType", "image/png"}});
    b.Add("textures", {{"source", 0}});
    const auto& c = TestCast::kSkinColor;
    b.Add(
        "materials",
        {{"name", "Skin"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {c[0], c[1], c[2], c[3]}}, {"baseColorTexture", {{"index", 0}}}}}});
    b.Add("materials",
          {{"name", "Cloth"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.1, 0.2, 0.9, 1}}}}});

    // Inverse bind matrices (column-major): Hips' and Head's bind poses as
    // plain translations, so their mirror images are easy to state.
    const auto& h = TestCast::kHipsTranslation;
    int ibm = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -h[0], -h[1], -h[2],  1,  //
                        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -h[0], -1.5f, -0.55f, 1},
                       "MAT4", 16);
    b.Add("skins", {{"joints", {2, 0}}, {"inverseBindMatrices", ibm}});

    auto channel = [&](json& anim, int node, const char* path, const std::vector<float>& times,
                       const std::vector<float>& values, const char* type, int n,
                       const char* interpolation) {
        int in = b.Floats(times, "SCALAR", 1);
        int out = b.Floats(values, type, n);
        anim["samplers"].push_back(
            {{"input", in}, {"output", out}, {"interpolation", interpolation}});
        anim["channels"].push_back({{"sampler", anim["samplers"].size() - 1},
                                    {"target", {{"node", node}, {"path", path}}}});
    };
    json idle = {{"name", "Idle"}};
    channel(idle, 2, "rotation", {0, TestCast::kIdleLength}, Concat(Yaw(0), Yaw(0)), "VEC4", 4,
            "LINEAR");
    json interact = {{"name", "Interact"}};
    channel(interact, 2, "rotation", {0, TestCast::kInteractLength}, Concat(Yaw(90), Yaw(90)),
            "VEC4", 4, "LINEAR");
    channel(interact, 0, "translation", {0, 0.5f, TestCast::kInteractLength},
            {1, 0, 0, 2, 0, 0, 3, 0, 0}, "VEC3", 3, "STEP");
    json wave = {{"name", "Wave"}};
    channel(wave, 2, "rotation", {0, 1}, Concat(Yaw(0), Yaw(90)), "VEC4", 4, "LINEAR");
    channel(wave, 0, "scale", {0, TestCast::kWaveLength}, {1, 1, 1, 2, 2, 2}, "VEC3", 3, "LINEAR");
    b.Add("animations", idle);
    b.Add("animations", interact);
    b.Add("animations", wave);
    return b;
}

inline std::vector<uint8_t> TestCastGlb() {
    return TestCastBuilder().Bytes();
}

/// An engine whose assets folder holds models/cast.glb (and whatever a test adds).
class CastTest : public ::testing::Test {
  protected:
    testing_support::TempDir assets;
    std::unique_ptr<testing_support::TestEngine> te;

    void SetUp() override {
        WriteFile(AssetFile("models/cast.glb"), TestCastGlb());
        te = std::make_unique<testing_support::TestEngine>(assets.path());
    }
    std::string AssetFile(const std::string& path) const { return assets.path() + "/" + path; }
    void WriteText(const std::string& path, const std::string& text) {
        WriteFile(AssetFile(path), std::vector<uint8_t>(text.begin(), text.end()));
    }

    /// A live root object with a ModelInstance of `model` and, given a
    /// controller, an Animator.
    engine::GameObject* Spawn(const std::string& name, const std::string& model,
                              std::shared_ptr<engine::AnimatorController> controller = nullptr,
                              bool castOutline = true) {
        auto object = std::make_unique<engine::GameObject>(name);
        auto instance = std::make_unique<engine::ModelInstance>();
        instance->model = model;
        instance->castOutline = castOutline;
        object->AddComponent(std::move(instance));
        if (controller) {
            auto animator = std::make_unique<engine::Animator>();
            animator->controller = std::move(controller);
            object->AddComponent(std::move(animator));
        }
        return testing_support::SpawnObject(std::move(object), &(*te)->scenes.persistentScene());
    }
};

/// The first descendant of `root` with that name, or nullptr.
inline engine::GameObject* Descendant(const engine::GameObject& root, const std::string& name) {
    for (auto& child : root.children()) {
        if (child->name == name) return child.get();
        if (auto* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace engine_tests
