/*
 * Draws the 3D scene in two stages: it gathers draw items from the active objects, then submits
 * them to GL with as few state changes as the order allows. Draw clears the target, sets the
 * camera and light values, and has Gather turn each enabled mesh renderer into one Placed and a
 * contiguous run of Items. Renderers are then sorted as wholes and Submit walks the result. The
 * lists refer to each other by index and are emptied and refilled for each frame that has a
 * camera, so Gather has to finish before the sort, and the sort before Submit.
 */
#include "engine/render/gl/ScenePass.h"

#include <algorithm>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Renderers.h"
#include "engine/render/SceneQuery.h"
#include "engine/render/gl/GpuCache.h"

namespace engine {
namespace {

constexpr glm::vec4 kDefaultSky{0.45f, 0.62f, 0.85f, 1.0f};
constexpr float kDefaultOutlineWidth = 0.02f;
constexpr float kDefaultShadeSteps = 2.0f;

/// Renderers sort by program in this order: toon, unlit, outline, each static
/// before skinned. It is fixed here rather than taken from the GL names,
/// which follow the order the programs happened to be first drawn with.
int ProgramRank(ShaderKind kind, bool skinned) {
    // Doubling leaves room for the skinned variant beside its static one: a kind of value 1 ranks
    // 2 static and 3 skinned.
    return static_cast<int>(kind) * 2 + (skinned ? 1 : 0);
}

}  // namespace

// Clears the bound framebuffer even when there is no camera, so such a frame shows the plain sky.
// Width and height must be above zero, since the aspect ratio divides by height; RenderSystem
// clamps both to at least 1.
void ScenePass::Draw(int width, int height) {
    frameCounts = {};
    // Filled again only after Submit returns, so a frame without a camera, or one stopped by an
    // exception, leaves zeros here rather than the previous frame's numbers.
    lastCounts = {};
    Light* light = Light::main();
    glm::vec4 sky = light ? light->skyColor : kDefaultSky;
    // glClear obeys the scissor box and the depth mask, so state left by another pass could
    // otherwise leave part of the colour or depth uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = Camera::main();
    if (!camera) return;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const Frustum frustum(viewProjection);

    // These values stand when there is no main light: no direct light and full white ambient. The
    // downward direction also serves a light whose forward vector has zero length, which normalize
    // would turn into NaN.
    lightDirection = glm::vec3(0.0f, -1.0f, 0.0f);
    lightColor = glm::vec3(0.0f);
    ambient = glm::vec3(1.0f);
    if (light) {
        glm::vec3 f = light->transform().forward();
        lightDirection = glm::length(f) > 0 ? glm::normalize(f) : lightDirection;
        lightColor = glm::vec3(light->color) * light->intensity;
        ambient = glm::vec3(light->ambientColor);
    }

    placedRenderers.clear();
    joints.clear();
    items.clear();
    order.clear();
    programsReady.clear();
    render_detail::VisitActiveObjects([&](GameObject& o) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && mr->mesh)
                Gather(*mr, mr->mesh, false, frustum);
            else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(c.get()); sr && sr->sharedMesh)
                Gather(*sr, sr->sharedMesh, true, frustum);
        }
        return false;
    });

    // Everything here is opaque and depth-tested, so the order decides only
    // pixels where two surfaces lie at exactly the same depth. An outline
    // does lie on a neighbouring part's faces along some seams of a model,
    // and drawing all rims after all bodies changed a few such pixels; so
    // each renderer keeps its own draws in order (each body, then its rim)
    // and the renderers are sorted as wholes by their first draw's state,
    // the scene's order kept where that is the same.
    order.resize(placedRenderers.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Reading firstItem is valid because Gather adds a renderer only when it has at least one
    // item. A renderer whose body is out of view starts with its rim and so sorts under the
    // outline rank. Meshes and materials compare by address, which groups equal ones but gives no
    // fixed order between runs.
    auto key = [&](uint32_t r) {
        const Item& first = items[placedRenderers[r].firstItem];
        return std::make_tuple(first.programRank, first.texture, first.mesh, first.material);
    };
    // Stable, so renderers with equal keys stay in the order they were gathered.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return key(a) < key(b); });

    glEnable(GL_DEPTH_TEST);
    // With LEQUAL the later of two surfaces at equal depth wins, which is why the order within a
    // renderer matters.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    // Attributes a mesh lacks read these constants.
    glVertexAttrib2f(kSlotUv, 0.0f, 0.0f);
    glVertexAttrib4f(kSlotColor, 1.0f, 1.0f, 1.0f, 1.0f);
    glCullFace(GL_BACK);
    Submit();
    // Submit may end on a rim with front-face culling set. The vertex array is unbound next so
    // that a later index buffer binding cannot change the last mesh's array.
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    lastCounts = frameCounts;
}

