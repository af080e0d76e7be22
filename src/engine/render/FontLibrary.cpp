/*
 * Loads named font faces and decides which of them to try, and in what order, for a family and
 * language. Load takes its setup from fonts.json or a built-in list, adds the faces first and then
 * turns the face names in families and languages into indices into _faces. Faces merges those
 * lists and caches the result, while Get opens a face at a pixel size on first use. Faces are
 * never removed or reordered, so an index stays good for the life of the library.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace Engine {

namespace {

// Absolute paths, so Load uses them without searching the content roots.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

std::string LowerLanguage(std::string_view language) {
    // Keeps just the part before the first separator: "zh-CN" and "ZH_tw" both become "zh".
    std::string s(language.substr(0, language.find_first_of("-_")));
    // The unsigned char parameter matters, since std::tolower is undefined for negative char
    // values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

FontLibrary::FontLibrary() {
    _ttf = TTF_Init() == 0;
    if (!_ttf) {
        Log::Error(std::string("FontLibrary: SDL_ttf failed to start: ") + TTF_GetError());
    }
}

// Fonts must be closed before TTF_Quit, and before the face data they read from is released with
// the members. Null entries are failed opens that Get remembered.
FontLibrary::~FontLibrary() {
    for (auto& face : _faces) {
        for (auto& [size, font] : face.sizes) {
            if (font) {
                TTF_CloseFont(font);
            }
        }
    }
    if (_ttf) {
        TTF_Quit();
    }
}

// Returns nothing only if the text is not a JSON object. Smaller mistakes are added to problems
// and the usable rest is kept, so one bad entry does not cost the whole configuration.
std::optional<FontLibrary::Config> FontLibrary::ParseConfig(const std::string& text,
                                                            const std::string& file,
                                                            std::vector<std::string>& problems) {
    // The last argument turns exceptions off; a syntax error yields a discarded value instead.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problems.push_back(file + ": not a JSON object");
        return std::nullopt;
    }
    Config config;
    // A missing section is allowed and reports nothing; a section of the wrong type is reported.
    // Both return null, so callers treat them as empty.
    auto expectObject = [&](const char* key) -> const nlohmann::json* {
        auto it = json.find(key);
        if (it == json.end()) {
            return nullptr;
        }
        if (!it->is_object()) {
            problems.push_back(file + ": \"" + key + "\": expected an object, found " +
                               it->type_name());
            return nullptr;
        }
        return &*it;
    };
    if (const nlohmann::json* faces = expectObject("faces")) {
        for (auto& [name, path] : faces->items()) {
            // Empty names are refused here because Load looks at the first character of each file
            // name.
            if (path.is_string() && !path.get<std::string>().empty()) {
                config.faces.emplace_back(name, path.get<std::string>());
            } else {
                problems.push_back(file + ": faces." + name + ": expected a file name, found " +
                                   path.dump());
            }
        }
    }
    auto readLists = [&](const char* key, std::vector<std::pair<std::string, Names>>& out) {
        const nlohmann::json* lists = expectObject(key);
        if (!lists) {
            return;
        }
        for (auto& [name, list] : lists->items()) {
            if (!list.is_array()) {
                problems.push_back(file + ": " + key + "." + name +
                                   ": expected a list of face names, found " + list.type_name());
                continue;
            }
            Names names;
            // A bad item drops out alone: ["A", 5] keeps "A" and reports index 1. The list is
            // stored even if nothing in it was usable.
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].is_string()) {
                    names.push_back(list[i].get<std::string>());
                } else {
                    problems.push_back(file + ": " + key + "." + name + "[" + std::to_string(i) +
                                       "]: expected a face name, found " + list[i].dump());
                }
            }
            out.emplace_back(name, std::move(names));
        }
    };
    readLists("families", config.families);
    readLists("languages", config.languages);
    for (auto& [key, value] : json.items()) {
        if (key != "faces" && key != "families" && key != "languages") {
            problems.push_back(file + ": unknown key \"" + key + "\"");
        }
    }
    return config;
}

// Returns false only when the library holds no face at all. Other failures are logged and loading
// goes on with what remains.
bool FontLibrary::Load(const ContentRoots& roots) {
    std::optional<Config> config;
    if (auto path = roots.Resolve("fonts.json")) {
        std::string error;
        std::vector<std::string> problems;
        if (auto text = RegularFile::Read(*path, kMaxConfigBytes, error)) {
            config = ParseConfig(*text, path->string(), problems);
        } else {
            problems.push_back(error);
        }
        for (const std::string& problem : problems) {
            Log::Error("FontLibrary: " + problem);
        }
        if (!config) {
            Log::Error("FontLibrary: using the built-in fonts");
        }
    }
    // Reached without an error when fonts.json is missing, and after one when it cannot be read or
    // parsed. A valid file that lists no faces does not come here, so the built-in fonts are not
    // added for it.
    if (!config) {
        config = Config{{{"DejaVuSans", kDejaVu},
                         {"DejaVuSans-Bold", kDejaVuBold},
                         {"DroidSansFallback", kDroid}},
                        {{"Regular", {"DejaVuSans", "DroidSansFallback"}},
                         {"Bold", {"DejaVuSans-Bold", "DroidSansFallback"}}},
                        {{"zh", {"DroidSansFallback"}},
                         {"cn", {"DroidSansFallback"}},
                         {"ja", {"DroidSansFallback"}},
                         {"jp", {"DroidSansFallback"}}}};
    }
    for (auto& [name, file] : config->faces) {
        std::string f = file;
        // Absolute paths are taken as they are; others are keys into the content roots.
        if (f.front() != '/') {
            auto resolved = roots.Resolve(f);
            if (!resolved) {
                Log::Error("FontLibrary: font file '" + f + "' not found in the content roots");
                continue;
            }
            f = resolved->string();
        }
        AddFace(name, f);
    }
    // Families and languages come after the faces because their names are looked up immediately,
    // and unknown ones are dropped.
    for (auto& [name, list] : config->families) {
        SetFamily(name, list);
    }
    for (auto& [name, list] : config->languages) {
        SetLanguageFaces(name, list);
    }
    if (_faces.empty()) {
        Log::Error("FontLibrary: no font face could be loaded; text will not be drawn");
        return false;
    }
    return true;
}

int FontLibrary::FindFace(std::string_view name) const {
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (_faces[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Checks the file but leaves reading it to Get, so an unused face costs no memory. Returns the
// face's index, or -1 if the check fails; a repeated name returns the index of the first.
int FontLibrary::AddFace(const std::string& name, const std::string& file) {
    std::string error;
    if (!RegularFile::Check(file, kMaxFaceBytes, error)) {
        Log::Error("FontLibrary: cannot read font '" + name + "' from " + error);
        return -1;
    }
    // Cached orders may list all faces when there are no families, so a new face makes them stale.
    _resolved.clear();
    int existing = FindFace(name);
    if (existing >= 0) {
        Log::Warning("FontLibrary: face '" + name + "' given twice; the first is kept");
        return existing;
    }
    _faces.push_back({name, file, {}, false, {}});
    return static_cast<int>(_faces.size()) - 1;
}

void FontLibrary::SetFamily(const std::string& family, const std::vector<std::string>& faces) {
    std::vector<int> list;
    for (const auto& name : faces) {
        int face = FindFace(name);
        if (face < 0) {
            Log::Error("FontLibrary: family '" + family + "' names unknown face '" + name + "'");
        } else {
            list.push_back(face);
        }
    }
    _resolved.clear();
    for (auto& [name, existing] : _families) {
        if (name == family) {
            // Replacing in place keeps the family's position, which matters because Faces falls
            // back to the first one.
            existing = std::move(list);
            return;
        }
    }
    _families.emplace_back(family, std::move(list));
}

void FontLibrary::SetLanguageFaces(const std::string& language,
                                   const std::vector<std::string>& faces) {
    std::vector<int> list;
    for (const auto& name : faces) {
        int face = FindFace(name);
        if (face < 0) {
            Log::Error("FontLibrary: language '" + language + "' names unknown face '" + name +
                       "'");
        } else {
            list.push_back(face);
        }
    }
    _resolved.clear();
    // Regional variants share one entry, so a list set for "zh-TW" replaces one set for "zh-CN".
    _languages[LowerLanguage(language)] = std::move(list);
}

// Puts the language's faces before the family's, without repeats. With all built-in fonts loaded
// as 0, 1 and 2, "Regular" gives 0, 2 for "en" but 2, 0 for "ja". The returned reference points
// into _resolved, so adding a face or setting a family or language invalidates it.
const std::vector<int>& FontLibrary::Faces(std::string_view family, std::string_view language) {
    // The separator keeps pairs apart that would otherwise join to the same text, such as "ab"
    // with "c" and "a" with "bc".
    std::string key = std::string(family) + '\x1f' + LowerLanguage(language);
    if (auto it = _resolved.find(key); it != _resolved.end()) {
        return it->second;
    }
    const std::vector<int>* base = nullptr;
    for (const auto& [name, list] : _families) {
        if (name == family) {
            base = &list;
        }
    }
    // An unknown family uses the first one set; with no families, the loop below offers all faces
    // in the order they were added.
    if (!base && !_families.empty()) {
        base = &_families.front().second;
    }
    std::vector<int> order;
    if (auto lang = _languages.find(LowerLanguage(language)); lang != _languages.end()) {
        order = lang->second;
    }
    if (base) {
        for (int face : *base) {
            if (std::find(order.begin(), order.end(), face) == order.end()) {
                order.push_back(face);
            }
        }
    } else {
        for (int i = 0; i < FaceCount(); ++i) {
            order.push_back(i);
        }
    }
    return _resolved.emplace(key, std::move(order)).first->second;
}

// Returns null for a bad index, an unreadable file or a failed open. The library keeps ownership
// of the font and closes it in its destructor, so callers must not close it.
TTF_Font* FontLibrary::Get(int face, int pixelSize) {
    if (face < 0 || face >= FaceCount() || !_ttf) {
        return nullptr;
    }
    // Clamped before the lookup, so sizes 0 and 1 share one cached font.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto& f = _faces[face];
    auto it = f.sizes.find(pixelSize);
    if (it != f.sizes.end()) {
        // May be null: a failed open is cached too, so it is neither retried nor logged again on
        // later calls.
        return it->second;
    }
    // The file is read once and its bytes serve all sizes of the face. The unreadable flag stops a
    // failing read from being repeated on each call.
    if (f.data.empty() && !f.unreadable) {
        std::string error;
        auto bytes = RegularFile::Read(f.file, kMaxFaceBytes, error);
        if (bytes && !bytes->empty()) {
            f.data.assign(bytes->begin(), bytes->end());
        } else {
            Log::Error("FontLibrary: cannot read font '" + f.name + "' from " +
                       (bytes ? "\"" + f.file + "\": it is empty" : error));
            f.unreadable = true;
        }
    }
    if (f.unreadable) {
        return nullptr;
    }
    // SDL does not copy the memory, and the open font keeps reading from it, so f.data must stay
    // unchanged while any size is open. The 1 in the next call makes SDL_ttf close the stream
    // itself, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(f.data.data(), static_cast<int>(f.data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::Error("FontLibrary: cannot open face '" + f.name + "': " + TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    f.sizes.emplace(pixelSize, font);
    return font;
}

bool FontLibrary::HasGlyph(int face, char32_t codepoint) {
    // Face in the upper 32 bits, code point in the lower: face 2 with U+0041 gives 0x200000041, so
    // no two pairs collide.
    uint64_t key = (static_cast<uint64_t>(face) << 32) | codepoint;
    if (auto it = _glyphPresence.find(key); it != _glyphPresence.end()) {
        return it->second;
    }
    // Whether a glyph exists does not depend on size, so one fixed size answers for all. A face
    // that cannot be opened is remembered as lacking the glyph.
    TTF_Font* font = Get(face, 16);
    bool has = font && TTF_GlyphIsProvided32(font, codepoint) != 0;
    _glyphPresence.emplace(key, has);
    return has;
}

}  // namespace Engine
