// Offscreen drawing: a lit cube, the outline colour, the texture mip limit,
// multisampled edges and GUI labels, read back from the frame, and screenshots
// that cannot be written.
// Skipped where no GL context can be made.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/model/MeshCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/Light.h"
#include "engine/render/Renderers.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/RenderSystem.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestTextures.h"

namespace engine_tests {
namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
namespace prop = engine::MaterialProperty;

struct Rgb {
    int r, g, b;
};

/// Draws one label from OnGUI.
class LabelProbe : public engine::Component {
  public:
    engine::GuiLabel label;

  protected:
    void OnGUI() override { engine::Gui::Label(label.rect, label.text, label.style); }
};

class RenderGlTest : public ::testing::Test {
  protected:
    static constexpr glm::vec4 kSky{0.2f, 0.4f, 0.6f, 1.0f};

    void Open(int width, int height) {
        engine::Log::SetEcho(false);
        engine::EngineOptions options;
        options.renderMode = engine::RenderMode::Offscreen;
        options.assetsPath = testing_support::TestEngine::GameAssets();  // for the font
        options.dataPath = dir.path();
        options.logToFile = false;
        options.screenWidth = width;
        options.screenHeight = height;
        game = std::make_unique<engine::Engine>(options);
        renderer = game->GetSubsystem<engine::RenderSystem>();
        if (!renderer || !renderer->ok()) GTEST_SKIP() << "no offscreen GL context here";
    }

    GameObject& Add(const char* name, glm::vec3 position, glm::vec3 euler = {}) {
        GameObject& object = *testing_support::SpawnObject(name, &game->scenes.persistentScene());
        object.transform().localPosition = position;
        object.transform().SetLocalEulerAngles(euler);
        return object;
    }

    /// A camera at `position` looking along +z, and a light from over its left shoulder.
    void CameraAndLight(glm::vec3 position, float fieldOfView) {
        Add("Camera", position).AddComponent<engine::Camera>()->fieldOfView = fieldOfView;
        auto* light = Add("Sun", {}, {40, 30, 0}).AddComponent<engine::Light>();
        light->skyColor = kSky;
    }

    MeshRenderer& AddShape(const char* mesh, std::shared_ptr<Material> material, glm::vec3 position,
                           glm::vec3 euler = {}, glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject& o = Add(mesh, position, euler);
        o.transform().localScale = scale;
        auto* r = o.AddComponent<MeshRenderer>();
        r->mesh = engine::BuiltinMesh(mesh);
        r->sharedMaterials = {std::move(material)};
        return *r;
    }

    void Frame() {
        game->Frame();
        ASSERT_TRUE(renderer->ReadFrame(pixels, width, height));
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, glm::vec4 c, int tolerance = 3) {
        return std::abs(a.r - static_cast<int>(c.r * 255 + 0.5f)) <= tolerance &&
               std::abs(a.g - static_cast<int>(c.g * 255 + 0.5f)) <= tolerance &&
               std::abs(a.b - static_cast<int>(c.b * 255 + 0.5f)) <= tolerance;
    }
    int Count(glm::vec4 color, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
        int n = 0;
        for (int y = y0; y < (y1 < 0 ? height : y1); ++y)
            for (int x = x0; x < (x1 < 0 ? width : x1); ++x)
                n += Near(At(x, y), color);
        return n;
    }

