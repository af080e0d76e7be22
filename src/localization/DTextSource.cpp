/*
 * Reads an XML resource into a list of texts in one language and a hash index from key to list
 * position. Lookups by key or number first call Init(), which runs Load() once; ChangeLanguage()
 * and a forced Init() load again. Load() clears the old contents, settles the language, checks the
 * document, takes the layout from the first entry and only then adds entries. Add() keeps list and
 * index in step, and Lookup() relies on that. A failed load still counts as loaded.
 */
#include "localization/DTextSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "localization/BuiltInResources.h"
#include "localization/LocaleLanguage.h"
#include "localization/SystemLanguageProvider.h"

namespace DTools {
namespace {

// The languages the app is translated into, in the order files list them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> _SystemLanguagesToCodes{{
    {"English", "EN"},
    {"Russian", "RU"},
    {"ChineseSimplified", "CN"},
    {"Japanese", "JP"},
    {"German", "DE"},
    {"Portuguese", "PT"},
}};

constexpr std::string_view kDuplicateMessage =
    "В словаре локализации есть дубликаты! Они будут пропущены.";
constexpr std::string_view kMissingKeyMessage = "Не найден ключ локализации: ";
constexpr std::string_view kUnknownLanguageMessage =
    "Язык сменён на неизвестый, будет использован язык по умолчанию.";

