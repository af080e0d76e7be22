#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/ContentRoots.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name

namespace Engine {

/// The font faces text can use and the order in which they are tried for each glyph.
/// A family ("Regular", "Bold") is a list of faces: a glyph takes the first face that has it,
/// so DejaVu draws Latin and Cyrillic and the CJK face fills in Chinese and Japanese. A
/// language can put faces in front of that list (Japanese text prefers the CJK face's Latin
/// too, so mixed lines look of a piece).
///
/// The configuration is the content file "fonts.json":
///   {"faces": {"DejaVuSans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ...},
///    "families": {"Regular": ["DejaVuSans", "DroidSansFallback"]},
///    "languages": {"ja": ["DroidSansFallback"]}}
/// A face file is a system path when absolute, else a content key. Without the file the same
/// defaults are built in. Each face's file is read once; sizes open from memory.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Reads "fonts.json" from the roots, or the built-in defaults when it is absent. False
    /// (with errors logged) when no face could be loaded.
    bool Load(const ContentRoots& roots);

    using Names = std::vector<std::string>;
    struct Config {
        std::vector<std::pair<std::string, std::string>> faces;  // name, file
        std::vector<std::pair<std::string, Names>> families;
        std::vector<std::pair<std::string, Names>> languages;
    };
    /// Checks the configuration's types: each wrong entry is a problem ("FILE: families.Regular[1]:
    /// expected a face name, found 5") and is left out. None when it is not a JSON object.
    static std::optional<Config> ParseConfig(const std::string& text, const std::string& file,
                                             std::vector<std::string>& problems);
    static constexpr size_t kMaxConfigBytes = 64u << 10;
    /// CJK faces are the largest, about 20 MiB.
    static constexpr size_t kMaxFaceBytes = 64u << 20;

    int AddFace(const std::string& name, const std::string& file);
    void SetFamily(const std::string& family, const std::vector<std::string>& faces);
    void SetLanguageFaces(const std::string& language, const std::vector<std::string>& faces);

    /// Face indices to try, in order, for `family` (unknown: the first family) and `language`
    /// (case and region ignored: "JP", "ja-JP" and "ja_JP" read as "jp" and "ja").
    const std::vector<int>& Faces(std::string_view family, std::string_view language);
    /// The face at a size in pixels; null when the face failed to open.
    TTF_Font* Get(int face, int pixelSize);
    bool HasGlyph(int face, char32_t codepoint);
    const std::string& FaceName(int face) const { return _faces[face].name; }
    int FaceCount() const { return static_cast<int>(_faces.size()); }

private:
    // A face's file is read when the face is first used: the CJK fallback (several MiB) costs
    // nothing in languages whose text never reaches it.
    struct Face {
        std::string name;
        std::string file;
        std::vector<uint8_t> data;
        bool unreadable = false;
        std::map<int, TTF_Font*> sizes;
    };
    int FindFace(std::string_view name) const;

    std::unordered_map<uint64_t, bool> _glyphPresence;

    std::vector<Face> _faces;
    std::vector<std::pair<std::string, std::vector<int>>> _families;
    std::map<std::string, std::vector<int>, std::less<>> _languages;
    std::map<std::string, std::vector<int>, std::less<>> _resolved;
    std::vector<int> _none;
    bool _ttf = false;
};

}  // namespace Engine
