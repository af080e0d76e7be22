#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

std::string LowerLanguage(std::string_view language) {
    std::string s(language.substr(0, language.find_first_of("-_")));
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

bool FontLibrary::Load(const ContentRoots& roots) {
    nlohmann::json config;
    if (auto path = roots.Resolve("fonts.json")) {
        std::ifstream in(*path);
        config = nlohmann::json::parse(in, nullptr, false);
        if (config.is_discarded() || !config.is_object()) {
            Log::Error("FontLibrary: '" + path->string() +
                       "' is not a JSON object; using defaults");
            config = nullptr;
        }
    }
    if (config.is_null()) {
        config = {{"faces",
                   {{"DejaVuSans", kDejaVu},
                    {"DejaVuSans-Bold", kDejaVuBold},
                    {"DroidSansFallback", kDroid}}},
                  {"families",
                   {{"Regular", {"DejaVuSans", "DroidSansFallback"}},
                    {"Bold", {"DejaVuSans-Bold", "DroidSansFallback"}}}},
                  {"languages",
                   {{"zh", {"DroidSansFallback"}},
                    {"cn", {"DroidSansFallback"}},
                    {"ja", {"DroidSansFallback"}},
                    {"jp", {"DroidSansFallback"}}}}};
    }
    if (auto faces = config.find("faces"); faces != config.end() && faces->is_object()) {
        for (auto& [name, file] : faces->items()) {
            if (!file.is_string()) {
                Log::Error("FontLibrary: face '" + name + "' needs a file name");
                continue;
            }
            std::string f = file.get<std::string>();
            if (!f.empty() && f.front() != '/') {
                auto resolved = roots.Resolve(f);
                if (!resolved) {
                    Log::Error("FontLibrary: font file '" + f + "' not found in the content roots");
                    continue;
                }
                f = resolved->string();
            }
            AddFace(name, f);
        }
    }
    if (auto families = config.find("families");
        families != config.end() && families->is_object()) {
        for (auto& [name, list] : families->items()) {
            if (list.is_array()) {
                SetFamily(name, list.get<std::vector<std::string>>());
            }
        }
    }
    if (auto languages = config.find("languages");
        languages != config.end() && languages->is_object()) {
        for (auto& [name, list] : languages->items()) {
            if (list.is_array()) {
                SetLanguageFaces(name, list.get<std::vector<std::string>>());
            }
        }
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

int FontLibrary::AddFace(const std::string& name, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (data.empty()) {
        Log::Error("FontLibrary: cannot read font '" + name + "' from '" + file + "'");
        return -1;
    }
    _resolved.clear();
    int existing = FindFace(name);
    if (existing >= 0) {
        Log::Warning("FontLibrary: face '" + name + "' given twice; the first is kept");
        return existing;
    }
    _faces.push_back({name, std::move(data), {}});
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
    _languages[LowerLanguage(language)] = std::move(list);
}

const std::vector<int>& FontLibrary::Faces(std::string_view family, std::string_view language) {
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

TTF_Font* FontLibrary::Get(int face, int pixelSize) {
    if (face < 0 || face >= FaceCount() || !_ttf) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto& f = _faces[face];
    auto it = f.sizes.find(pixelSize);
    if (it != f.sizes.end()) {
        return it->second;
    }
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
    uint64_t key = (static_cast<uint64_t>(face) << 32) | codepoint;
    if (auto it = _glyphPresence.find(key); it != _glyphPresence.end()) {
        return it->second;
    }
    TTF_Font* font = Get(face, 16);
    bool has = font && TTF_GlyphIsProvided32(font, codepoint) != 0;
    _glyphPresence.emplace(key, has);
    return has;
}

}  // namespace Engine
