#include "engine/render/gl/UiPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Gui.h"
#include "engine/render/UiTextLayout.h"
#include "engine/render/gl/GpuCache.h"

namespace engine {
namespace {

/// One picture (or plain rectangle) over `edges` (left, top, right, bottom in
/// pixels from the top-left) through the picture shader `p`, whose vertex
/// array is bound. Sprites are drawn near their own size: their copy is level 0
/// alone, clamped at its edges, whatever mip limit the scene runs under.
void DrawPicture(GpuCache& cache, const ShaderProgram& p, glm::vec4 edges,
                 const std::shared_ptr<Texture>& texture, const glm::vec4& color) {
    const float x0 = edges.x, y0 = edges.y, x1 = edges.z, y1 = edges.w;
    const float quad[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                              {x0, y0, 0, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    glBindTexture(GL_TEXTURE_2D, cache.TextureFor(texture, TextureUse::Ui));
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glUniform4fv(p.baseColor, 1, glm::value_ptr(color));
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

/// A glyph's two triangles, moved by `offset` (an outline's or shadow's), as
/// position and atlas coordinates.
void AppendGlyph(std::vector<float>& vertices, const GlyphQuad& g, glm::vec2 offset) {
    glm::vec2 c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = g.corners[k] + offset;
    const float corners[6][4] = {{c[0].x, c[0].y, g.s0, g.t0}, {c[1].x, c[1].y, g.s1, g.t0},
                                 {c[2].x, c[2].y, g.s1, g.t1}, {c[0].x, c[0].y, g.s0, g.t0},
                                 {c[2].x, c[2].y, g.s1, g.t1}, {c[3].x, c[3].y, g.s0, g.t1}};
    for (const auto& v : corners)
        vertices.insert(vertices.end(), v, v + 4);
}

}  // namespace

UiPass::UiPass(World& w, GpuCache& c, ShaderPrograms& p) : world(w), cache(c), programs(p) {
    // Every screen quad is four floats a vertex: position in pixels, then the
    // texture coordinate. The layout is set here once; draws refill the buffer.
    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textBuffer);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kSlotUv);
    glVertexAttribPointer(kSlotUv, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    Release();
}

void UiPass::Release() {
    for (auto& [size, ft] : fontTextures)
        glDeleteTextures(1, &ft.first);
    fontTextures.clear();
    if (textVao) glDeleteVertexArrays(1, &textVao);
    if (textBuffer) glDeleteBuffers(1, &textBuffer);
    textVao = textBuffer = 0;
}

const ShaderProgram& UiPass::BeginScreenPass(ShaderKind kind) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.frameBuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ShaderProgram& p = programs.Get(kind, false);
    glUseProgram(p.id);
    glUniform2f(p.screenSize, static_cast<float>(target.width), static_cast<float>(target.height));
    glUniform1i(p.mainTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    return p;
}

void UiPass::DrawUi(const UiDrawList& list, const ScreenTarget& screen) {
    if (list.items.empty()) return;
    target = screen;
    // Labels draw with the text program between the pictures, in canvas order.
    const ShaderProgram& text = BeginScreenPass(ShaderKind::Text);
    const ShaderProgram& p = BeginScreenPass(ShaderKind::Image);
    if (!text.id || !p.id) return;  // reported when it failed to build
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    // UI rectangles have y up from the bottom; the flat vertex shader takes
    // pixels from the top-left, and a texture's first row is its top.
    float h = static_cast<float>(target.height);
    for (const UiDrawItem& q : list.items) {
        if (q.text) {
            glUseProgram(text.id);
            DrawText(q, text);
            glUseProgram(p.id);
            continue;
        }
        const float top = h - (q.min.y + q.size.y), bottom = h - q.min.y;
        DrawPicture(cache, p, {q.min.x, top, q.min.x + q.size.x, bottom}, q.texture, q.color);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void UiPass::DrawText(const UiDrawItem& q, const ShaderProgram& text) {
    const UiText& label = *q.text;
    if (!LoadFonts(true)) return;
    const glm::vec2 localScale = label.localScale;
    const float unit = label.unit;  // screen pixels per reference pixel
    const std::vector<GlyphQuad> glyphs =
        LayoutUiText(atlas, boldAtlas, q, static_cast<float>(target.height)).text.glyphs;
    if (glyphs.empty()) return;
    float opacity = q.color.a;

    // Consecutive glyphs of one face and colour go in one draw.
    auto draw = [&](glm::vec2 offset, const glm::vec4* fixedColor) {
        size_t begin = 0;
        while (begin < glyphs.size()) {
            const GlyphQuad& first = glyphs[begin];
            glm::vec4 color = fixedColor ? *fixedColor : first.color;
            if (fixedColor) color.a *= first.color.a;
            color.a *= opacity;
            size_t end = begin;
            labelVertices.clear();
            for (; end < glyphs.size(); ++end) {
                const GlyphQuad& g = glyphs[end];
                if (g.face != first.face || (!fixedColor && g.color != first.color) ||
                    (fixedColor && g.color.a != first.color.a))
                    break;
                // An outline's or shadow's offset grows with the objects' scales as the glyphs did.
                AppendGlyph(labelVertices, g, offset * localScale);
            }
            if (color.a > 0.0f) {
                glBindTexture(GL_TEXTURE_2D, FontTexture(*first.face));
                glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(labelVertices.size() * sizeof(float)),
                             labelVertices.data(), GL_STREAM_DRAW);
                glUniform4fv(text.baseColor, 1, glm::value_ptr(color));
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(labelVertices.size() / 4));
            }
            begin = end;
        }
    };
    if (label.shadowColor.a > 0.0f)
        draw(glm::vec2(label.shadowDistance.x, -label.shadowDistance.y) * unit, &label.shadowColor);
    if (label.outlineColor.a > 0.0f && label.outlineWidth > 0.0f) {
        float w = label.outlineWidth * unit;
        for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(0, -1), glm::vec2(1, -1), glm::vec2(-1, 0),
                            glm::vec2(1, 0), glm::vec2(-1, 1), glm::vec2(0, 1), glm::vec2(1, 1)})
            draw(d * w, &label.outlineColor);
    }
    draw(glm::vec2(0.0f), nullptr);
}

bool UiPass::LoadFonts(bool withBold) {
    if (!atlas.loaded() && !fontWarned) {
        // The font is read with the first text, so runs without any never need it.
        if (std::string error = atlas.Load(world.app.assetsPath, kRegularFontFile);
            !error.empty()) {
            Log::Error("RenderSystem: " + error + "; GUI labels and UI text are not drawn");
            fontWarned = true;
        }
    }
    if (withBold && !boldTried && atlas.loaded()) {
        boldTried = true;
        if (std::string error = boldAtlas.Load(world.app.assetsPath, kBoldFontFile); !error.empty())
            Log::Warning("RenderSystem: " + error + "; bold text shows in the regular font");
    }
    return atlas.loaded();
}

GLuint UiPass::FontTexture(const TextAtlas::Face& face) {
    auto& [texture, version] = fontTextures[&face];
    if (!texture || version != face.version) {
        if (!texture) glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.width, face.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     face.coverage.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        version = face.version;
    }
    return texture;
}

void UiPass::DrawGui(const ScreenTarget& screen) {
    const auto& labels = Gui::Labels();
    const auto& boxes = Gui::Boxes();
    if (labels.empty() && boxes.empty()) return;
    target = screen;
    if (!labels.empty()) LoadFonts(false);
    // Rectangles and pictures draw with the picture program (a white texture
    // for a plain one), labels with the text program, in pass order.
    const ShaderProgram& image = BeginScreenPass(ShaderKind::Image);
    const ShaderProgram& p = BeginScreenPass(ShaderKind::Text);
    if (!p.id || !image.id) return;  // reported when it failed to build
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    std::vector<float> vertices;
    size_t nextBox = 0;
    auto drawBoxesBefore = [&](size_t labelIndex) {
        if (nextBox >= boxes.size() || boxes[nextBox].beforeLabel > labelIndex) return;
        glUseProgram(image.id);
        for (; nextBox < boxes.size() && boxes[nextBox].beforeLabel <= labelIndex; ++nextBox) {
            const GuiBox& box = boxes[nextBox];
            const GuiRect& r = box.rect;
            DrawPicture(cache, image, {r.x, r.y, r.x + r.width, r.y + r.height}, box.texture,
                        box.color);
        }
        glUseProgram(p.id);
    };
    for (size_t index = 0; index < labels.size(); ++index) {
        drawBoxesBefore(index);
        if (!atlas.loaded()) continue;
        const GuiLabel& label = labels[index];
        // One run of one face: every glyph shares the first one's atlas.
        const TextLayout laid = LayoutGuiText(atlas, label.rect, label.text, label.style);
        if (laid.glyphs.empty()) continue;
        glBindTexture(GL_TEXTURE_2D, FontTexture(*laid.glyphs.front().face));
        vertices.clear();
        for (const GlyphQuad& q : laid.glyphs)
            AppendGlyph(vertices, q, {0.0f, 0.0f});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        glUniform4fv(p.baseColor, 1, glm::value_ptr(label.style.textColor));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 4));
    }
    drawBoxesBefore(labels.size());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
