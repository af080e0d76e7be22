#pragma once

#include "engine/ui/KeyCode.h"

namespace Engine {

/// SDL key codes to the keys the app reads; everything else is `KeyCode::None`.
class SdlInputMap {
public:
    /// `sdlKey` is an SDL_Keycode.
    static KeyCode Key(int sdlKey);
};

}  // namespace Engine
