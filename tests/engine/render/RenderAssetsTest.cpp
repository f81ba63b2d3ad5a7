// The renderer's CPU side: material files, material instances, the built-in
// meshes and the mesh names scene files use. No GL needed.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/model/Material.h"
#include "engine/model/MeshCodec.h"
#include "engine/render/Renderers.h"
#include "tests/support/TestEngine.h"

namespace engine_tests {
namespace {

using engine::Material;
using engine::Mesh;
using testing_support::TempDir;

/// An engine whose asset folder is a fresh temporary directory.
struct AssetFolder {
    TempDir dir;
    // Declared after dir, so it is destroyed first: the engine is gone before the temporary folder
    // it reads from and keeps its data under.
    std::unique_ptr<engine::Engine> game;

    AssetFolder() {
        engine::Log::SetEcho(false);
        engine::EngineOptions options;
        options.assetsPath = dir.path();
        options.dataPath = dir.path() + "/data";
        options.logToFile = false;
        game = std::make_unique<engine::Engine>(options);
        // An output file stream does not create missing folders, so without these two the test
        // files would not be written.
        std::filesystem::create_directories(dir.path() + "/materials");
        std::filesystem::create_directories(dir.path() + "/textures");
    }
    // The path is relative to the asset folder. The stream is a temporary, closed at the end of
    // the statement, so the text is on disk before a test loads it. A failed write is not reported
    // here; it shows up as a load error.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir.path() + "/" + path) << text;
    }
};

TEST(RenderMaterialTest, AFileGivesShaderColoursFloatsAndTextures) {
    AssetFolder assets;
    // Four RGBA pixels, row by row: red, green, then blue and a half-transparent grey. All four
    // differ, so a mix-up in their order can be seen.
    const unsigned char pixels[2 * 2 * 4] = {255, 0, 0,   255, 0, 255, 0, 255,
                                             0,   0, 255, 255, 9, 9,   9, 128};
    // The last argument is the length of a row in bytes: 2 pixels of 4 bytes make 8.
    ASSERT_TRUE(
        stbi_write_png((assets.dir.path() + "/textures/t.png").c_str(), 2, 2, 4, pixels, 8));
    // The texture's path starts at the asset folder, not at the folder of the material that names
    // it.
    assets.Write("materials/skin.json", R"({"shader": "Toon",
        "colors": {"_BaseColor": [0.5, 0.25, 1, 1], "_OutlineColor": [0, 0, 0, 1]},
        "floats": {"_OutlineWidth": 0.02}, "textures": {"_MainTex": "textures/t.png"}})");
    std::shared_ptr<Material> m;
    std::string error = Material::LoadAsset("materials/skin.json", m);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->assetPath, "materials/skin.json");
    EXPECT_EQ(m->shader, "Toon");
    EXPECT_EQ(m->GetColor("_BaseColor"), glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 0.02f);
    // A name the file does not set gives back the caller's fallback; 7 lies outside the usual 0 to
    // 1, so it cannot pass for a stored colour.
    EXPECT_EQ(m->GetColor("_Missing", glm::vec4(7)), glm::vec4(7));
    auto t = m->GetTexture("_MainTex");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 2);
    // Skipping 12 bytes, three pixels of four, leaves the last pixel. Had the rows been flipped it
    // would be the green one, and had colour been multiplied by alpha the 9s would be smaller.
    EXPECT_EQ(std::vector<uint8_t>(t->rgba.begin() + 12, t->rgba.end()),
              (std::vector<uint8_t>{9, 9, 9, 128}));
    // Loaded once per engine: the same asset comes back.
    std::shared_ptr<Material> again;
    EXPECT_EQ(Material::LoadAsset("materials/skin.json", again), "");
    EXPECT_EQ(again, m);
}

TEST(RenderMaterialTest, ABadFileIsRefusedNamingTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each problem is a piece of text the error must contain. The first file is cut off in the
    // middle of its object, the third gives a colour two numbers where the good file gives four,
    // and the last shows that a misspelt field is an error and not skipped.
    const Case cases[] = {
        {R"({"shader": "Toon", )", "bad JSON"},
        {R"({"shader": "Shiny"})", "unknown shader 'Shiny'"},
        {R"({"colors": {"_BaseColor": [1, 0]}})", "colour '_BaseColor'"},
        {R"({"floats": {"_OutlineWidth": "wide"}})", "float '_OutlineWidth'"},
        {R"({"textures": {"_MainTex": "textures/none.png"}})", "textures/none.png"},
        {R"({"colour": {}})", "unknown field 'colour'"},
    };
    AssetFolder assets;
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own file name, bad0.json, bad1.json and so on, so a result kept for
        // one path cannot answer for another.
        std::string path = "materials/bad" + std::to_string(n++) + ".json";
        assets.Write(path, c.text);
        std::shared_ptr<Material> m;
        std::string error = Material::LoadAsset(path, m);
        EXPECT_FALSE(m) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The whole message must fit on one line, even when it passes on a JSON parser's
        // complaint.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::shared_ptr<Material> m;
    std::string error = Material::LoadAsset("materials/absent.json", m);
    EXPECT_FALSE(m);
    EXPECT_NE(error.find("materials/absent.json"), std::string::npos) << error;
}

