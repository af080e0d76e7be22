/*
 * Turns label text in UTF-8 into a flat list of coloured characters and inline sprites. Parse
 * first decodes the bytes to code points, then walks them once, keeping a stack of colours whose
 * top is stamped on each entry it emits. Tags are tried against a small fixed set; one that
 * doesn't match, or whose value can't be read, stays in the output as ordinary text. No state is
 * kept between calls.
 */
#include "engine/render/RichTextParser.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Engine {

namespace {

std::string Lower(std::u32string_view s) {
    // Non-ASCII code points become '?', so the result has one char per code point and offsets
    // match those in the source text.
    std::string out;
    for (char32_t c : s) {
        out += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
    }
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool ParseInt(std::string_view v, int& out) {
    v = Unquote(v);
    // At most six digits, so the value tops out at 999999 and can't overflow. Signs are refused
    // too, so a parsed index is never negative.
    if (v.empty() || v.size() > 6) {
        return false;
    }
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

}  // namespace

std::u32string RichTextParser::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte or a sequence cut off by the end of the text costs one byte, and
        // decoding resumes at the next.
        if (extra < 0 || i + extra >= s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, giving
        // 2, then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point allowed per length, which rejects overlong forms: C0 80 decodes to
        // 0, below 0x80.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

bool RichTextParser::ParseColor(std::string_view text, Color& color) {
    text = Unquote(text);
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        return Color::FromHex(text, color);
    }
    static const std::pair<const char*, Color> kNames[] = {
        {"white", {1, 1, 1}},     {"black", {0, 0, 0}},
        {"red", {1, 0, 0}},       {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},      {"yellow", {1, 1, 0}},
        {"orange", {1, 0.5f, 0}}, {"purple", {0.63f, 0.13f, 0.94f}}};
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& [name, value] : kNames) {
        if (lower == name) {
            color = value;
            return true;
        }
    }
    return false;
}

std::vector<RichChar> RichTextParser::Parse(std::string_view utf8, bool markup, Color base) {
    std::u32string text = DecodeUtf8(utf8);
    std::vector<RichChar> out;
    out.reserve(text.size());
    // The base colour is never popped, so colors.back() is valid even after surplus closing tags.
    std::vector<Color> colors{base};
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (markup && c == U'<') {
            size_t close = text.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                std::string tag = Lower(std::u32string_view(text).substr(i + 1, close - i - 1));
                std::string raw;  // the tag with its case kept, for colour values
                for (size_t k = i + 1; k < close; ++k) {
                    raw += text[k] < 128 ? static_cast<char>(text[k]) : '?';
                }
                bool consumed = true;
                Color color;
                int index = 0;
                if (tag.rfind("color=", 0) == 0 &&
                    ParseColor(std::string_view(raw).substr(6), color)) {
                    // Fades with the label: alpha 0.5 under a base alpha of 0.5 gives 0.25.
                    // Enclosing colour tags don't multiply in.
                    color.a *= base.a;
                    colors.push_back(color);
                } else if (tag == "/color") {
                    if (colors.size() > 1) {
                        colors.pop_back();
                    }
                } else if ((tag.rfind("sprite index=", 0) == 0 &&
                            ParseInt(std::string_view(tag).substr(13), index)) ||
                           (tag.rfind("sprite=", 0) == 0 &&
                            ParseInt(std::string_view(tag).substr(7), index))) {
                    out.push_back({0, colors.back(), index});
                } else if (tag == "br" || tag == "br/") {
                    out.push_back({U'\n', colors.back(), -1});
                } else {
                    consumed = false;
                }
                if (consumed) {
                    // The loop's increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        // For an unrecognised tag only the '<' is emitted here, and scanning goes on inside it, so
        // "<a<br>" yields "<a" and a line break.
        out.push_back({c, colors.back(), -1});
    }
    return out;
}

}  // namespace Engine
