// Loading .glb models: the node tree in parent-first order and mirrored into
// our axes, meshes with their sub-meshes and attributes, toon materials with
// embedded textures, skins, clips; broken files are refused with one line and
// a placeholder box stands in; ModelInstance builds a live object tree. What a
// hostile file is refused for: GltfValidationTest.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/model/AnimationClip.h"
#include "engine/render/Renderers.h"
#include "tests/support/TestGlb.h"

namespace engine_tests {
namespace {

using engine::Model;

// Components are checked one at a time against an absolute tolerance, so a failure names the
// component that differs. The tolerance does not scale with the size of the values.
void ExpectNear(const glm::vec4& a, const glm::vec4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}
// Both vectors get w = 0, so component 3 matches by construction and only x, y and z can fail.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    ExpectNear(glm::vec4(a, 0.0f), glm::vec4(b, 0.0f), tolerance);
}

/// glTF's axes to ours: x flips.
glm::vec3 Mirrored(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}

// The turn is in the file's axes, not ours. What it gives for a direction must go through Mirrored
// before it is compared with an imported rotation.
glm::quat GltfYaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Gives the first node of that name, or -1 when there is none. Several tests index nodes with the
// result directly, which needs the name to exist, since -1 is no valid index.
int NodeIndex(const Model& m, const std::string& name) {
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into clip.channels, so it holds only while the clip lives and its channel list
// is unchanged. It is null when no channel moves that property of that node.
const engine::AnimationClip::Channel* FindChannel(const engine::AnimationClip& clip,
                                                  const std::string& node,
                                                  engine::AnimationClip::Channel::Path path) {
    for (auto& c : clip.channels)
        if (c.node == node && c.path == path) return &c;
    return nullptr;
}

class GltfImportTest : public CastTest {
  protected:
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded here and the pointer comes back null. That is why each test asserts the model
    // before using it.
    std::shared_ptr<Model> Load() {
        std::shared_ptr<Model> model;
        EXPECT_EQ(Model::LoadAsset("models/cast.glb", model), "");
        return model;
    }
};

TEST_F(GltfImportTest, NodesComeParentsFirstAndMirroredIntoOurAxes) {
    auto model = Load();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nodes.size(), 4u);
    // Each pair is a node and the parent it must have; a null parent marks a root, whose index is
    // -1.
    const std::pair<const char*, const char*> parents[] = {
        {"Root", nullptr}, {"Hips", "Root"}, {"Head", "Hips"}, {"Body", "Root"}};
    for (auto [name, parent] : parents) {
        SCOPED_TRACE(name);
        int i = NodeIndex(*model, name);
        ASSERT_GE(i, 0);
        int p = model->nodes[i].parent;
        if (!parent) {
            EXPECT_EQ(p, -1);
        } else {
            ASSERT_GE(p, 0);
            // The parent's index is below its child's, so one forward pass over the nodes meets
            // each parent before its children.
            EXPECT_LT(p, i);
            EXPECT_EQ(model->nodes[p].name, parent);
        }
    }
    const Model::Node& hips = model->nodes[NodeIndex(*model, "Hips")];
    const auto& t = TestCast::kHipsTranslation;
    ExpectNear(hips.translation, Mirrored({t[0], t[1], t[2]}));
    // Mirroring commutes with the rotation: whatever the file's rotation does
    // to a direction, ours does to that direction's mirror image.
    const auto& axis = TestCast::kHipsAxis;
    // angleAxis expects a unit axis, hence the normalize. The result is the rotation as the file
    // means it, before any mirroring.
    glm::quat file = glm::angleAxis(glm::radians(TestCast::kHipsDegrees),
                                    glm::normalize(glm::vec3(axis[0], axis[1], axis[2])));
    // With M the x flip and R the file's rotation, ours is M R M. Applied to M v this gives M R v,
    // because M M is the identity. Three independent directions settle a rotation fully, and no
    // quaternion signs need comparing.
    for (glm::vec3 v : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)})
        ExpectNear(hips.rotation * Mirrored(v), Mirrored(file * v));
    const Model::Node& body = model->nodes[NodeIndex(*model, "Body")];
    EXPECT_EQ(body.mesh, 0);
    EXPECT_EQ(body.skin, 0);
}