    static std::shared_ptr<Material> Toon(glm::vec4 base) {
        auto m = std::make_shared<Material>();
        m->SetColor(prop::kBaseColor, base);
        return m;
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> game;
    engine::RenderSystem* renderer = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(RenderGlTest, ALitCubeCoversTheMiddleAndTheSkyTheCorners) {
    Open(160, 120);
    CameraAndLight({0, 0, -3}, 60);
    Frame();
    EXPECT_EQ(Count(kSky), width * height) << "nothing to draw yet: all sky";
    AddShape("builtin:cube", Toon({0.8f, 0.3f, 0.2f, 1}), {0, 0, 0}, {30, 45, 0});
    Frame();
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_FALSE(Near(At(80, 60), kSky)) << "the cube fills the middle";
    for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}})
        EXPECT_TRUE(Near(At(x, y), kSky)) << x << "," << y;
    // Lit faces differ from shaded ones: the hard bands give several tones.
    std::vector<int> tones;
    for (int y = 40; y < 80; ++y)
        for (int x = 60; x < 100; ++x)
            if (!Near(At(x, y), kSky) && At(x, y).r > 40) tones.push_back(At(x, y).r / 16);
    std::sort(tones.begin(), tones.end());
    tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
    EXPECT_GE(tones.size(), 2u);
}

TEST_F(RenderGlTest, TheOutlineTakesTheInstanceColour) {
    Open(160, 120);
    CameraAndLight({0, 0, -3}, 60);
    auto shared = Toon({0.2f, 0.8f, 0.2f, 1});
    shared->SetFloat(prop::kOutlineWidth, 0.08f);
    shared->SetColor(prop::kOutlineColor, {1, 0, 0, 1});
    MeshRenderer& cube = AddShape("builtin:cube", shared, {0, 0, 0}, {20, 30, 0});
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Frame();
    int redBefore = Count(red);
    EXPECT_GT(redBefore, 100) << "a rim of the outline colour";
    EXPECT_EQ(Count(blue), 0);

    cube.materials()[0]->SetColor(prop::kOutlineColor, blue);
    Frame();
    EXPECT_EQ(Count(red), 0);
    EXPECT_NEAR(Count(blue), redBefore, redBefore / 20);
    EXPECT_EQ(shared->GetColor(prop::kOutlineColor), red) << "the shared material is untouched";

    cube.materials()[0]->SetFloat(prop::kOutlineWidth, 0.0f);
    Frame();
    EXPECT_EQ(Count(blue), 0) << "no width, no outline";
}

TEST_F(RenderGlTest, ASkinnedMeshFollowsItsBonesOnTheGpu) {
    // A cube whose left half hangs on one bone and right half on another:
    // moving a bone moves its half of the vertices.
    Open(160, 120);
    CameraAndLight({0, 0, -4}, 60);
    auto mesh = std::make_shared<engine::Mesh>(*engine::BuiltinMesh("builtin:cube"));
    mesh->name = "two-bone cube";
    for (const glm::vec3& p : mesh->positions) {
        mesh->joints.push_back(glm::uvec4(p.x < 0 ? 0 : 1, 0, 0, 0));
        mesh->weights.push_back({1, 0, 0, 0});
    }
    GameObject& body = Add("Body", {});
    GameObject& leftBone = Add("Left", {});
    GameObject& rightBone = Add("Right", {});
    auto* skin = body.AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->sharedMaterials = {Toon({0.9f, 0.9f, 0.2f, 1})};
    skin->bones = {&leftBone.transform(), &rightBone.transform()};
    skin->inverseBindMatrices = {glm::mat4(1.0f), glm::mat4(1.0f)};
    auto covered = [&](int x, int y) { return !Near(At(x, y), kSky); };

    Frame();
    EXPECT_TRUE(covered(80, 60));
    EXPECT_FALSE(covered(150, 60));
    // The right bone moves 1.5 to the right: the cube stretches to the right edge.
    rightBone.transform().localPosition = {1.5f, 0, 0};
    Frame();
    EXPECT_TRUE(covered(80, 60));
    EXPECT_TRUE(covered(120, 60));
    EXPECT_FALSE(covered(40, 60)) << "the left half stays";
    // Both bones move up: the whole cube leaves the middle of the frame.
    leftBone.transform().localPosition = {0, 2, 0};
    rightBone.transform().localPosition = {0, 2, 0};
    Frame();
    EXPECT_FALSE(covered(80, 60));
    EXPECT_TRUE(covered(80, 10));
}

