/*
 * Checks how a sound catalogue loaded from test data derives its keys, builds its sound records on
 * demand, and loads and releases their clips. SetUp hands the tests one filled and one empty
 * category. Records are built inside the load call, while clips arrive when the test world runs a
 * frame, so many assertions depend on which side of world.Frames they stand.
 */
#include <gtest/gtest.h>

#include "catalogue/SoundsHolder.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Content.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick {
namespace {

class SoundsHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to be set before the load below, which names the catalogue by a relative
        // path.
        Engine::Content::SetRoots({GW_TEST_DATA_DIR});
        Engine::RegisterAudioAssets();
        holder = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/Farm.json");
        ASSERT_TRUE(holder);
        // The tests rely on the order in the data: index 0 has two sounds, index 1 has none.
        farm = holder->SoundCategories()[0];
        empty = holder->SoundCategories()[1];
    }
    // Declared first, so it is built before the pointers below and destroyed after them.
    Engine::Testing::TestWorld world;
    std::shared_ptr<SoundsHolder> holder;
    std::shared_ptr<SoundsHolder::SoundCategory> farm, empty;
};

TEST_F(SoundsHolderTest, KeysComposeFromAuthoredNames) {
    EXPECT_EQ(farm->NameKey(), "category_farmanimals");
    // Keys are lower case with underscores for spaces, while the asset key on the next line keeps
    // the authored case and space.
    EXPECT_EQ(farm->SoundNameKey("Angry Cow"), "sound_farmanimals_angry_cow");
    EXPECT_EQ(farm->SoundAssetKey("Angry Cow"), "FarmAnimals/Angry Cow.wav");
    EXPECT_EQ(farm->Type(), SoundsHolder::CategoryType::Ad);
    EXPECT_FALSE(farm->UseInHitGame());
    EXPECT_TRUE(empty->UseInHitGame()) << "the default";
    auto special = holder->SpecialScreens()[0];
    EXPECT_EQ(special->NameKey(), "category_talkingcactus");
    EXPECT_EQ(special->ScreenType(), ProjectConstants::UIScreenType::TalkingCactus);
    EXPECT_EQ(holder->AssetName(), "Farm");
    EXPECT_EQ(empty->GetKeys(), "<category_emptybarn EN=\"emptybarn en\" RU=\"emptybarn ru\"/>\n");
}

TEST_F(SoundsHolderTest, SoundsAreBuiltOnFirstLoadInKeyOrder) {
    EXPECT_EQ(farm->SoundsCount(), 2);
    EXPECT_FALSE(farm->Sounds());
    // Asking for one index builds the records of the whole category, not just that one.
    farm->LoadSoundByIndex(1);
    ASSERT_TRUE(farm->Sounds());
    ASSERT_EQ(farm->Sounds()->size(), 2u);
    EXPECT_EQ((*farm->Sounds())[0]->rawKey, "Angry Cow");
    EXPECT_EQ((*farm->Sounds())[1]->nameKey, "sound_farmanimals_missing_goat");
    empty->LoadSounds();
    ASSERT_TRUE(empty->Sounds());
    EXPECT_TRUE(empty->Sounds()->empty());
    world.Frames(1);
    EXPECT_EQ(world.runtime().Assets().InFlight(), 0u);
}

TEST_F(SoundsHolderTest, ClipsArriveLaterAndEachLoadRaisesTheEvent) {
    farm->LoadSounds();
    auto cow = (*farm->Sounds())[0];
    auto goat = (*farm->Sounds())[1];
    int cowEvents = 0, goatEvents = 0;
    cow->EventClipSet.Add([&] { ++cowEvents; });
    goat->EventClipSet.Add([&] { ++goatEvents; });
    // This second load is requested before the first has finished. Both complete in the next
    // frame, which is why the cow's event is raised twice.
    farm->LoadSounds();
    EXPECT_EQ(cowEvents, 0) << "never inside the call";
    world.Frames(1);
    EXPECT_EQ(cowEvents, 2);
    EXPECT_EQ(goatEvents, 0) << "a failed load notifies nobody";
    ASSERT_TRUE(cow->Clip());
    EXPECT_NEAR(cow->Clip()->Length(), 0.1f, 1e-3f);
    EXPECT_FALSE(goat->Clip());
}

TEST_F(SoundsHolderTest, ReleaseDropsClipsAndTheirSubscribersOnly) {
    farm->ReleaseSounds();  // never built: nothing happens
    EXPECT_FALSE(farm->Sounds());
    farm->LoadSounds();
    world.Frames(1);
    auto cow = (*farm->Sounds())[0];
    auto goat = (*farm->Sounds())[1];
    int cowEvents = 0, goatEvents = 0;
    cow->EventClipSet.Add([&] { ++cowEvents; });
    goat->EventClipSet.Add([&] { ++goatEvents; });
    farm->ReleaseSounds();
    EXPECT_FALSE(cow->Clip());
    EXPECT_EQ(cowEvents, 0) << "subscribers go before the clip is cleared";
    EXPECT_FALSE(cow->EventClipSet.HasSubscribers());
    EXPECT_TRUE(goat->EventClipSet.HasSubscribers()) << "a sound without a clip keeps them";
    // The test still holds the cow's record here, so the count shows that the record itself gave
    // up its clip.
    EXPECT_EQ(world.runtime().Assets().RefCount("FarmAnimals/Angry Cow.wav"), 0);
}

TEST_F(SoundsHolderTest, CategoryListIsACopyOfTheCatalogues) {
    auto list = holder->SoundCategories();
    list.erase(list.begin());
    EXPECT_EQ(holder->SoundCategories().size(), 2u);
    EXPECT_EQ(holder->SoundCategories()[0], farm) << "the records are the catalogue's own";
}

}  // namespace
}  // namespace Gigglewick
