#pragma once

namespace SoundForge {

class RecipeBook;

/// One registration function per theme; each adds the recipes of its categories.
void AddAirHornRecipes(RecipeBook& book);    // Air Horns
void AddFartRecipes(RecipeBook& book);       // Farts
void AddAnimalRecipes(RecipeBook& book);     // Farm Animals, Pets, Birds
void AddCartoonRecipes(RecipeBook& book);    // Cartoon, Toys
void AddScaryRecipes(RecipeBook& book);      // Scary
void AddClipperRecipes(RecipeBook& book);    // Hair Clippers
void AddSirenRecipes(RecipeBook& book);      // Sirens, Whistles
void AddHouseholdRecipes(RecipeBook& book);  // Door, Kitchen
void AddCrowdRecipes(RecipeBook& book);      // Crowd
void AddBodyRecipes(RecipeBook& book);       // Burps, Sneezes
void AddExplosionRecipes(RecipeBook& book);  // Explosions, Weather
void AddLaserRecipes(RecipeBook& book);      // Lasers
void AddPhoneRecipes(RecipeBook& book);      // Phone Rings, Bells
void AddPartyRecipes(RecipeBook& book);      // Party Horns, Drum Rolls, Game Show, Magic
void AddSpaceRecipes(RecipeBook& book);      // Robots, Aliens, Space Ships
void AddGameRecipes(RecipeBook& book);       // game effect packs and the button click
void AddMusicRecipes(RecipeBook& book);      // the rhythm game's music

void AddAllRecipes(RecipeBook& book);

}  // namespace SoundForge
