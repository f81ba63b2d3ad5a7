/*
 * Reads tagged text in one pass from left to right, cutting it into pieces that carry the style in
 * force at that point. Each candidate between < and > is split into words and looked up in kTags,
 * whose functions edit the current style; a stack for each kind of tag remembers the style before
 * it opened. A candidate that is refused changes nothing and falls back to plain text.
 * StripRichText joins the pieces of the same parser, so it follows the same rules on what counts
 * as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cmath>

#include "engine/core/FloatText.h"

namespace engine {
namespace {

// Handles ASCII letters only, so matching does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares without regard to case, so <B> and <Color=RED> work like their lower-case forms.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The colour names designers know from other engines' rich text.
constexpr NamedColor kColorNames[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// A percentage is taken of the size in force where the tag stands, so 150% inside size 20 gives 30
// and nested percentages multiply. Zero, negative and non-finite results are refused, which leaves
// the tag in the text.
std::optional<float> ParseSize(std::string_view value, float current) {
    bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float n = 0;
    if (!ParseFloat(value, n)) return {};
    if (percent) n = current * n / 100.0f;
    if (!std::isfinite(n) || n <= 0.0f) return {};
    return n;
}

/// One kind of tag: whether it takes a value, how it changes the style (false
/// when the value is not one it understands) and what its close puts back.
struct TagRule {
    std::string_view name;
    bool takesValue;
    bool (*open)(std::string_view value, TextStyle& style);
    // Must put back only the field its own tag changes. That lets tags close out of order: in
    // <b><i>x</b>y</i> the y is still italic but no longer bold.
    void (*close)(const TextStyle& before, TextStyle& style);
};

constexpr std::array<TagRule, 4> kTags = {{
    {"b", false, [](std::string_view, TextStyle& s) { return s.bold = true; },
     [](const TextStyle& before, TextStyle& s) { s.bold = before.bold; }},
    {"i", false, [](std::string_view, TextStyle& s) { return s.italic = true; },
     [](const TextStyle& before, TextStyle& s) { s.italic = before.italic; }},
    {"color", true,
     [](std::string_view v, TextStyle& s) {
         auto c = ParseTagColor(v);
         if (c) s.color = *c;
         return c.has_value();
     },
     [](const TextStyle& before, TextStyle& s) { s.color = before.color; }},
    {"size", true,
     [](std::string_view v, TextStyle& s) {
         auto n = ParseSize(v, s.size);
         if (n) s.size = *n;
         return n.has_value();
     },
     [](const TextStyle& before, TextStyle& s) { s.size = before.size; }},
}};

/// A tag's inside (between < and >): "/name", "name" or "name=value" (the
/// value may be quoted).
struct TagWords {
    bool closing = false;
    std::string_view name, value;
    bool hasValue = false;
};

TagWords Split(std::string_view inside) {
    TagWords t;
    if (!inside.empty() && inside.front() == '/') {
        t.closing = true;
        inside.remove_prefix(1);
    }
    size_t eq = inside.find('=');
    // With no '=' in the tag, eq is npos and substr takes everything as the name.
    t.name = inside.substr(0, eq);
    if (eq != std::string_view::npos) {
        t.hasValue = true;
        t.value = inside.substr(eq + 1);
        // The length check keeps a lone quote character from serving as both its opening and
        // closing quote; mismatched quotes stay part of the value.
        if (t.value.size() >= 2 && (t.value.front() == '"' || t.value.front() == '\'') &&
            t.value.back() == t.value.front())
            t.value = t.value.substr(1, t.value.size() - 2);
    }
    return t;
}

}  // namespace

std::optional<glm::vec4> ParseTagColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return {};
        bool shortForm = n <= 4;
        // Starts at 1 in every channel, so the forms without alpha digits come out opaque.
        glm::vec4 c(1.0f);
        size_t channels = shortForm ? n : n / 2;
        for (size_t i = 0; i < channels; ++i) {
            int v = 0;
            if (shortForm) {
                int d = HexDigit(hex[i]);
                if (d < 0) return {};
                // Repeats the digit, as 16 * d + d: 'a' is 10 and becomes 170, the same as "aa".
                v = d * 17;
            } else {
                int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
                if (hi < 0 || lo < 0) return {};
                v = hi * 16 + lo;
            }
            c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
        }
        return c;
    }
    for (const NamedColor& named : kColorNames)
        if (SameName(value, named.name))
            return glm::vec4(static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                             static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                             static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f);
    return {};
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    TextStyle style = base;
    // What each kind of tag put aside when it opened, innermost last.
    std::array<std::vector<TextStyle>, kTags.size()> open;
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        // A piece whose style equals the last run's is joined to it, so "a<b></b>c" gives the
        // single run "ac". This keeps neighbouring runs different in style.
        if (runs.empty() || !(runs.back().style == style))
            runs.push_back({std::string(piece), style});
        else
            runs.back().text += piece;
    };
    // A tag is taken when it is one of the table's and means something here.
    auto apply = [&](std::string_view inside) {
        TagWords t = Split(inside);
        for (size_t k = 0; k < kTags.size(); ++k) {
            const TagRule& rule = kTags[k];
            if (!SameName(t.name, rule.name)) continue;
            if (t.closing) {
                // A close that carries a value, or has no open tag of its kind left, is refused
                // and shows as written.
                if (t.hasValue || open[k].empty()) return false;
                rule.close(open[k].back(), style);
                open[k].pop_back();
                return true;
            }
            // Refuses both a value where none belongs, as in <b=1>, and a missing one, as in
            // <color>.
            if (t.hasValue != rule.takesValue) return false;
            TextStyle before = style;
            if (!rule.open(t.value, style)) {
                style = before;
                return false;
            }
            // Saved only once the open has succeeded; otherwise a refused tag would leave an entry
            // for a later close to take.
            open[k].push_back(before);
            return true;
        }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        // Stopping at the next '<' as well keeps a stray one from swallowing a real tag: in "1 < 2
        // <b>x</b>" the first '<' becomes text and <b> is still found.
        size_t gt = text.find_first_of("<>", lt + 1);
        if (gt != std::string_view::npos && text[gt] == '>' &&
            apply(text.substr(lt + 1, gt - lt - 1))) {
            i = gt + 1;
            continue;
        }
        emit(text.substr(lt, 1));  // not a tag: the '<' is text
        // Moves on by one character only, so what follows the '<' is scanned again and the loop
        // still advances.
        i = lt + 1;
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text, TextStyle{}))
        out += run.text;
    return out;
}

}  // namespace engine
