/*
 * Clears the bound frame buffer and draws the scene's meshes into it with OpenGL. Draw sets the
 * depth and culling state once, walks the active objects and hands each enabled mesh component to
 * DrawRenderer, which relies on that state. DrawRenderer gets the GPU mesh from the cache, works
 * out the matrices and light values, then issues one draw per sub-mesh and a second one where an
 * outline is due. A current GL context is needed throughout.
 */
#include "engine/render/ScenePass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Light.h"
#include "engine/render/Renderers.h"
#include "engine/render/SceneQuery.h"

namespace engine {
namespace {

constexpr glm::vec4 kDefaultSky{0.45f, 0.62f, 0.85f, 1.0f};
constexpr float kDefaultOutlineWidth = 0.02f;
constexpr float kDefaultShadeSteps = 2.0f;

}  // namespace

void ScenePass::Draw(int width, int height) {
    Light* light = Light::main();
    glm::vec4 sky = light ? light->skyColor : kDefaultSky;
    // glClear obeys the scissor box and the depth mask, so a leftover scissor or a closed mask
    // would leave old pixels or depths behind.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* camera = Camera::main();
    // Without a main camera the frame stays plain sky.
    if (!camera) return;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    render_detail::VisitActiveObjects([&](GameObject& o) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && mr->mesh)
                DrawRenderer(*mr, mr->mesh, false, viewProjection, light);
            else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(c.get()); sr && sr->sharedMesh)
                DrawRenderer(*sr, sr->sharedMesh, true, viewProjection, light);
        }
        // Returning true would end the walk at this object, leaving the rest undrawn.
        return false;
    });
    // Unbinding keeps later buffer calls from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

void ScenePass::DrawRenderer(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, bool skinned,
                             const glm::mat4& viewProjection, const Light* light) {
    const GpuMesh* gm = cache.MeshFor(mesh);
    if (!gm) return;
    // A mesh uploaded without skinning data is drawn as a static one, even from a
    // SkinnedMeshRenderer.
    skinned = skinned && gm->skinned;
    glm::mat4 model(1.0f);
    std::vector<glm::mat4> joints;
    if (skinned) {
        joints = static_cast<SkinnedMeshRenderer&>(renderer).JointMatrices();
        // Joints the renderer lacks hold still at its object, so no vertex
        // reads past the uniform array.
        joints.resize(std::min<size_t>(std::max<size_t>(joints.size(), gm->jointCount), kMaxJoints),
                      renderer.transform().localToWorldMatrix());
        // With no joints, joints[0] below would not exist, so the static path takes over.
        if (joints.empty()) skinned = false;
    }
    // Joint matrices already lead to world space, so a skinned mesh keeps the identity here.
    if (!skinned) model = renderer.transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
    // the normal's x by 0.5.
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));

    glm::vec3 lightDirection(0.0f, -1.0f, 0.0f);
    glm::vec3 lightColor(0.0f), ambient(1.0f);
    if (light) {
        glm::vec3 f = light->transform().forward();
        // Normalising a zero vector would divide by zero, so straight down is kept instead.
        lightDirection = glm::length(f) > 0 ? glm::normalize(f) : lightDirection;
        lightColor = glm::vec3(light->color) * light->intensity;
        ambient = glm::vec3(light->ambientColor);
    }

    const auto& materials = renderer.drawMaterials();
    glBindVertexArray(gm->vao);
    // Attributes the mesh lacks read these constants.
    glVertexAttrib2f(kSlotUv, 0.0f, 0.0f);
    glVertexAttrib4f(kSlotColor, 1.0f, 1.0f, 1.0f, 1.0f);
    static const Material fallback;
    // A mesh without sub-meshes is drawn whole.
    const std::vector<Mesh::SubMesh> whole{{0, static_cast<uint32_t>(mesh->indices.size())}};
    const auto& subMeshes = mesh->subMeshes.empty() ? whole : mesh->subMeshes;
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const Mesh::SubMesh& sub = subMeshes[s];
        // A range past the index array is skipped: with 6 indices, first 3 and count 6 reach 9.
        if (sub.indexCount == 0 || sub.firstIndex + sub.indexCount > mesh->indices.size()) continue;
        const Material* material = &fallback;
        // Sub-meshes beyond the list reuse the last material: with 2 materials, sub-mesh 2 takes
        // entry 1. An empty list or a null entry gives the fallback.
        if (!materials.empty() && materials[std::min(s, materials.size() - 1)])
            material = materials[std::min(s, materials.size() - 1)].get();
        // Any shader name other than "Unlit" is drawn as toon.
        bool toon = material->shader != "Unlit";
        // GL wants a byte offset into the bound index buffer: first index 6 at 4 bytes each gives
        // 24.
        const void* offset =
            reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * 4);

        // Uniform values belong to one program, so the outline program needs these set again.
        auto bindCommon = [&](const ShaderProgram& p) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            if (skinned)
                glUniformMatrix4fv(p.joints, static_cast<GLsizei>(joints.size()), GL_FALSE,
                                   glm::value_ptr(joints[0]));
        };

        const ShaderProgram& p =
            programs.at({toon ? ShaderKind::Toon : ShaderKind::Unlit, skinned});
        bindCommon(p);
        glm::vec4 base = material->GetColor(MaterialProperty::kBaseColor);
        glUniform4fv(p.baseColor, 1, glm::value_ptr(base));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      cache.TextureFor(material->GetTexture(MaterialProperty::kMainTexture)));
        glUniform1i(p.mainTexture, 0);
        if (toon) {
            glUniform3fv(p.lightDirection, 1, glm::value_ptr(lightDirection));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
            glUniform1f(p.shadeSteps,
                        material->GetFloat(MaterialProperty::kShadeSteps, kDefaultShadeSteps));
        }
        // An earlier outline draw leaves front faces culled, so this is set for each sub-mesh.
        glCullFace(GL_BACK);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, offset);

        float width = material->GetFloat(MaterialProperty::kOutlineWidth, kDefaultOutlineWidth);
        if (toon && renderer.castOutline && width > 0.0f) {
            // The back faces, pushed out along the normals, show as a rim
            // around the silhouette.
            const ShaderProgram& o = programs.at({ShaderKind::Outline, skinned});
            bindCommon(o);
            glUniform1f(o.outlineWidth, width);
            glm::vec4 color =
                material->GetColor(MaterialProperty::kOutlineColor, glm::vec4(0, 0, 0, 1));
            glUniform4fv(o.outlineColor, 1, glm::value_ptr(color));
            // Only back faces remain, and the depths of the draw above hide them except around the
            // edge.
            glCullFace(GL_FRONT);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                           offset);
        }
    }
}

}  // namespace engine
