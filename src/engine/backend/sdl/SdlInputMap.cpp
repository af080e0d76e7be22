/*
 * Translates SDL key codes into the app's KeyCode, using a switch for individual keys and an
 * offset for the function keys.
 */
#include "engine/backend/sdl/SdlInputMap.h"

#include <SDL.h>

namespace Engine {

KeyCode SdlInputMap::Key(int sdlKey) {
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button, where SDL reports one
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            break;
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        // Relies on F1 to F12 being consecutive in both enums: SDLK_F3 lies 2 above SDLK_F1 and so
        // becomes KeyCode::F1 + 2. Reordering KeyCode's function keys would break this.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    }
    return KeyCode::None;
}

}  // namespace Engine
