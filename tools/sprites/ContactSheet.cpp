// Usage: gw_sprite_sheet OUT.png [CONTENT_ROOT...]
// Draws every sprites/*.png of the first root on a grid with its name, each on a dark sliced
// panel so white sprites show, and 9-slice sprites also stretched to show their borders hold.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextRenderer.h"

using namespace Engine;

int main(int argc, char** argv) {
    if (argc < 2) {
        Log::Error("usage: gw_sprite_sheet OUT.png [CONTENT_ROOT...]");
        return 2;
    }
    std::vector<std::filesystem::path> rootList;
    for (int i = 2; i < argc; ++i) {
        rootList.emplace_back(argv[i]);
    }
    // The environment is consulted only when no root is on the command line. Either way the result
    // can be empty, hence the check that follows.
    ContentRoots roots =
        rootList.empty() ? ContentRoots::FromEnvironment() : ContentRoots(rootList);
    if (roots.Roots().empty()) {
        Log::Error("gw_sprite_sheet: no content root given");
        return 2;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(roots.Roots()[0] / "sprites")) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory iteration has no specified order, so sorting keeps the sheet's layout repeatable
    // between runs.
    std::sort(names.begin(), names.end());

    constexpr int kColumns = 6, kCell = 150, kLabel = 26;
    // Rounds up so a partly filled last row still gets space: 13 names give 18 / 6 = 3 rows, and
    // an image of 900 by 536.
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    auto renderer = Renderer2D::CreateHeadless(kColumns * kCell, rows * (kCell + kLabel) + 8);
    if (!renderer) {
        return 1;
    }
    SpriteCache sprites(*renderer, roots);
    FontLibrary fonts;
    fonts.Load(roots);
    TextRenderer text(fonts);
    auto panel = sprites.Get("sprites/panel");

    renderer->Clear({0.93f, 0.94f, 0.97f, 1});
    for (size_t i = 0; i < names.size(); ++i) {
        // Cells fill left to right, then down: index 7 lands in column 1 of row 1, at x = 150, y =
        // 176.
        const float x = static_cast<float>((i % kColumns) * kCell);
        const float y = static_cast<float>((i / kColumns) * (kCell + kLabel));
        QuadParams back;
        // The inset of 6 on each side leaves a gap of 12 between neighbouring panels.
        back.destination = {x + 6, y + 6, kCell - 12, kCell - 12};
        back.tint = {0.27f, 0.32f, 0.45f, 1};
        renderer->DrawSliced(*panel->texture, back, panel->border, 0.5f);

        auto sprite = sprites.Get("sprites/" + names[i]);
        QuadParams q;
        q.source = sprite->rect;
        const float box = kCell - 36;
        // Tested before the shape, so a long thin sprite with a border is still drawn sliced.
        if (!sprite->border.IsZero()) {
            // Stretched wide to show the corners keep their size.
            q.destination = {x + 14, y + 40, kCell - 28, box * 0.5f};
            renderer->DrawSliced(*sprite->texture, q, sprite->border, 0.5f);
        } else if (sprite->Width() > 4 * sprite->Height() ||
                   sprite->Height() > 4 * sprite->Width()) {
            // Gradients are thin strips: stretched over the box they show their fade.
            q.destination = {x + 18, y + 18, box, box};
            renderer->DrawQuad(*sprite->texture, q);
        } else {
            // The smaller ratio fits both sides without distortion, and it also enlarges small
            // sprites: 64 by 32 in a box of 114 becomes 114 by 57, then is centred in the cell.
            float k = std::min(box / sprite->Width(), box / sprite->Height());
            float w = sprite->Width() * k, h = sprite->Height() * k;
            q.destination = {x + (kCell - w) / 2, y + (kCell - h) / 2, w, h};
            renderer->DrawQuad(*sprite->texture, q);
        }
        TextSettings label;
        label.text = names[i];
        label.fontSize = 15;
        label.color = {0.15f, 0.2f, 0.3f, 1};
        label.alignment = TextAnchor::MiddleCenter;
        label.size = {kCell, kLabel};
        // The label starts 4 above the cell's lower edge, which is still 2 below the panel's end
        // at y + 144.
        text.Draw(*renderer, *text.Layout(label), {x, y + kCell - 4});
    }
    // The exit code is 1 when rendering cannot start or saving fails, and 2 for missing arguments
    // or roots.
    return renderer->SavePNG(argv[1]) ? 0 : 1;
}
