/*
 * Keeps recipes in a sorted map, so Keys comes out in key order. All fills its book on first use,
 * and later calls share it.
 */
#include "forge/RecipeBook.h"

#include <cstdio>

#include "recipes/Recipes.h"

namespace SoundForge {

const RecipeBook& RecipeBook::All() {
    static const RecipeBook book = [] {
        RecipeBook b;
        AddAllRecipes(b);
        return b;
    }();
    return book;
}

void RecipeBook::Add(std::string key, Recipe recipe) {
    if (_recipes.count(key) != 0) {
        std::fprintf(stderr, "soundforge: recipe \"%s\" is defined twice\n", key.c_str());
    }
    // After the warning, the later definition replaces the earlier one.
    _recipes[std::move(key)] = std::move(recipe);
}

const Recipe* RecipeBook::Find(std::string_view key) const {
    // The map's transparent comparison allows lookup by string_view without building a string.
    const auto found = _recipes.find(key);
    return found == _recipes.end() ? nullptr : &found->second;
}

std::vector<std::string> RecipeBook::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, recipe] : _recipes) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace SoundForge