TEST_F(GltfImportTest, MeshesKeepTheirPrimitivesAttributesAndFrontFaces) {
    auto model = Load();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), 1u);
    const engine::Mesh& mesh = *model->meshes[0];
    // Both primitives end up in one mesh with one index buffer: the first sub-mesh draws indices 0
    // to 2, the second 3 to 5.
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    EXPECT_EQ(mesh.subMeshes[0].firstIndex, 0u);
    EXPECT_EQ(mesh.subMeshes[0].indexCount, 3u);
    EXPECT_EQ(mesh.subMeshes[1].firstIndex, 3u);
    EXPECT_EQ(mesh.subMeshes[1].indexCount, 3u);
    ASSERT_EQ(mesh.positions.size(), 6u);
    ASSERT_EQ(mesh.indices.size(), 6u);
    // The attribute arrays run parallel to positions, so each needs an entry for all six vertices.
    // When one primitive lacks an attribute that the other has, its vertices still need a filler
    // value or the later entries would shift.
    for (size_t attribute : {mesh.normals.size(), mesh.uvs.size(), mesh.colors.size(),
                             mesh.joints.size(), mesh.weights.size()})
        EXPECT_EQ(attribute, 6u);

    // The file's (1, 0, 0) becomes (-1, 0, 0).
    ExpectNear(mesh.positions[1], Mirrored({1, 0, 0}));
    ExpectNear(mesh.positions[5], Mirrored({1, 0, 2}));
    // The bounds must be taken after mirroring: the least x is the -1 of positions 1 and 5, while
    // the greatest z, 2, comes from position 5 and is untouched by the flip.
    EXPECT_FLOAT_EQ(mesh.boundsMin.x, -1.0f);
    EXPECT_FLOAT_EQ(mesh.boundsMax.z, 2.0f);
    // The file's triangle faces glTF's +z, the model's front: it must face
    // our +z and be front-facing for our renderer (outward = -cross).
    glm::vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
              c = mesh.positions[mesh.indices[2]];
    // Flipping one axis reverses the sign of a cross product. Take a file triangle (0,0,0),
    // (1,0,0), (0,1,0), whose cross product is +z: mirrored, its second corner is (-1,0,0) and the
    // cross product is -z, so the negated one is +z again. Swapping two indices on import would
    // turn the face away.
    glm::vec3 outward = -glm::cross(b - a, c - a);
    EXPECT_GT(outward.z, 0.0f);
    // The stored normal must lie on the same side as the face, or shading and facing would
    // disagree.
    EXPECT_GT(glm::dot(outward, mesh.normals[mesh.indices[0]]), 0.0f);

    // Integer texture coordinates and colours are normalized; joints of either width.
    ExpectNear(glm::vec4(mesh.uvs[3], mesh.uvs[4]), glm::vec4(0, 1, 1, 0));
    ExpectNear(mesh.colors[5], glm::vec4(0, 0, 1, 0.2f), 1e-3f);
    ExpectNear(mesh.colors[0], glm::vec4(1.0f));  // a primitive without colours is white
    // These numbers are places in the skin's joint list, not node indices: 0 is Hips and 1 is
    // Head. Vertices 0 and 5 come from different primitives, and both must end up as the same four
    // unsigned integers.
    EXPECT_EQ(mesh.joints[0], glm::uvec4(0, 1, 0, 0));
    EXPECT_EQ(mesh.joints[5], glm::uvec4(0, 1, 0, 0));
    EXPECT_EQ(mesh.joints[3], glm::uvec4(1, 0, 0, 0));
    // The weights pair up with the joints by position, so vertex 0 follows Hips by 0.75 and Head
    // by 0.25, which add up to 1.
    ExpectNear(mesh.weights[0], glm::vec4(0.75f, 0.25f, 0, 0));
}

TEST_F(GltfImportTest, MaterialsAreToonWithOutlineAndTheEmbeddedTexture) {
    auto model = Load();
    ASSERT_TRUE(model);
    // The outer index is the mesh and the inner one the sub-mesh, so the two lists must stay in
    // step with meshes and subMeshes.
    ASSERT_EQ(model->meshMaterials.size(), 1u);
    ASSERT_EQ(model->meshMaterials[0].size(), 2u);
    const engine::Material& skin = *model->meshMaterials[0][0];
    const engine::Material& cloth = *model->meshMaterials[0][1];
    EXPECT_EQ(skin.name, "Skin");
    EXPECT_EQ(cloth.name, "Cloth");
    for (const engine::Material* m : {&skin, &cloth}) {
        EXPECT_EQ(m->shader, "Toon");
        // The fallback of -1 is no value the test expects, so a property that was never set fails
        // the check instead of passing by luck.
        ExpectNear(m->GetColor("_OutlineColor", glm::vec4(-1)), glm::vec4(0, 0, 0, 1));
        EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth", -1.0f), 0.02f);
    }
    const auto& c = TestCast::kSkinColor;
    ExpectNear(skin.GetColor("_BaseColor", glm::vec4(-1)), glm::vec4(c[0], c[1], c[2], c[3]));
    ExpectNear(cloth.GetColor("_BaseColor", glm::vec4(-1)), glm::vec4(0.1f, 0.2f, 0.9f, 1));
    // Only the first material has a texture; the second must not inherit it.
    EXPECT_FALSE(cloth.GetTexture("_MainTex"));
    auto texture = skin.GetTexture("_MainTex");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 1);
    // The pixels are compared byte for byte, so even a small colour conversion while decoding
    // would fail.
    EXPECT_EQ(texture->rgba,
              std::vector<uint8_t>(std::begin(TestCast::kTexture), std::end(TestCast::kTexture)));
}