// Uploads the mesh if needed, places it, tests it against the frustum and appends a body and a rim
// item for each sub-mesh that can show. The mesh is fetched before culling because its bounds come
// from the GPU copy; the main texture is fetched only when the body shows. A renderer that yields
// no item leaves no Placed behind.
void ScenePass::Gather(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, bool skinned,
                       const Frustum& frustum) {
    const GpuMesh* gm = cache.MeshFor(mesh);
    if (!gm) return;
    ++frameCounts.renderers;
    Placed placed;
    skinned = skinned && gm->skinned;
    if (skinned) {
        // The pose grows to the joints the mesh uses and is cut at kMaxJoints: 20 matrices for a
        // mesh using 24 joints gain four copies of the object's own matrix, while 30 stay 30.
        std::vector<glm::mat4> pose = static_cast<SkinnedMeshRenderer&>(renderer).JointMatrices();
        // Joints the renderer lacks hold still at its object, so no vertex
        // reads past the uniform array.
        pose.resize(std::min<size_t>(std::max<size_t>(pose.size(), gm->jointCount), kMaxJoints),
                    renderer.transform().localToWorldMatrix());
        // With no matrices at all, the mesh is drawn by the static program with the object's
        // matrix.
        if (pose.empty()) {
            skinned = false;
        } else {
            // An offset, not a pointer: later renderers append to joints and may move its storage.
            placed.firstJoint = joints.size();
            placed.jointCount = pose.size();
            joints.insert(joints.end(), pose.begin(), pose.end());
        }
    }
    if (!skinned) placed.model = renderer.transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // multiplies a normal's x by 0.5.
    placed.normalMatrix = glm::inverseTranspose(glm::mat3(placed.model));

    // The box the vertex shader can put the mesh in this frame.
    Bounds box;
    bool bounded = true;
    if (skinned) {
        bounded = !gm->unbounded;
        box.Add(gm->unweightedBounds);  // drawn with the identity model matrix
        for (size_t j = 0; j < gm->jointBounds.size() && j < placed.jointCount; ++j)
            box.Add(gm->jointBounds[j].Transformed(joints[placed.firstJoint + j]));
    } else {
        box = gm->bounds.Transformed(placed.model);
    }

    const auto& materials = renderer.drawMaterials();
    // Static because items keep its address until Submit has run.
    static const Material fallback;
    // A mesh without sub-meshes is drawn whole.
    const Mesh::SubMesh whole{0, gm->indexCount};
    const Mesh::SubMesh* subMeshes = mesh->subMeshes.empty() ? &whole : mesh->subMeshes.data();
    const size_t subMeshCount = mesh->subMeshes.empty() ? 1 : mesh->subMeshes.size();
    const auto placedIndex = static_cast<uint32_t>(placedRenderers.size());
    const size_t firstItem = items.size();
    bool bodyShows = !bounded || frustum.Intersects(box);
    bool drawn = false;
    for (size_t s = 0; s < subMeshCount; ++s) {
        const Mesh::SubMesh& sub = subMeshes[s];
        // Skips a range that runs past the uploaded indices: first 30, count 12 against 36
        // uploaded ends at 42. Skipping does not renumber s, so later sub-meshes keep their own
        // materials.
        if (sub.indexCount == 0 || sub.firstIndex + sub.indexCount > gm->indexCount) continue;
        const Material* material = &fallback;
        // The last material serves the sub-meshes beyond the list: with two materials, sub-mesh 2
        // takes index 1. A null entry gives the fallback.
        if (!materials.empty() && materials[std::min(s, materials.size() - 1)])
            material = materials[std::min(s, materials.size() - 1)].get();
        bool toon = material->shader != "Unlit";
        Item item;
        item.mesh = gm;
        item.material = material;
        item.firstIndex = sub.firstIndex;
        item.indexCount = sub.indexCount;
        item.placed = placedIndex;
        if (bodyShows) {
            const ShaderKind kind = toon ? ShaderKind::Toon : ShaderKind::Unlit;
            item.program = &programs.Get(kind, skinned);
            item.programRank = ProgramRank(kind, skinned);
            item.texture = cache.TextureFor(material->GetTexture(MaterialProperty::kMainTexture));
            if (item.program->id) {
                items.push_back(item);
                drawn = true;
            }
        }
        float width = material->GetFloat(MaterialProperty::kOutlineWidth, kDefaultOutlineWidth);
        // Written as a negation so that a NaN width is rejected too.
        if (!toon || !renderer.castOutline || !(width > 0.0f)) continue;
        // The rim reaches `width` past the mesh, so it can show when the body does not.
        Bounds rim = box;
        rim.Inflate(width);
        if (bounded && !frustum.Intersects(rim)) continue;
        item.program = &programs.Get(ShaderKind::Outline, skinned);
        if (!item.program->id) continue;
        item.programRank = ProgramRank(ShaderKind::Outline, skinned);
        item.texture = 0;
        item.outlineWidth = width;
        item.outline = true;
        items.push_back(item);
        drawn = true;
    }
    if (!drawn) {
        // Counts only renderers whose body failed the frustum test; one in view with nothing
        // drawable is not counted as culled.
        if (!bodyShows) ++frameCounts.culled;
        return;
    }
    placed.firstItem = firstItem;
    placed.itemCount = items.size() - firstItem;
    placedRenderers.push_back(placed);
}