TEST_F(RenderGlTest, WhatLiesOutsideTheViewIsLeftOutButAnOutlineReachingInIsDrawn) {
    // At 160x120 and 60 degrees from z -3, the view's left edge runs at
    // x -2.7 across the far side of a unit cube centred on z 0.
    Open(160, 120);
    CameraAndLight({0, 0, -3}, 60);
    const glm::vec4 green{0.1f, 0.9f, 0.1f, 1}, red{1, 0, 0, 1};
    AddShape("builtin:cube", Toon({0.8f, 0.3f, 0.2f, 1}), {0, 0, 0}, {30, 45, 0});
    AddShape("builtin:cube", Toon(green), {0, 0, -6});  // behind the camera
    AddShape("builtin:cube", Toon(green), {8, 0, 0});   // far to the right
    // Just past the left edge, with a rim wide enough to reach back into view.
    auto rimmed = Toon(green);
    rimmed->SetFloat(prop::kOutlineWidth, 0.5f);
    rimmed->SetColor(prop::kOutlineColor, red);
    AddShape("builtin:cube", rimmed, {-3.4f, 0, 0});
    Frame();
    engine::SceneDrawCounts counts = renderer->SceneCounts();
    EXPECT_EQ(counts.renderers, 4);
    EXPECT_EQ(counts.culled, 2) << "the cubes behind and to the right";
    EXPECT_EQ(counts.draws, 3) << "the middle cube, its outline and the reaching outline";
    EXPECT_EQ(counts.outlines, 2);
    EXPECT_GT(Count(red, 0, 0, 20, height), 20) << "the rim shows at the left edge";
    EXPECT_EQ(Count(green), 0) << "no body of a cube out of view shows";
}

