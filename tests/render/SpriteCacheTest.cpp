/*
 * Runs the sprite cache on real PNG and JSON files in a temporary directory that is made before
 * each test and deleted after it. Tests write the files they need, build a cache over one or more
 * content roots, ask for sprites by key and then check the sprite, the logged errors or the drawn
 * pixels. A key that cannot be served still has to give a sprite, marked as fallback, and an error
 * in the log.
 */
#include "engine/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <fstream>

#include "LogCapture.h"
#include "RenderTestSupport.h"

namespace Engine::Testing {
namespace {

class SpriteCacheTest : public HeadlessScreen {
protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        root =
            std::filesystem::temp_directory_path() / ("gw_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "sprites");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void WritePng(const std::filesystem::path& path, int w, int h) {
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    std::filesystem::path root;
};

TEST_F(SpriteCacheTest, LoadsByKeyWithSidecarAndCaches) {
    WritePng(root / "sprites" / "panel.png", 24, 16);
    // Four different border values make a swapped side show up.
    std::ofstream(root / "sprites" / "panel.json")
        << R"({"border": [5, 6, 7, 8], "pixelsPerUnit": 200})";
    SpriteCache cache(*renderer, ContentRoots({root}));
    auto sprite = cache.Get("sprites/panel");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->fallback);
    EXPECT_EQ(sprite->rect, (RectInt{0, 0, 24, 16}));
    EXPECT_EQ(sprite->border, (Border{5, 6, 7, 8}));
    EXPECT_EQ(sprite->pixelsPerUnit, 200);
    EXPECT_EQ(cache.Get("sprites/panel.png"), sprite);  // same entry with or without extension
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(SpriteCacheTest, EarlierRootShadowsLaterOne) {
    auto build = root / "build";
    // The two files differ in size, so the width tells which root was used: 8 means the first one.
    WritePng(build / "sprites" / "star.png", 8, 8);
    WritePng(root / "sprites" / "star.png", 4, 4);
    SpriteCache cache(*renderer, ContentRoots({build, root}));
    EXPECT_EQ(cache.Get("sprites/star")->rect.w, 8);
}

TEST_F(SpriteCacheTest, MissingSpriteGivesVisibleFallbackAndOneError) {
    LogCapture log;
    SpriteCache cache(*renderer, ContentRoots({root}));
    auto sprite = cache.Get("sprites/nothing");
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_TRUE(sprite->fallback);
    cache.Get("sprites/nothing");
    // The second request for the same missing key must not log again.
    EXPECT_EQ(log.Errors("sprites/nothing.png"), 1);

    QuadParams q;
    q.destination = {0, 0, 32, 32};
    renderer->DrawQuad(*sprite->texture, q);
    // The fallback picture is patterned: magenta at its corner, black eight pixels further right.
    EXPECT_TRUE(Near(Pixel(2, 2), {255, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(10, 2), {0, 0, 0, 255}));
}

TEST_F(SpriteCacheTest, KeysLeavingTheRootsAreRefused) {
    // The file exists, so the refusal comes from the key and not from a failed lookup. Both a
    // climbing relative path and an absolute one are tried.
    WritePng(root / "outside.png", 4, 4);
    LogCapture log;
    SpriteCache cache(*renderer, ContentRoots({root / "sprites"}));
    EXPECT_TRUE(cache.Get("../outside.png")->fallback);
    EXPECT_TRUE(cache.Get((root / "outside.png").string())->fallback);
    EXPECT_EQ(log.Errors("refused"), 2);
}

TEST_F(SpriteCacheTest, BrokenFilesFallBackWithoutCrashing) {
    std::ofstream(root / "sprites" / "junk.png") << "not a png";
    WritePng(root / "sprites" / "odd.png", 4, 4);
    std::ofstream(root / "sprites" / "odd.json") << "{ border: ";
    LogCapture log;
    SpriteCache cache(*renderer, ContentRoots({root}));
    EXPECT_TRUE(cache.Get("sprites/junk")->fallback);
    auto odd = cache.Get("sprites/odd");
    EXPECT_FALSE(odd->fallback);
    EXPECT_TRUE(odd->border.IsZero());
    // One error for each broken file. A bad sidecar costs only its settings: the picture itself is
    // still loaded, with a zero border.
    EXPECT_EQ(log.Errors(), 2);
}

}  // namespace
}  // namespace Engine::Testing
