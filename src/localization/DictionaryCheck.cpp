/*
 * Checks a dictionary resource and returns its problems as lines of text; an empty result means
 * that none was found. Run() stops at once when the resource cannot be read or parsed. Otherwise
 * it walks the entries once, collecting their names in a set, and afterwards compares the required
 * keys with that set. RunOnAppDictionary() adds the program's keys to the caller's and runs the
 * same check.
 */
#include "localization/DictionaryCheck.h"

#include <pugixml.hpp>

#include <optional>
#include <set>

#include "localization/BuiltInResources.h"
#include "localization/LocalizationKeys.h"

namespace DTools {

const std::vector<std::string>& DictionaryCheck::Languages() {
    // Run() compares the first entry's attributes with this list as a whole, so the order counts
    // too.
    static const std::vector<std::string> languages{"EN", "RU", "CN", "JP", "DE", "PT"};
    return languages;
}

std::vector<std::string> DictionaryCheck::Run(std::string_view resource,
                                              const std::vector<std::string>& requiredKeys) {
    std::vector<std::string> problems;
    const std::string where = BuiltInResources::KeyOf(resource) + ": ";
    std::optional<std::string> text = BuiltInResources::ReadText(resource);
    if (!text) {
        problems.push_back(where + "cannot be read");
        return problems;
    }
    pugi::xml_document document;
    if (pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size()); !parsed) {
        problems.push_back(where + "not well-formed XML: " + parsed.description());
        return problems;
    }
    bool first = true;
    std::set<std::string> present;
    for (pugi::xml_node entry : document.document_element().children()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }
        const std::string name = entry.name();
        if (first) {
            // The first entry decides the file's languages; anything else there would turn
            // into a key attribute that every lookup of the app lacks.
            std::vector<std::string> attributes;
            for (pugi::xml_attribute attribute : entry.attributes()) {
                attributes.emplace_back(attribute.name());
            }
            if (attributes != Languages()) {
                problems.push_back(where + "the first entry \"" + name +
                                   "\" must carry exactly EN, RU, CN, JP, DE, PT in this order");
            }
            first = false;
        }
        // insert() reports false when the name is already in the set, so a name used three times
        // gives two lines.
        if (!present.insert(name).second) {
            problems.push_back(where + "\"" + name + "\" appears more than once");
        }
        for (const std::string& language : Languages()) {
            // An absent attribute reads as an empty string in pugixml, so this one test catches
            // both a missing and an empty text.
            if (*entry.attribute(language.c_str()).value() == '\0') {
                problems.push_back(where + "\"" + name + "\" has no " + language + " text");
            }
        }
    }
    for (const std::string& key : requiredKeys) {
        if (!present.count(key)) {
            problems.push_back(where + "\"" + key + "\" is missing");
        }
    }
    return problems;
}

std::vector<std::string> DictionaryCheck::RunOnAppDictionary(std::vector<std::string> moreKeys) {
    for (std::string_view key : LocalizationKeys::Program()) {
        moreKeys.emplace_back(key);
    }
    return Run("Localization", moreKeys);
}

}  // namespace DTools
