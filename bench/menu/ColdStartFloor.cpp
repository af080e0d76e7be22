// The floor a cold start of the app is measured against: what any headless program with our
// libraries does at least before its first frame. SDL with one font, the OpenAL loopback device
// rendering one frame of sound, and one 1080 x 1920 frame drawn in software. Exits 0 when all
// of that worked.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <vector>

int main() {
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        return 1;
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 48);
    if (!font) {
        return 1;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 44100,
                                 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context || !render) {
        return 1;
    }
    alcMakeContextCurrent(context);
    std::vector<float> samples(2 * 735);
    render(device, samples.data(), 735);

    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    if (!renderer) {
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 44, 58, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Gigglewick", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (!texture) {
        return 1;
    }
    SDL_Rect where{100, 100, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);

    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