TEST_F(GltfImportTest, SkinsNameTheirJointsAndMirroredInverseBindMatrices) {
    auto model = Load();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->skins.size(), 1u);
    const Model::Skin& skin = model->skins[0];
    // Joints are indices into the model's own parent-first node list, which may number nodes
    // differently from the file. They are therefore looked up by name, and their order matters
    // because vertex joints and inverse bind matrices refer to it.
    EXPECT_EQ(skin.joints,
              (std::vector<int>{NodeIndex(*model, "Hips"), NodeIndex(*model, "Head")}));
    ASSERT_EQ(skin.inverseBindMatrices.size(), 2u);
    // The file's first matrix moves by -hips; mirrored, the x part changes sign.
    const auto& h = TestCast::kHipsTranslation;
    // glm stores matrices by column, so [3] is the translation. The file's (-x, -y, -z) becomes
    // (x, -y, -z).
    ExpectNear(skin.inverseBindMatrices[0][3], glm::vec4(h[0], -h[1], -h[2], 1));
    // The flip is applied on both sides of the matrix, so the x axis is negated twice and stays
    // (1, 0, 0). Mirroring on one side only would leave -1 here and turn the skinned mesh inside
    // out.
    ExpectNear(skin.inverseBindMatrices[0][0], glm::vec4(1, 0, 0, 0));
    // The second matrix belongs to Head. Its x part again changes sign, while y and z keep the
    // file's values.
    ExpectNear(skin.inverseBindMatrices[1][3], glm::vec4(h[0], -1.5f, -0.55f, 1));
}