// Load() sorts the first entry's attributes with this: a match is a language, anything else
// becomes part of the key. Case matters, so "en" would count as a key attribute.
bool IsLanguageCode(std::string_view name) {
    return std::any_of(_SystemLanguagesToCodes.begin(), _SystemLanguagesToCodes.end(),
                       [&](const auto& entry) { return entry.second == name; });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

// The attribute as markup: the parser has decoded every reference, so the three characters
// that markup cannot carry bare are escaped again; quotes and the rest stay as they are.
std::string InnerMarkup(const pugi::xml_attribute& attribute) {
    std::string out;
    // The decoded value "Q&A <1>" comes out as "Q&amp;A &lt;1&gt;".
    for (const char* c = attribute.value(); *c; ++c) {
        switch (*c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += *c;
        }
    }
    return out;
}

uint32_t StringHash(const std::string& text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // Bytes are taken as unsigned, since a signed char would extend its sign into the upper bits
    // and give other hashes for non-ASCII text.
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

std::string QuotedName(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

std::string DTextSource::Key::ToString() const {
    if (_allKeys.empty()) {
        return {};
    }
    std::string out = "[" + _allKeys.front() + "]";
    for (size_t i = 1; i < _allKeys.size(); ++i) {
        out += ", " + _allKeys[i];
    }
    return out;
}

uint32_t DTextSource::Key::EqualityComparer::GetHashCode(const Key& key) const {
    uint32_t hash = 19;
    for (const std::string& part : key._allKeys) {
        // Multiplying before adding makes the order of parts count: {"a", "b"} and {"b", "a"}
        // normally differ. Overflow just wraps, as the type is unsigned, and a key without parts
        // hashes to 19.
        hash = hash * 31u + StringHash(part);
    }
    return hash;
}

size_t DTextSource::KeyHash::operator()(const Key& key) const {
    return Key::EqualityComparer{}.GetHashCode(key);
}

bool DTextSource::KeyEqual::operator()(const Key& a, const Key& b) const {
    return Key::EqualityComparer{}(a, b);
}

GW_REGISTER_COMPONENT(DTextSource)

DTextSource::DTextSource() = default;
DTextSource::~DTextSource() = default;

void DTextSource::Reflect(Engine::FieldVisitor& visitor) {
    Super::Reflect(visitor);
    visitor.Field("resource", resource);
    visitor.Field("language", language);
    visitor.Field("runtimeLanguageDefinition", runtimeLanguageDefinition);
}

std::string DTextSource::CodeForSystemLanguage(std::string_view systemLanguage) {
    for (const auto& [name, code] : _SystemLanguagesToCodes) {
        // Codes match in either case, names only exactly: "ru" and "Russian" both give "RU".
        if (EqualsIgnoringCase(systemLanguage, code) || systemLanguage == name) {
            return std::string(code);
        }
    }
    // This spelling is not a locale, so FromLocale() below would answer "Unknown" for it.
    if (systemLanguage == "Chinese (Simplified)") {
        return "CN";
    }
    // What is left is read as a locale: "pt_BR" becomes "Portuguese" and then "PT". "zh_TW"
    // becomes "ChineseTraditional", which the table lacks, so the result is empty and Load() falls
    // back to EN.
    std::string name = LocaleLanguage::FromLocale(systemLanguage);
    for (const auto& [known, code] : _SystemLanguagesToCodes) {
        if (name == known) {
            return std::string(code);
        }
    }
    return {};
}

void DTextSource::Init(bool forced) {
    if (_inited && !forced) {
        return;
    }
    Load();
    // Also after a failed load: the resource is built in and reads the same until a forced
    // reload, so a broken file costs one parse and one error, not one per lookup.
    _inited = true;
}

std::string DTextSource::GetLocalText(int index) {
    Init(false);
    if (index < 0 || index >= KeysTotal()) {
        return {};
    }
    return _texts[static_cast<size_t>(index)];
}

void DTextSource::ChangeLanguage(std::string_view other) {
    if (std::find(_languageCodes.begin(), _languageCodes.end(), other) == _languageCodes.end()) {
        Engine::Log::Info(kUnknownLanguageMessage);
    }
    language = std::string(other);
    // Init(false) returns at once while this is true, so without the reset the old texts would
    // stay.
    _inited = false;
    Init(false);
}

std::string DTextSource::Lookup(const Key& key) {
    if (auto it = _index.find(key); it != _index.end()) {
        return _texts[it->second];
    }
    Engine::Log::Error(std::string(kMissingKeyMessage) + key.ToString());
    return {};
}

void DTextSource::Clear() {
    _texts.clear();
    _index.clear();
    _extraKeys.clear();
    _languageCodes.clear();
}

bool DTextSource::Add(Key key, std::string text) {
    // The position stored is the one the text gets from push_back below. When the key exists
    // already, neither container changes, so the first entry wins and positions stay valid.
    if (!_index.try_emplace(std::move(key), _texts.size()).second) {
        return false;
    }
    _texts.push_back(std::move(text));
    return true;
}

void DTextSource::Load() {
    // Comes first so that the early returns below leave an empty dictionary and not the texts of
    // the former language.
    Clear();
    if (runtimeLanguageDefinition) {
        language = CodeForSystemLanguage(SystemLanguageProvider::Get());
        if (language.empty()) {
            language = std::string(DEFAULT_LANGUAGE_CODE);
        }
    }

    std::optional<std::string> text = BuiltInResources::ReadText(resource);
    if (!text) {
        return;  // already logged
    }
    const std::string prefix = "Localization resource " + QuotedName(resource);
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
        Engine::Log::Error(prefix + " is empty; the dictionary is empty");
        return;
    }
    pugi::xml_document document;
    // The default flags drop a DOCTYPE without leaving a node; parse_doctype keeps it, so that the
    // loop below can find and refuse it.
    pugi::xml_parse_result parsed =
        document.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed) {
        Engine::Log::Error(prefix + " is not well-formed XML (" + parsed.description() +
                           " at offset " + std::to_string(parsed.offset) +
                           "); the dictionary is empty");
        return;
    }
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            // Entity declarations have no place in a dictionary and only invite expansion
            // tricks; such a file is refused outright.
            Engine::Log::Error(prefix +
                               " contains a DOCTYPE, which is not allowed; the "
                               "dictionary is empty");
            return;
        }
        if (node.type() == pugi::node_element) {
            if (root) {
                Engine::Log::Error(prefix +
                                   " has more than one root element; the dictionary "
                                   "is empty");
                return;
            }
            root = node;
        }
    }
    pugi::xml_node first = root.find_child(
        [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    if (!first) {
        Engine::Log::Error(prefix + " has no entries; the dictionary is empty");
        return;
    }

    // The first entry alone decides the layout of the whole file.
    for (pugi::xml_attribute attribute : first.attributes()) {
        std::string name = attribute.name();
        // A first entry with the attributes id, EN and RU gives _extraKeys {id} and _languageCodes
        // {EN, RU}; later entries cannot add to either list.
        auto& list = IsLanguageCode(name) ? _languageCodes : _extraKeys;
        if (std::find(list.begin(), list.end(), name) == list.end()) {
            list.push_back(std::move(name));
        }
    }
    // A language that the first entry does not offer is replaced by EN before any entry is
    // selected.
    if (language.empty() ||
        std::find(_languageCodes.begin(), _languageCodes.end(), language) == _languageCodes.end()) {
        language = std::string(DEFAULT_LANGUAGE_CODE);
    }

    std::vector<pugi::xml_node> selected;
    for (pugi::xml_node node : root.children()) {
        // An entry that lacks the attribute is left out, so its key is reported as missing on
        // lookup. One with an empty attribute is kept, for the EN fallback below.
        if (node.type() == pugi::node_element && node.attribute(language.c_str())) {
            selected.push_back(node);
        }
    }
    _texts.reserve(selected.size());
    _index.reserve(selected.size());

    for (const pugi::xml_node& node : selected) {
        std::vector<std::string> parts{node.name()};
        // Parts follow the order of _extraKeys, and a lookup must pass them in that order: an
        // entry door with id="2" is found by GetLocalText("door", "2").
        for (const std::string& extra : _extraKeys) {
            pugi::xml_attribute attribute = node.attribute(extra.c_str());
            if (!attribute) {
                Engine::Log::Error(prefix + ": entry " + QuotedName(node.name()) +
                                   " lacks the key attribute " + QuotedName(extra) +
                                   "; the dictionary is empty");
                // Earlier entries of this load may already be stored; they are dropped so that no
                // half-filled dictionary remains.
                Clear();
                return;
            }
            parts.emplace_back(attribute.value());
        }
        std::string value = InnerMarkup(node.attribute(language.c_str()));
        if (value.empty() && language != DEFAULT_LANGUAGE_CODE) {
            pugi::xml_attribute fallback = node.attribute(DEFAULT_LANGUAGE_CODE.data());
            if (fallback) {
                value = InnerMarkup(fallback);
            } else {
                Engine::Log::Error(prefix + ": entry " + QuotedName(node.name()) + " is empty in " +
                                   language + " and has no " + std::string(DEFAULT_LANGUAGE_CODE) +
                                   " text");
            }
        }
        if (!Add(Key(std::move(parts)), std::move(value))) {
            Engine::Log::Info(kDuplicateMessage);
        }
    }
}

}  // namespace DTools
