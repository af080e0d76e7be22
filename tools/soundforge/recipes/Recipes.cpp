/*
 * Fills a RecipeBook by handing it to each theme's registration function in turn; a new theme has
 * to be called from here for its recipes to join the rest.
 */
#include "recipes/Recipes.h"

namespace SoundForge {

void AddAllRecipes(RecipeBook& book) {
    AddAirHornRecipes(book);
    AddFartRecipes(book);
    AddAnimalRecipes(book);
    AddCartoonRecipes(book);
    AddScaryRecipes(book);
    AddClipperRecipes(book);
    AddSirenRecipes(book);
    AddHouseholdRecipes(book);
    AddCrowdRecipes(book);
    AddBodyRecipes(book);
    AddExplosionRecipes(book);
    AddLaserRecipes(book);
    AddPhoneRecipes(book);
    AddPartyRecipes(book);
    AddSpaceRecipes(book);
    AddGameRecipes(book);
    AddMusicRecipes(book);
}

}  // namespace SoundForge