TEST_F(RenderGlTest, ASkinnedMeshIsKeptOrLeftOutWhereItsPosePutsIt) {
    // A cube bound far to the right (x 10) on one bone: where the bone takes
    // it decides whether it shows, not where it was bound. Vertices with no
    // weight stay where the mesh puts them, whatever the bone does.
    Open(160, 120);
    CameraAndLight({0, 0, -4}, 60);
    struct Case {
        const char* what;
        glm::vec3 bone;
        float weight;
        bool shows;
    };
    const Case cases[] = {
        {"brought into view by its bone", {-10, 0, 0}, 1.0f, true},
        {"left at its bind pose", {0, 0, 0}, 1.0f, false},
        {"taken behind the camera", {-10, 0, -20}, 1.0f, false},
        {"with no weight, where the mesh is", {-10, 0, 0}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = std::make_shared<engine::Mesh>(*engine::BuiltinMesh("builtin:cube"));
        mesh->name = "bound aside";
        for (glm::vec3& p : mesh->positions) {
            p.x += 10.0f;
            mesh->joints.push_back(glm::uvec4(0));
            mesh->weights.push_back({c.weight, 0, 0, 0});
        }
        GameObject& body = Add("Body", {});
        GameObject& bone = Add("Bone", c.bone);
        auto* skin = body.AddComponent<engine::SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        skin->sharedMaterials = {Toon({0.9f, 0.9f, 0.2f, 1})};
        skin->bones = {&bone.transform()};
        skin->inverseBindMatrices = {glm::mat4(1.0f)};
        Frame();
        EXPECT_EQ(!Near(At(80, 60), kSky), c.shows);
        EXPECT_EQ(renderer->SceneCounts().culled, c.shows ? 0 : 1);
        body.SetActive(false);
        bone.SetActive(false);
    }
    // Unweighted vertices at the mesh's own place, which is in view here.
    auto still = std::make_shared<engine::Mesh>(*engine::BuiltinMesh("builtin:cube"));
    still->name = "unweighted";
    still->joints.assign(still->positions.size(), glm::uvec4(0));
    still->weights.assign(still->positions.size(), glm::vec4(0.0f));
    GameObject& bone = Add("FarBone", {50, 0, 0});
    auto* skin = Add("Still", {}).AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh = still;
    skin->sharedMaterials = {Toon({0.9f, 0.9f, 0.2f, 1})};
    skin->bones = {&bone.transform()};
    skin->inverseBindMatrices = {glm::mat4(1.0f)};
    Frame();
    EXPECT_FALSE(Near(At(80, 60), kSky)) << "drawn where its unweighted vertices are";
    EXPECT_EQ(renderer->SceneCounts().culled, 0);
}

TEST_F(RenderGlTest, DrawsAreGroupedByProgramWhateverTheSceneOrder) {
    // Six cubes in a row, lit and unlit by turns. In scene order each cube
    // switches program (lit, its outline, unlit, ...: 9 switches); grouped,
    // the lit cubes and their outlines come first (6) and the unlit cubes
    // share one program (1).
    Open(160, 120);
    CameraAndLight({0, 0, -6}, 60);
    auto unlit = std::make_shared<Material>();
    unlit->shader = "Unlit";
    unlit->SetColor(prop::kBaseColor, {1, 1, 1, 1});
    for (int i = 0; i < 6; ++i)
        AddShape("builtin:cube", i % 2 ? unlit : Toon({0.8f, 0.3f, 0.2f, 1}),
                 {-3.0f + 1.2f * static_cast<float>(i), 0, 0}, {0, 0, 0}, glm::vec3(0.6f));
    Frame();
    engine::SceneDrawCounts counts = renderer->SceneCounts();
    EXPECT_EQ(counts.culled, 0);
    EXPECT_EQ(counts.draws, 9) << "six bodies and the three lit cubes' outlines";
    EXPECT_EQ(counts.programChanges, 7);
    // Each cube is still where it was put, in its own colour.
    for (int i = 0; i < 6; ++i) {
        // 6 from the camera the view spans 4.62 either side of the middle.
        int x = 80 + static_cast<int>((-3.0f + 1.2f * static_cast<float>(i)) * 80.0f / 4.62f);
        Rgb p = At(x, 60);
        EXPECT_EQ(p.r == 255 && p.g == 255 && p.b == 255, i % 2 == 1) << "cube " << i;
        EXPECT_FALSE(Near(p, kSky)) << "cube " << i;
    }
}

TEST_F(RenderGlTest, TheDrawOrderDoesNotHangOnWhichProgramWasBuiltFirst) {
    // Programs are built when first drawn with, so here the unlit one comes
    // first. Two cubes then lie in the same place, unlit before lit in the
    // scene: where depths are equal the later draw shows, and lit draws sort
    // before unlit ones, so the unlit cube's white must show in the middle
    // (the lit one's colour, were the order taken from the GL names).
    Open(160, 120);
    CameraAndLight({0, 0, -6}, 60);
    auto unlit = std::make_shared<Material>();
    unlit->shader = "Unlit";
    unlit->SetColor(prop::kBaseColor, {1, 1, 1, 1});
    AddShape("builtin:cube", unlit, {0, 0, 0});
    Frame();
    ASSERT_EQ((std::array<int, 3>{At(80, 60).r, At(80, 60).g, At(80, 60).b}),
              (std::array<int, 3>{255, 255, 255}));
    AddShape("builtin:cube", Toon({0.8f, 0.3f, 0.2f, 1}), {0, 0, 0});
    Frame();
    EXPECT_EQ(renderer->SceneCounts().programChanges, 3) << "lit, its outline, unlit";
    Rgb middle = At(80, 60);
    EXPECT_TRUE(middle.r == 255 && middle.g == 255 && middle.b == 255)
        << middle.r << "," << middle.g << "," << middle.b;
}

TEST_F(RenderGlTest, TheMipLimitSetsTheFinestLevelSampled) {
    // The checker, unlit, filling a 64x64 frame.
    Open(64, 64);
    auto checker = testing_support::CheckerTexture();
    auto material = std::make_shared<Material>();
    material->shader = "Unlit";
    material->SetTexture(prop::kMainTexture, checker);
    Add("Camera", {0, 0, -1}).AddComponent<engine::Camera>()->fieldOfView = 90;
    AddShape("builtin:plane", material, {0, 0, 0}, {-90, 0, 0}, glm::vec3(2.2f));

    struct Case {
        int limit;
        int baseLevel;
        bool squaresShow;
    };
    const Case cases[] = {{0, 0, true}, {2, 2, true}, {3, 3, false}, {9, 6, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        game->app.textureMipLimit = c.limit;
        Frame();
        EXPECT_EQ(renderer->TextureBaseLevel(checker), c.baseLevel);
        int low = 255, high = 0;
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x) {
                low = std::min(low, At(x, y).r);
                high = std::max(high, At(x, y).r);
            }
        if (c.squaresShow) {
            EXPECT_GT(high - low, 100);
        } else {
            EXPECT_LT(high - low, 12);
        }
    }
}

// Scene textures' mip levels are made on the CPU for square power-of-two
// sizes; they must be the very bytes the driver's own glGenerateMipmap makes,
// or every mipmapped surface would look different. Noise has no structure a
// filter could get right by luck; a 1x1 and a non-square texture take the
// driver's way and still get their levels.
TEST_F(RenderGlTest, MipLevelsAreTheBytesTheDriverWouldMake) {
    Open(16, 16);
    GLuint frame = 0;
    glGenFramebuffers(1, &frame);
    auto readLevel = [&](GLuint texture, int level, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    };
    engine::GpuCache cache(game->world);
    struct Case {
        int width, height;
    };
    for (Case c : {Case{64, 64}, Case{2, 2}, Case{1, 1}, Case{32, 8}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<uint8_t> noise(static_cast<size_t>(c.width) * c.height * 4);
        uint32_t seed = 12345;
        for (uint8_t& v : noise) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<uint8_t>(seed >> 24);
        }
        GLuint driver = 0;
        glGenTextures(1, &driver);
        glBindTexture(GL_TEXTURE_2D, driver);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     noise.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        auto texture = engine::Texture::FromPixels(c.width, c.height, noise);
        const GLuint ours = cache.TextureFor(texture);
        int levels = 1;
        for (int side = std::max(c.width, c.height); side > 1; side /= 2)
            ++levels;
        ASSERT_EQ(cache.TextureLevelCount(texture), levels);
        for (int level = 0; level < levels; ++level) {
            const int w = std::max(1, c.width >> level), h = std::max(1, c.height >> level);
            EXPECT_EQ(readLevel(ours, level, w, h), readLevel(driver, level, w, h))
                << "level " << level;
        }
        glDeleteTextures(1, &driver);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frame);
    cache.Release();
}

TEST_F(RenderGlTest, MultisamplingSmoothsEdgesAndCanBeTurnedOff) {
    // An unlit white cube seen face on, turned 20 degrees on the sky: without
    // samples every pixel is one or the other; with them the pixels its edges
    // cross mix the two.
    Open(160, 120);
    CameraAndLight({0, 0, -3}, 60);
    auto white = std::make_shared<Material>();
    white->shader = "Unlit";
    white->SetColor(prop::kBaseColor, {1, 1, 1, 1});
    AddShape("builtin:cube", white, {0, 0, 0}, {0, 0, 20});
    auto mixed = [&] {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += !Near(At(x, y), kSky, 6) && !Near(At(x, y), {1, 1, 1, 1}, 6);
        return n;
    };
    struct Case {
        int asked;
        bool smooth;
    };
    // Changed under a running game, too: the frame buffer follows the setting.
    for (const Case& c : {Case{0, false}, Case{4, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE("msaaSamples " + std::to_string(c.asked));
        game->app.msaaSamples = c.asked;
        Frame();
        int covered = width * height - Count(kSky);
        ASSERT_GT(covered, 1000) << "the square is in view";
        if (c.smooth) {
            EXPECT_GE(renderer->FrameSamples(), 2);
            EXPECT_GT(mixed(), 60) << "its edges run some 190 pixels long";
        } else {
            EXPECT_EQ(renderer->FrameSamples(), 0);
            EXPECT_LT(mixed(), 5);
        }
    }
}

TEST_F(RenderGlTest, ALabelDrawsInItsRectangleWithItsColour) {
    Open(200, 100);
    engine::GameObject& hud = Add("Hud", {});
    hud.AddComponent<engine::Light>()->skyColor = kSky;
    auto* probe = hud.AddComponent<LabelProbe>();
    const glm::vec4 yellow{1, 1, 0, 1};
    probe->label = {{120, 60, 80, 40}, "HUH", {}};
    probe->label.style.fontSize = 24;
    probe->label.style.textColor = yellow;
    probe->label.style.alignment = engine::TextAnchor::MiddleCenter;
    game->Frame();  // Start runs before the first OnGUI
    Frame();
    ASSERT_EQ(engine::Gui::Labels().size(), 1u);
    // Ink: whatever is not sky. Glyph edges blend with the sky; their cores
    // are the label's colour.
    auto ink = [&](int x0, int y0, int x1, int y1) {
        return (x1 - x0) * (y1 - y0) - Count(kSky, x0, y0, x1, y1);
    };
    int inside = ink(120, 60, 200, 100);
    EXPECT_GT(inside, 60);
    EXPECT_EQ(ink(0, 0, 200, 100), inside) << "nothing drawn outside the rectangle";
    EXPECT_GT(Count(yellow, 120, 60, 200, 100), 30) << "glyph cores in the label's colour";
    // Centred both ways: the ink balances about the rectangle's middle.
    int left = ink(120, 60, 160, 100), right = ink(160, 60, 200, 100);
    int upper = ink(120, 60, 200, 80), lower = ink(120, 80, 200, 100);
    EXPECT_NEAR(left, right, inside / 5);
    EXPECT_NEAR(upper, lower, inside / 4);

    probe->SetEnabled(false);
    Frame();
    EXPECT_EQ(ink(0, 0, 200, 100), 0) << "labels last one frame";
}

// A screenshot that cannot be written whole says so, and a cut-off file does
// not stay behind in its place.
TEST_F(RenderGlTest, AScreenshotThatCannotBeWrittenWholeSaysSo) {
    Open(64, 48);
    CameraAndLight({0, 0, -3}, 60);
    AddShape("builtin:cube", Toon({0.8f, 0.3f, 0.2f, 1}), {0, 0, 0}, {30, 45, 0});
    Frame();

    const std::string good = dir.path() + "/frame.png";
    EXPECT_EQ(renderer->Screenshot(good), "");
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");

    // A full disk: the file opens, but writing into it fails. A limit on the
    // size of files this process writes stands in for it.
    const std::string cut = dir.path() + "/cut.png";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string full = renderer->Screenshot(cut);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(full.find("cannot write " + cut), std::string::npos) << full;
    EXPECT_FALSE(std::filesystem::exists(cut)) << "the cut-off file stays behind";

    struct Case {
        std::string file;
        const char* what;
    };
    const Case cases[] = {
        {dir.path() + "/no/such/folder/frame.png", "a folder that is not there"},
        {"/dev/full", "a device where every write fails"},
    };
    for (const Case& c : cases) {
        if (c.file == "/dev/full" && !std::filesystem::exists(c.file)) continue;
        std::string error = renderer->Screenshot(c.file);
        EXPECT_NE(error.find("cannot write " + c.file), std::string::npos)
            << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace engine_tests