TEST(RenderMaterialTest, InstancesAreMadeOnceAndLeaveTheSharedAssetAlone) {
    auto shared = std::make_shared<Material>();
    shared->assetPath = "materials/shared.json";
    shared->SetColor(engine::MaterialProperty::kOutlineColor, {0, 0, 0, 1});
    engine::GameObject a("A"), b("B");
    auto* ra = a.AddComponent<engine::MeshRenderer>();
    auto* rb = b.AddComponent<engine::MeshRenderer>();
    ra->sharedMaterials = {shared};
    rb->sharedMaterials = {shared};
    // Until materials() is called, drawing uses the shared asset itself.
    EXPECT_EQ(ra->drawMaterials()[0], shared);

    auto& first = ra->materials();
    ASSERT_EQ(first.size(), 1u);
    // Holds its own pointer to the instance, so the later comparisons do not depend on the
    // renderer's list staying as it is.
    auto instance = first[0];
    EXPECT_NE(instance, shared);
    // The copy drops the path, as it no longer stands for what the file says.
    EXPECT_TRUE(instance->assetPath.empty());
    instance->SetColor(engine::MaterialProperty::kOutlineColor, {1, 1, 0, 1});

    EXPECT_EQ(ra->materials()[0], instance) << "a second call copies again";
    EXPECT_EQ(ra->drawMaterials()[0], instance);
    EXPECT_EQ(shared->GetColor(engine::MaterialProperty::kOutlineColor), glm::vec4(0, 0, 0, 1));
    // The other renderer never asked for instances, so it still draws the shared asset.
    EXPECT_EQ(rb->drawMaterials()[0], shared);
    EXPECT_EQ(ra->sharedMaterials[0], shared);
}

TEST(RenderMeshTest, BuiltInShapesHaveOutwardNormalsFrontFacesAndBounds) {
    // Every built-in shape is centred on the origin and unit sized; each
    // triangle's winding must agree with its vertices' normals, which point
    // away from the centre.
    for (const char* name :
         {"builtin:cube", "builtin:plane", "builtin:sphere", "builtin:cylinder"}) {
        SCOPED_TRACE(name);
        AssetFolder assets;
        auto mesh = engine::BuiltinMesh(name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(engine::BuiltinMesh(name), mesh) << "one shared copy per engine";
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        ASSERT_EQ(mesh->subMeshes.size(), 1u);
        EXPECT_EQ(mesh->subMeshes[0].indexCount, mesh->indices.size());
        // Only x and z are checked, because the plane is flat in y and has no half unit of height
        // there.
        for (int axis : {0, 2}) {
            EXPECT_NEAR(mesh->boundsMin[axis], -0.5f, 1e-4f);
            EXPECT_NEAR(mesh->boundsMax[axis], 0.5f, 1e-4f);
        }
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f);
            // The plane's vertices lie level with its centre, at right angles to the normal, so
            // the dot product would be 0 and not above it.
            if (std::string(name) != "builtin:plane") {
                EXPECT_GT(glm::dot(mesh->normals[i], mesh->positions[i]), 0.0f) << i;
            }
        }
        // A recomputed normal (from the winding) agrees with the given one.
        Mesh copy = *mesh;
        // Done on a copy, since the mesh itself is the one every caller in this engine shares.
        copy.RecalculateNormals();
        // A vertex in no triangle has no winding to take a normal from, so it is left out of the
        // comparison.
        std::vector<bool> used(mesh->positions.size());
        for (uint32_t i : mesh->indices)
            used.at(i) = true;
        // Only the side is compared, not the exact angle: on a rounded shape the two normals may
        // differ a little, but a triangle wound the wrong way turns the result past 90 degrees.
        int disagreeing = 0;
        for (size_t i = 0; i < copy.normals.size(); ++i)
            if (used[i] && glm::dot(copy.normals[i], mesh->normals[i]) <= 0.0f) ++disagreeing;
        EXPECT_EQ(disagreeing, 0);
        // Writing gives back the name the mesh was asked for by, so a scene file can be saved and
        // read again.
        auto written = engine::Codec<std::shared_ptr<Mesh>>::Write(mesh);
        EXPECT_EQ(written, name);
    }
}

TEST(RenderMeshTest, SceneFilesNameOnlyTheBuiltInMeshes) {
    AssetFolder assets;
    std::shared_ptr<Mesh> mesh;
    engine::ReadContext ctx;
    using MeshCodec = engine::Codec<std::shared_ptr<Mesh>>;
    EXPECT_EQ(MeshCodec::Read("builtin:sphere", mesh, ctx), "");
    EXPECT_EQ(mesh, engine::BuiltinMesh("builtin:sphere"));
    std::string error = MeshCodec::Read("builtin:teapot", mesh, ctx);
    EXPECT_NE(error.find("unknown mesh 'builtin:teapot'"), std::string::npos) << error;
    EXPECT_EQ(mesh, engine::BuiltinMesh("builtin:sphere")) << "a bad name leaves the value";
    // Null is a valid value meaning no mesh: it reads without error and clears the sphere still
    // held from before, unlike the bad name.
    EXPECT_EQ(MeshCodec::Read(nullptr, mesh, ctx), "");
    EXPECT_FALSE(mesh);
}

}  // namespace
}  // namespace engine_tests
