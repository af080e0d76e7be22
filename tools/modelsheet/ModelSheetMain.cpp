// modelsheet: renders model icons to PNG.
//   modelsheet --icon MODEL.json --size N --out ICON.png    flat icon at rest, transparent
//   modelsheet --sheet OUT.png MODEL.json...                contact sheet: rest and mid-Play
//   modelsheet --check MODEL.json...                        framing over both animations
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render3d/IconInstance.h"
#include "engine/render3d/IconRenderer.h"
#include "engine/render3d/ModelLoader.h"
#include "engine/render3d/StateBehaviourRegistry.h"

namespace {

using namespace Engine;

// Stand-ins for the app's two state behaviours, so a sheet shows the animation as the app
// plays it.
class SpeedBehaviour : public StateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override {
        float d = a.GetFloat("Duration");
        // Speed is chosen so that the clip takes 90% of "Duration": a 1.8 s clip with a duration
        // of 1 s runs at speed 2. A duration of zero or less falls back to normal speed instead of
        // dividing by it.
        a.SetSpeed(d > 0 ? s.length / (d * 0.9f) : 1.0f);
    }
    // The speed was set on the animator as a whole, so it must be restored here or the next state
    // would run at the Play speed. Clearing "Play" keeps the flag from starting the state again.
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        a.SetBool("Play", false);
        a.SetSpeed(1);
    }
};

class DefaultBehaviour : public StateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
        a.SetBool("Default", false);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        a.SetBool("Default", false);
    }
};

// PNG stores straight alpha; our textures are premultiplied.
SDL_Surface* ToSurface(const RgbaTexture& t) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, t.width, t.height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < t.height; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < t.width; ++x) {
            const uint8_t* p = t.At(x, y);
            uint8_t* o = row + x * 4;
            int a = p[3];
            for (int c = 0; c < 3; ++c) {
                // Divides the alpha back out, rounding to nearest: a channel of 64 at alpha 128
                // becomes (16320 + 64) / 128 = 128. A fully transparent pixel becomes black, which
                // avoids dividing by zero, and the cap guards against a channel larger than its
                // alpha.
                o[c] = a ? static_cast<uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a)) : 0;
            }
            o[3] = static_cast<uint8_t>(a);
        }
    }
    // The caller owns the surface and must free it.
    return s;
}

