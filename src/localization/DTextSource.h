#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace DTools {

/// A dictionary of localized texts read from one XML text resource. The resource holds one
/// element per entry and one attribute per language; only the texts of the current language are
/// kept in memory. The language follows the device at each loading unless
/// `runtimeLanguageDefinition` is cleared.
///
/// A missing key is never fatal: the lookup logs an error and yields the empty text. A resource
/// that cannot be read or parsed leaves the dictionary empty, with an error in the log.
///
/// It is a component so that scenes can carry a dictionary of their own, but nothing in it
/// needs an object: tools may use one on its own.
class DTextSource : public Engine::Component {
    GW_COMPONENT(DTextSource, Engine::Component)
public:
    class Key;

    static constexpr std::string_view DEFAULT_LANGUAGE_CODE = "EN";

    DTextSource();
    ~DTextSource() override;

    void Reflect(Engine::FieldVisitor& visitor) override;

    /// Loads the dictionary unless it is loaded already and `forced` is false.
    void Init(bool forced);

    /// The text of the key made of `key` followed by `moreKeys`; empty when absent.
    template <std::convertible_to<std::string_view>... More>
    std::string GetLocalText(std::string_view key, More&&... moreKeys);
    /// The text at `index` in load order; empty when out of range.
    std::string GetLocalText(int index);

    int KeysTotal() const { return static_cast<int>(_texts.size()); }

    /// Reloads in `other`; an unknown code ends up as "EN".
    void ChangeLanguage(std::string_view other);

    const std::vector<std::string>& ExtraKeys() const { return _extraKeys; }
    const std::vector<std::string>& LanguageCodes() const { return _languageCodes; }
    bool Inited() const { return _inited; }

    /// The code `_SystemLanguagesToCodes` gives for a platform language, or empty when none.
    static std::string CodeForSystemLanguage(std::string_view systemLanguage);

    /// Authored: the name of the built-in text resource.
    std::string resource;
    /// The current language code.
    std::string language;
    /// Authored: take the language from the device at each loading.
    bool runtimeLanguageDefinition = true;

private:
    std::string Lookup(const Key& key);
    void Load();
    void Clear();
    bool Add(Key key, std::string text);

    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct KeyEqual {
        bool operator()(const Key& a, const Key& b) const;
    };

    // Load order is kept beside the hash index, so index lookups see entries as authored.
    std::vector<std::string> _texts;
    std::unordered_map<Key, size_t, KeyHash, KeyEqual> _index;
    std::vector<std::string> _extraKeys;
    std::vector<std::string> _languageCodes;
    bool _inited = false;
};

/// The parts of an entry's key: the entry's name, then the values of the key attributes.
class DTextSource::Key {
public:
    Key() = default;
    Key(std::string part) : _allKeys{std::move(part)} {}
    Key(const char* part) : _allKeys{std::string(part)} {}
    Key(std::vector<std::string> parts) : _allKeys(std::move(parts)) {}

    const std::vector<std::string>& Parts() const { return _allKeys; }
    operator const std::vector<std::string>&() const { return _allKeys; }

    /// "[first], second, third"; empty for a key without parts.
    std::string ToString() const;

    /// Part-wise, case-sensitive equality with a hash that agrees with it.
    struct EqualityComparer {
        bool operator()(const Key& a, const Key& b) const { return a._allKeys == b._allKeys; }
        uint32_t GetHashCode(const Key& key) const;
    };

private:
    std::vector<std::string> _allKeys;
};

template <std::convertible_to<std::string_view>... More>
std::string DTextSource::GetLocalText(std::string_view key, More&&... moreKeys) {
    Init(false);
    std::vector<std::string> parts;
    parts.reserve(1 + sizeof...(More));
    parts.emplace_back(key);
    (parts.emplace_back(std::string_view(moreKeys)), ...);
    return Lookup(Key(std::move(parts)));
}

}  // namespace DTools
