#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/Buffer.h"
#include "dsp/Random.h"

namespace SoundForge {

/// A recipe renders one sound from a seeded generator; the same seed gives the same samples.
using Recipe = std::function<Buffer(Random&)>;

/// Every recipe of the app, by clip asset key without the ".wav" ("FarmAnimals/Angry Cow").
/// The catalogues decide which clips exist; the book only knows how to make them.
class RecipeBook {
public:
    /// The app's full book, built once.
    static const RecipeBook& All();

    void Add(std::string key, Recipe recipe);
    const Recipe* Find(std::string_view key) const;
    std::vector<std::string> Keys() const;

private:
    std::map<std::string, Recipe, std::less<>> _recipes;
};

}  // namespace SoundForge