bool Save(SDL_Surface* s, const std::string& path) {
    std::error_code ec;
    // An error here is ignored on purpose: a bare file name has no parent to create, and a folder
    // that really is unusable shows up as a failed write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        std::fprintf(stderr, "modelsheet: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// Brings a fresh icon to the moment to be drawn: `restTime` seconds into rest, or 30% into the
// Play clip. A model without a Play state is left at the start of rest, and `restTime` has no
// effect when `play` is set.
void Pose(IconInstance& icon, bool play, float restTime) {
    icon.Advance(0);
    if (!play) {
        icon.Advance(restTime);
        return;
    }
    Animator& a = icon.GetAnimator();
    int playState = a.Controller().FindState("Play");
    if (playState < 0) {
        return;
    }
    float length = a.Controller().states[playState].clip.length;
    // Cancels the 0.9 in SpeedBehaviour: a 1.8 s clip gets a duration of 2 s and so speed 1.8 / (2
    // * 0.9) = 1. It has to be set before "Play", because the behaviour reads it on entering the
    // state.
    a.SetFloat("Duration", length / 0.9f);
    a.SetBool("Play", true);
    // The zero step lets the transition happen before time moves, so the next step is spent inside
    // the Play clip.
    icon.Advance(0);
    icon.Advance(length * 0.3f);
}

int RenderIcon(const std::string& modelPath, int size, const std::string& out) {
    auto model = ModelLoader::LoadFile(modelPath);
    if (!model) {
        return 1;
    }
    IconInstance icon(model);
    Pose(icon, false, 0);
    RgbaTexture tex;
    IconRenderer::Render(icon, tex, size, size);
    SDL_Surface* s = ToSurface(tex);
    bool ok = Save(s, out);
    SDL_FreeSurface(s);
    return ok ? 0 : 1;
}

// Over a card colour: premultiplied source over opaque background.
void Composite(SDL_Surface* sheet, const RgbaTexture& t, int ox, int oy) {
    // There is no clipping, so the caller must place the whole texture inside the sheet.
    for (int y = 0; y < t.height; ++y) {
        auto* row = static_cast<uint8_t*>(sheet->pixels) + (oy + y) * sheet->pitch;
        for (int x = 0; x < t.width; ++x) {
            const uint8_t* p = t.At(x, y);
            uint8_t* o = row + (ox + x) * 4;
            int inv = 255 - p[3];
            for (int c = 0; c < 3; ++c) {
                // The source is already multiplied by its alpha, so only the background is scaled:
                // 64 at alpha 128 over 200 gives 64 + (200 * 127 + 127) / 255 = 164.
                o[c] = static_cast<uint8_t>(p[c] + (o[c] * inv + 127) / 255);
            }
            o[3] = 255;
        }
    }
}

void FillRect(SDL_Surface* s, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
}

int RenderSheet(const std::string& out, const std::vector<std::string>& models) {
    const int cell = 150;
    const int label = 20;
    const int pad = 6;
    const int perRow = 5;  // models per row, two cells each
    // Rounds up, so 6 models take (6 + 4) / 5 = 2 rows.
    int rows = static_cast<int>((models.size() + perRow - 1) / perRow);
    // Each model advances 2 * 150 + 3 * 6 = 318 pixels, while its card is 306 wide, leaving a 12
    // pixel gap.
    int width = perRow * (2 * cell + 3 * pad) + pad;
    int height = rows * (cell + label + 2 * pad) + pad;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    FillRect(sheet, 0, 0, width, height, 40, 44, 58);
    // Without this font the sheet is still drawn, just with no labels.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 13);
    // Card colours like the app's palette strips, so the transparent edges show.
    const uint8_t cards[5][3] = {
        {255, 214, 102}, {129, 212, 250}, {165, 214, 167}, {244, 143, 177}, {206, 147, 216}};
    int failures = 0;
    for (size_t i = 0; i < models.size(); ++i) {
        int col = static_cast<int>(i % perRow);
        int row = static_cast<int>(i / perRow);
        int x = pad + col * (2 * cell + 3 * pad);
        int y = pad + row * (cell + label + 2 * pad);
        // Adding the row shifts the colours by one per row, so cards above each other differ:
        // model 0 gets colour 0 and model 5, right below it, colour 1.
        const uint8_t* card = cards[(i + row) % 5];
        FillRect(sheet, x, y, 2 * cell + pad, cell + label + pad, card[0], card[1], card[2]);
        auto model = ModelLoader::LoadFile(models[i]);
        std::string name = std::filesystem::path(models[i]).stem().string();
        if (!model) {
            // The card is already painted, so a model that fails to load leaves an empty card. The
            // sheet is still saved, but the exit code reports the failure.
            ++failures;
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            // A new instance for each cell, so the Play pose does not start from the state the
            // rest pose left behind.
            IconInstance icon(model);
            Pose(icon, k == 1, 0.4f);
            RgbaTexture tex;
            IconRenderer::Render(icon, tex, cell, cell);
            Composite(sheet, tex, x + k * (cell + pad), y);
        }
        if (font) {
            std::string text =
                name + "  (rest | play)  " + std::to_string(model->TriangleCount()) + " tris";
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{30, 30, 40, 255});
            if (t) {
                SDL_Rect dst{x + 6, y + cell + 2, t->w, t->h};
                SDL_BlitSurface(t, nullptr, sheet, &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    if (font) {
        TTF_CloseFont(font);
    }
    bool ok = Save(sheet, out);
    SDL_FreeSurface(sheet);
    return ok && failures == 0 ? 0 : 1;
}

// Framing report for authors: the union of the covered area over the rest loop and the whole
// sound animation, as fractions of the icon, and whether anything touches the border.
int CheckFraming(const std::vector<std::string>& models) {
    int bad = 0;
    for (const auto& path : models) {
        auto model = ModelLoader::LoadFile(path);
        if (!model) {
            ++bad;
            continue;
        }
        const int size = 96;
        // The bounds start inside out, so the first covered pixel sets all four. Both scans below
        // widen the same bounds.
        int minX = size, minY = size, maxX = -1, maxY = -1;
        auto scan = [&](const IconInstance& icon) {
            RgbaTexture tex;
            IconRenderer::Render(icon, tex, size, size);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Nearly transparent pixels, up to alpha 8 of 255, do not count as covered.
                    if (tex.Alpha(x, y) > 8) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
                }
            }
        };
        IconInstance rest(model);
        rest.Advance(0);
        // Eight samples, from 0 to 1.75 s of rest.
        for (int i = 0; i < 8; ++i) {
            scan(rest);
            rest.Advance(0.25f);
        }
        IconInstance play(model);
        Pose(play, true, 0);
        for (int i = 0; i < 12; ++i) {
            scan(play);
            play.Advance(0.08f);
        }
        bool edge = minX <= 0 || minY <= 0 || maxX >= size - 1 || maxY >= size - 1;
        bad += edge;
        // The upper bounds get one added to give the far side of the last pixel: covered columns
        // 24 to 71 of 96 print as 0.25..0.75.
        std::printf("%-16s x %.2f..%.2f  y %.2f..%.2f%s\n",
                    std::filesystem::path(path).stem().c_str(), minX / double(size),
                    (maxX + 1) / double(size), minY / double(size), (maxY + 1) / double(size),
                    edge ? "  TOUCHES THE BORDER" : "");
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Registered before any model is loaded, so both names are known by then.
    StateBehaviourRegistry::Register("ModelBehaviour",
                                     [] { return std::make_unique<SpeedBehaviour>(); });
    StateBehaviourRegistry::Register("ModelBehaviourSetDefault",
                                     [] { return std::make_unique<DefaultBehaviour>(); });
    std::string icon, out, sheet;
    int size = 256;
    std::vector<std::string> models;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves the loop past it, or gives
        // an empty string at the end of the line.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--icon") {
            icon = next();
        } else if (a == "--out") {
            out = next();
        } else if (a == "--size") {
            // Text that is not a number parses as 0 and is raised to 1.
            size = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--check") {
            // "-" serves as the marker for check mode; the model paths are collected as plain
            // arguments.
            sheet = "-";
        } else if (a == "--sheet") {
            sheet = next();
        } else {
            models.push_back(a);
        }
    }
    if (!icon.empty() && !out.empty()) {
        return RenderIcon(icon, size, out);
    }
    if (sheet == "-") {
        return CheckFraming(models);
    }
    if (!sheet.empty()) {
        TTF_Init();
        int rc = RenderSheet(sheet, models);
        TTF_Quit();
        return rc;
    }
    std::fprintf(stderr,
                 "usage: modelsheet --icon MODEL.json [--size N] --out ICON.png\n"
                 "       modelsheet --sheet OUT.png MODEL.json...\n"
                 "       modelsheet --check MODEL.json...\n");
    // 2 means wrong usage, while 1 is returned when loading, saving or the framing check fails.
    return 2;
}