// Issues the draws in sorted order and remembers what is bound, so each GL call is made only on a
// change. The trackers start empty, so nothing bound before this call is relied on.
void ScenePass::Submit() {
    bool outline = false;
    const ShaderProgram* program = nullptr;
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    GLuint texture = 0;
    bool textureBound = false;
    uint32_t placedIndex = UINT32_MAX;
    for (uint32_t r : order)
        for (size_t i = 0; i < placedRenderers[r].itemCount; ++i) {
            const Item& item = items[placedRenderers[r].firstItem + i];
            if (item.outline != outline) {
                // The back faces, pushed out along the normals, show as a rim
                // around the silhouette.
                glCullFace(item.outline ? GL_FRONT : GL_BACK);
                outline = item.outline;
            }
            const ShaderProgram& p = *item.program;
            const Placed& placed = placedRenderers[item.placed];
            bool newProgram = &p != program;
            if (newProgram) {
                glUseProgram(p.id);
                ++frameCounts.programChanges;
                program = &p;
                // Uniforms belong to the program, so the material and placement must be sent again
                // after a switch. The vertex array and texture bindings do not, and keep their
                // trackers.
                material = nullptr;
                placedIndex = UINT32_MAX;
                // Frame-wide uniforms survive switching away and back, so each program gets them
                // once a frame. Ten toon renderers with one body and one rim each make 20 program
                // changes but only two of these uploads.
                if (std::find(programsReady.begin(), programsReady.end(), p.id) ==
                    programsReady.end()) {
                    programsReady.push_back(p.id);
                    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE,
                                       glm::value_ptr(viewProjection));
                    if (!outline) {
                        glUniform1i(p.mainTexture, 0);
                        glUniform3fv(p.lightDirection, 1, glm::value_ptr(lightDirection));
                        glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
                        glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
                    }
                }
            }
            if (item.mesh != mesh) {
                glBindVertexArray(item.mesh->vao);
                mesh = item.mesh;
            }
            if (item.placed != placedIndex) {
                glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(placed.model));
                glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE,
                                   glm::value_ptr(placed.normalMatrix));
                if (placed.jointCount > 0)
                    glUniformMatrix4fv(p.joints, static_cast<GLsizei>(placed.jointCount), GL_FALSE,
                                       glm::value_ptr(joints[placed.firstJoint]));
                placedIndex = item.placed;
            }
            if (item.material != material) {
                const Material& m = *item.material;
                if (outline) {
                    // The width was read from this same material in Gather, so an unchanged
                    // material means an unchanged width.
                    glUniform1f(p.outlineWidth, item.outlineWidth);
                    glm::vec4 color =
                        m.GetColor(MaterialProperty::kOutlineColor, glm::vec4(0, 0, 0, 1));
                    glUniform4fv(p.outlineColor, 1, glm::value_ptr(color));
                } else {
                    glm::vec4 base = m.GetColor(MaterialProperty::kBaseColor);
                    glUniform4fv(p.baseColor, 1, glm::value_ptr(base));
                    glUniform1f(p.shadeSteps,
                                m.GetFloat(MaterialProperty::kShadeSteps, kDefaultShadeSteps));
                }
                material = item.material;
            }
            // Rims leave the body's texture bound, so the next body using it needs no new bind.
            // The flag forces the first bind, even for a name equal to the tracker's initial 0.
            if (!outline && (!textureBound || item.texture != texture)) {
                if (!textureBound) glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, item.texture);
                texture = item.texture;
                textureBound = true;
            }
            // The offset is in bytes, four per 32-bit index: firstIndex 36 gives 144. Widening
            // before the multiplication keeps large offsets from wrapping where pointers have 64
            // bits.
            const void* offset =
                reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstIndex) * 4);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                           offset);
            ++frameCounts.draws;
            if (outline) ++frameCounts.outlines;
        }
}

}  // namespace engine
