/*
 * Shapes a run through HarfBuzz and remembers the result in the face, keyed by the text. A
 * repeated text returns a copy of the remembered glyphs and skips shaping, rasterising and
 * missing-glyph reports. New text goes through a buffer that each thread reuses.
 */
#include "engine/render/TextShaper.h"

#include <algorithm>
#include <memory>

#include <hb.h>

namespace engine {
namespace {

struct BufferDone {
    void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

/// One buffer a thread, cleared for each run: shaping runs every frame.
hb_buffer_t* Buffer() {
    thread_local std::unique_ptr<hb_buffer_t, BufferDone> buffer{hb_buffer_create()};
    hb_buffer_clear_contents(buffer.get());
    return buffer.get();
}

}  // namespace

std::vector<ShapedGlyph> ShapeText(TextAtlas& atlas, TextAtlas::Face& face, std::string_view text) {
    std::vector<ShapedGlyph> out;
    if (!face.shaper || text.empty()) return out;
    if (!face.shapedRuns) face.shapedRuns = std::make_unique<ShapedRuns>();
    auto& memo = face.shapedRuns->byText;
    std::string key(text);
    if (auto found = memo.find(key); found != memo.end()) return found->second;
    hb_buffer_t* buffer = Buffer();
    hb_buffer_set_replacement_codepoint(buffer, '?');
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    // The code points as read, by cluster (their byte offset): after shaping a
    // glyph names only the cluster it came from.
    unsigned count = 0;
    // Points into the buffer itself, so the replacements written below are what gets shaped.
    hb_glyph_info_t* read = hb_buffer_get_glyph_infos(buffer, &count);
    struct Source {
        uint32_t cluster, codePoint;
    };
    std::vector<Source> sources(count);
    for (unsigned i = 0; i < count; ++i) {
        uint32_t& cp = read[i].codepoint;
        // Has to come before the next test, which would turn a tab into '?'.
        if (cp == '\t') cp = ' ';
        if (cp < 0x20) cp = '?';
        sources[i] = {read[i].cluster, cp};
    }
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.shaper, buffer, nullptr, 0);

    hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // The search needs sources in rising byte offset, the order the text was read in. For
        // "fix", a ligature of f and i keeps cluster 0 and finds 'f'.
        auto source =
            std::lower_bound(sources.begin(), sources.end(), glyphs[i].cluster,
                             [](const Source& s, uint32_t cluster) { return s.cluster < cluster; });
        const uint32_t cp = source != sources.end() ? source->codePoint : 0;
        if (glyphs[i].codepoint == 0) atlas.ReportMissing(cp);  // glyph 0: the missing glyph
        out.push_back({glyphs[i].codepoint, &atlas.GlyphFor(face, glyphs[i].codepoint),
                       static_cast<float>(places[i].x_advance) / 64.0f,
                       static_cast<float>(places[i].x_offset) / 64.0f,
                       -static_cast<float>(places[i].y_offset) / 64.0f, cp == ' '});
    }
    // Empties the whole memo before adding, so it holds at most kMost runs.
    if (memo.size() >= ShapedRuns::kMost) memo.clear();
    memo.emplace(std::move(key), out);
    return out;
}

}  // namespace engine
