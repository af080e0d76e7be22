/*
 * Compares two lists of draw commands and checks which rectangles FrameDamage says must be drawn
 * again. Quad and Screen build the lists; a case alters one copy and passes an unaltered one as
 * the frame before. Changes are found per draw, and the resulting rectangles are grown, merged
 * where they meet, cut at the screen's edge and joined into one when there are too many.
 */
#include <gtest/gtest.h>

#include "engine/render/FrameDamage.h"

namespace Engine::Testing {
namespace {

// The destination, bounds and visible rectangles start out equal and the clip covers the screen,
// so a test can alter one field and know where the damage comes from.
DrawCommand Quad(uint64_t texture, Rect at, uint64_t version = 0) {
    DrawCommand c;
    c.textureId = texture;
    c.textureVersion = version;
    c.params.destination = at;
    c.clip = {0, 0, 400, 400};
    c.bounds = at;
    c.visible = at;
    return c;
}

// A screen of a background and three tiles with an icon each.
std::vector<DrawCommand> Screen() {
    // The cases below rely on this order: the background is 0, tile i is 1 + 2i and its icon 2 +
    // 2i. So l[4] is the middle icon at {165, 45, 50, 50}, and its damage is {164, 44, 52, 52}.
    std::vector<DrawCommand> list{Quad(1, {0, 0, 400, 400})};
    for (int i = 0; i < 3; ++i) {
        const float x = 20.0f + 120.0f * static_cast<float>(i);
        list.push_back(Quad(2, {x, 20, 100, 100}));
        list.push_back(Quad(10 + static_cast<uint64_t>(i), {x + 25, 45, 50, 50}));
    }
    return list;
}

TEST(FrameDamageTest, OnlyWhatChangedIsDrawnAgain) {
    struct Case {
        const char* what;
        std::function<void(std::vector<DrawCommand>&)> change;
        std::vector<Rect> damage;  // whole pixels, one more all round
    };
    const std::vector<Case> cases{
        {"nothing", [](auto&) {}, {}},
        {"an icon's new picture", [](auto& l) { l[2].textureVersion = 1; }, {{44, 44, 52, 52}}},
        {"two icons apart",
         [](auto& l) {
             l[2].textureVersion = 1;
             l[6].textureVersion = 1;
         },
         {{44, 44, 52, 52}, {284, 44, 52, 52}}},
        {"a tile moved: where it was and where it is",
         [](auto& l) {
             // The tile spanned x 140 to 240 and now spans 145 to 245. Together that is 105
             // pixels, or 107 once grown. Its visible rectangle is not moved, so the new place has
             // to come from the bounds.
             l[3].params.destination.x += 5;
             l[3].bounds.x += 5;
         },
         {{139, 19, 107, 102}}},
        {"a new tint", [](auto& l) { l[4].params.tint.a = 0.5f; }, {{164, 44, 52, 52}}},
        {"another clip",
         [](auto& l) {
             // The icon spans x 165 to 215 and is now cut at 200. The part that vanished needs
             // repainting as well, so the damage is still the icon's whole old rectangle.
             l[4].clip = {0, 0, 200, 400};
         },
         {{164, 44, 52, 52}}},
        {"a popup on top",
         [](auto& l) {
             // The span 100.5 to 150.5 is rounded outwards to 100 and 151, then grown to 99 and
             // 152: 53 wide, against 52 for the height, which lies on whole pixels.
             l.push_back(Quad(3, {100.5f, 200, 50, 50}));
         },
         {{99, 199, 53, 52}}},
        {"a tile gone: everything between what stayed",
         [](auto& l) { l.erase(l.begin() + 3, l.begin() + 5); },
         {{139, 19, 102, 102}}},
    };
    for (const Case& c : cases) {
        auto current = Screen();
        c.change(current);
        EXPECT_EQ(FrameDamage(Screen(), current, 400, 400), c.damage) << c.what;
    }
}

// An icon's picture that fills only part of its quad changes only where the old or the new
// picture shows; once the draw itself changes, its whole rectangle is damage again.
TEST(FrameDamageTest, ANewPictureDamagesOnlyWhereEitherPictureShows) {
    struct Case {
        const char* what;
        Rect before, after;  // where each picture's texels can reach
        bool moved;
        std::vector<Rect> damage;
    };
    const std::vector<Case> cases{
        {"the picture moved within its quad",
         {50, 50, 10, 10},
         {60, 55, 10, 10},
         false,
         {{49, 49, 22, 17}}},
        {"two pictures far apart",
         {46, 46, 4, 4},
         {90, 90, 4, 4},
         false,
         {{45, 45, 6, 6}, {89, 89, 6, 6}}},
        {"nothing shows in either", {}, {}, false, {}},
        {"and the quad moved too", {50, 50, 10, 10}, {60, 55, 10, 10}, true, {{44, 44, 54, 52}}},
    };
    for (const Case& c : cases) {
        auto before = Screen(), after = Screen();
        before[2].visible = c.before;
        after[2].visible = c.after;
        after[2].textureVersion = 1;
        if (c.moved) {
            // The quad goes from x 45..95 to 47..97, so the damage is 52 pixels wide plus one on
            // each side, and the visible rectangles no longer narrow it.
            after[2].params.destination.x += 2;
            after[2].bounds.x += 2;
        }
        EXPECT_EQ(FrameDamage(before, after, 400, 400), c.damage) << c.what;
    }
}

TEST(FrameDamageTest, TouchingRectanglesMergeAndTooManyBecomeOne) {
    std::vector<DrawCommand> before, after;
    for (int i = 0; i < 20; ++i) {
        before.push_back(
            Quad(static_cast<uint64_t>(i + 1), {20.0f * static_cast<float>(i), 0, 5, 5}));
    }
    after = before;
    after[0].textureVersion = after[1].textureVersion = 1;
    // 0..5 and 20..25, each grown by a pixel, do not touch: two rectangles.
    EXPECT_EQ(FrameDamage(before, after, 400, 400).size(), 2u);
    for (DrawCommand& c : after) {
        c.textureVersion = 1;
    }
    // Twenty separate rectangles exceed the limit of 16, so one that bounds them is returned. The
    // last quad ends at 19 * 20 + 5 = 385, grown to 386; the left and top stay at 0.
    EXPECT_EQ(FrameDamage(before, after, 400, 400, 16), (std::vector<Rect>{{0, 0, 386, 6}}));
    // Grown, but not past the screen's edge.
    after = before;
    // Only 5 x 2 pixels of this rectangle are on the screen. Growing adds one at the left and top
    // alone, which gives {394, 397, 6, 3}.
    after.back().bounds = after.back().visible = {395, 398, 20, 20};
    after.back().textureVersion = 1;
    EXPECT_EQ(FrameDamage(before, after, 400, 400).back(), (Rect{394, 397, 6, 3}));
}

}  // namespace
}  // namespace Engine::Testing