TEST_F(GltfImportTest, ClipsHaveTheirLengthsAndSampleTheirKeysInOurAxes) {
    auto model = Load();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->clips.size(), 3u);
    const std::pair<const char*, float> lengths[] = {{"Idle", TestCast::kIdleLength},
                                                     {"Interact", TestCast::kInteractLength},
                                                     {"Wave", TestCast::kWaveLength}};
    // The order counts as well as the contents, since the checks below take Interact as clip 1 and
    // Wave as clip 2.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(model->clips[i]->name, lengths[i].first);
        EXPECT_FLOAT_EQ(model->clips[i]->length, lengths[i].second);
        // The path is the model's path, a # and the clip's name, the same form that
        // AnimationClip::LoadAsset takes below.
        EXPECT_EQ(model->clips[i]->assetPath, std::string("models/cast.glb#") + lengths[i].first);
    }
    using Path = engine::AnimationClip::Channel::Path;
    const engine::AnimationClip& interact = *model->clips[1];
    const engine::AnimationClip& wave = *model->clips[2];
    auto* steps = FindChannel(interact, "Head", Path::Translation);
    auto* turn = FindChannel(wave, "Hips", Path::Rotation);
    auto* grow = FindChannel(wave, "Head", Path::Scale);
    // The channels are dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(steps && turn && grow);
    EXPECT_TRUE(steps->step);
    EXPECT_FALSE(turn->step);

    struct Case {
        const engine::AnimationClip::Channel* channel;
        float time;
        glm::vec3 expected;
    };
    // Translations are mirrored like positions, while a scale keeps its signs because the two
    // flips cancel. At 0.25 the stepped channel still gives its first value, and at 0.75 its
    // second, with no blend between them. A time before the first key gives the first key's value.
    const Case cases[] = {{steps, 0.25f, Mirrored({1, 0, 0})},  // steps hold until the next key
                          {steps, 0.75f, Mirrored({2, 0, 0})},
                          {steps, 5.0f, Mirrored({3, 0, 0})},  // after the last key
                          {grow, 0.75f, glm::vec3(1.5f)},
                          {grow, -1.0f, glm::vec3(1.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectNear(glm::vec3(c.channel->Sample(c.time)), c.expected);
    }
    // Half-way through a quarter turn: an eighth of a turn, mirrored.
    glm::vec4 q = turn->Sample(0.5f);
    // Sample returns a rotation as x, y, z, w, but this glm constructor takes w first.
    glm::quat half(q.w, q.x, q.y, q.z);
    glm::vec3 forward(0, 0, 1);
    // Turned directions are compared rather than quaternions, since q and -q are the same
    // rotation. In the file's axes +z turned by 45 degrees is about (0.707, 0, 0.707), so ours
    // must be about (-0.707, 0, 0.707).
    ExpectNear(half * Mirrored(forward), Mirrored(GltfYaw(45.0f) * forward));

    std::shared_ptr<engine::AnimationClip> clip;
    EXPECT_EQ(engine::AnimationClip::LoadAsset("models/cast.glb#Wave", clip), "");
    // The pointers must be equal, not just the contents: loading a clip by its path gives the one
    // the model already holds.
    EXPECT_EQ(clip, model->clips[2]);
    // The pointer still holds Wave at this point, so a failed load has to clear it rather than
    // leave the earlier clip in place.
    std::string error = engine::AnimationClip::LoadAsset("models/cast.glb#Nope", clip);
    EXPECT_FALSE(clip);
    EXPECT_NE(error.find("models/cast.glb#Nope"), std::string::npos) << error;
}

TEST_F(GltfImportTest, ModelInstanceBuildsTheLiveNodeTreeWithRenderers) {
    auto model = Load();
    ASSERT_TRUE(model);
    engine::GameObject* actor = Spawn("Actor", "models/cast.glb");
    // The file's only root node becomes a child of the spawned object; the actor itself stands for
    // no node.
    ASSERT_EQ(actor->children().size(), 1u);
    engine::GameObject& root = *actor->children()[0];
    EXPECT_EQ(root.name, "Root");
    engine::GameObject* hips = Descendant(root, "Hips");
    engine::GameObject* head = Descendant(root, "Head");
    engine::GameObject* body = Descendant(root, "Body");
    ASSERT_TRUE(hips && head && body);
    EXPECT_EQ(head->parent(), hips);
    EXPECT_EQ(body->parent(), &root);
    // The node's translation was mirrored on import, so the live object takes it as it is. A
    // second flip would undo the first.
    ExpectNear(hips->transform().localPosition,
               model->nodes[NodeIndex(*model, "Hips")].translation);

    auto* skinned = body->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    // Mesh and materials are the very objects of the loaded model, shared between instances and
    // not copied. This also needs Spawn and Load to end up with the same model for the same path.
    EXPECT_EQ(skinned->sharedMesh, model->meshes[0]);
    EXPECT_EQ(skinned->sharedMaterials, model->meshMaterials[0]);
    ASSERT_EQ(skinned->bones.size(), 2u);
    // Bones are the transforms of this instance's own objects, in the skin's joint order. Bone i
    // is paired with inverse bind matrix i, so a change of order in either list would deform the
    // mesh.
    EXPECT_EQ(skinned->bones[0].Get(), &hips->transform());
    EXPECT_EQ(skinned->bones[1].Get(), &head->transform());
    EXPECT_EQ(skinned->inverseBindMatrices, model->skins[0].inverseBindMatrices);
    EXPECT_TRUE(skinned->castOutline);
    // A slab's seams would show its outline, so an instance can turn it off.
    engine::GameObject* slab = Spawn("Slab", "models/cast.glb", nullptr, false);
    EXPECT_FALSE(slab->GetComponentInChildren<engine::SkinnedMeshRenderer>()->castOutline);

    te->Frames(1);
    EXPECT_TRUE(engine::Lifecycle::Runnable(*skinned));  // awoken, enabled and started
    // Neither building nor starting the two instances may log anything.
    EXPECT_EQ(te->Log(), std::vector<std::string>{});
}

TEST_F(GltfImportTest, BrokenFilesAreRefusedWithOneLineAndAPlaceholderBox) {
    // The first 60 percent of a good file keeps a proper header, but the lengths it states no
    // longer match the bytes that follow.
    std::vector<uint8_t> good = TestCastGlb();
    WriteFile(AssetFile("models/truncated.glb"),
              std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 6 / 10));
    WriteText("models/text.glb", "this is not a model at all");
    // A folder opens as a stream and throws when read.
    std::filesystem::create_directories(AssetFile("models/folder.glb"));
    for (const char* path :
         {"models/missing.glb", "models/truncated.glb", "models/text.glb", "models/folder.glb"}) {
        SCOPED_TRACE(path);
        std::shared_ptr<Model> model;
        std::string error = Model::LoadAsset(path, model);
        EXPECT_FALSE(model);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // error begins with the path.
        EXPECT_EQ(error.rfind(std::string(path) + ": ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Taking the log empties it, so the lines read after Spawn are Spawn's own.
        te->Log();

        engine::GameObject* actor = Spawn("Broken", path);
        auto lines = te->Log();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        engine::GameObject* box = Descendant(*actor, "Placeholder");
        ASSERT_TRUE(box);
        auto* renderer = box->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        EXPECT_FALSE(renderer->mesh->positions.empty());
        ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
        // Magenta.
        ExpectNear(renderer->sharedMaterials[0]->GetColor("_BaseColor"), glm::vec4(1, 0, 1, 1));
    }
    te->Frames(2);  // the game goes on
    // The fault is reported once, when the object is spawned, and not again on later frames.
    EXPECT_EQ(te->Log(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine_tests
