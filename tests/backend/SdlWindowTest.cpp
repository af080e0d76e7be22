/*
 * Pushes hand-made SDL events into the queue, lets a real window pump them, and checks the
 * pointer, key and screen state that results. Input and Screen are static and outlive a test, so
 * input is reset before and after each one, and opening a window sets the screen size. A frame is
 * one pump followed by the start of an input frame, in that order, so pushed events show up in the
 * very next frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace Engine::Testing {
namespace {

// A real SDL window on the dummy video driver (no display needed), fed synthetic events.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
        window = SdlWindow::Open("window test", 400, 800);
        // A skip here leaves out the test body, but TearDown still runs; resetting an empty window
        // does nothing.
        if (!window) {
            GTEST_SKIP() << "no SDL window on the dummy driver here";
        }
    }
    void TearDown() override {
        window.reset();
        Input::Reset();
    }

    // SDL copies the event into its queue, so the local parameter may die afterwards; a result of
    // 1 means it was queued, 0 that a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels like the
    // mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A nonzero repeat marks a key-down that the held key generates itself.
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    /// Pumps SDL into Input and starts a frame, as the window loop and event system do.
    void Frame() {
        ASSERT_TRUE(window->PumpEvents());
        Input::BeginFrame();
    }

    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, OpeningSetsTheScreenToTheDrawableSize) {
    EXPECT_EQ(Screen::Width(), window->Renderer().Width());
    EXPECT_EQ(Screen::Height(), window->Renderer().Height());
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 800);
}

TEST_F(SdlWindowTest, NeverSmallerThanThePhoneMinimum) {
    SDL_SetWindowSize(window->Renderer().Window(), 100, 100);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Renderer().Window(), &w, &h);
    // The request for 100 x 100 is raised to the minimum of 270 x 480 in both directions.
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // Closes the first window before the next opens; assignment alone would create the new one
    // while the old still exists.
    window.reset();
    window = SdlWindow::Open("small", 100, 100);
    ASSERT_TRUE(window);
    EXPECT_EQ(Screen::Width(), 270);
    EXPECT_EQ(Screen::Height(), 480);
}

TEST_F(SdlWindowTest, LeftMouseButtonIsThePointerOtherButtonsAreNot) {
    Push(Button(SDL_MOUSEBUTTONDOWN, 30, 40));
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition().x, 30);
    EXPECT_EQ(Input::PointerPosition().y, 40);

    SDL_Event right = Button(SDL_MOUSEBUTTONUP, 50, 60);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    Frame();
    EXPECT_TRUE(Input::PointerHeld()) << "a right button release is not the pointer's";

    Push(Button(SDL_MOUSEBUTTONUP, 35, 45));
    Frame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlWindowTest, FirstFingerDrivesThePointerAndTouchMouseCopiesAreIgnored) {
    // On the 400 x 800 window this is x = 0.5 * 400 = 200 and y = 0.25 * 800 = 200.
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                     // a second finger
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 200);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 200);
    // Three events went in, but only the first finger's press may count; the mouse copy at 100,
    // 100 would otherwise move the pointer.
    ASSERT_EQ(Input::FramePointerEvents().size(), 1u);

    Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));  // the second finger lifts: nothing
    // Moves the first finger to 0.25 * 400 = 100 and 0.5 * 800 = 400, though another finger lifted
    // just before.
    Push(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 100);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 400);

    Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    Frame();
    EXPECT_TRUE(Input::PointerUp());
}

TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndRepeatsAreNotPresses) {
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::BackKeyDown());
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    Frame();
    // The repeat is no new press, yet the key still counts as held.
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // The release and the other back key's press fall into one frame, and the press must still be
    // seen.
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Push(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    Frame();
    EXPECT_TRUE(Input::BackKeyDown()) << "the phone's back key";
    Push(Key(SDL_KEYDOWN, SDLK_F12));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
}

TEST_F(SdlWindowTest, ResizeFollowsTheDrawableSize) {
    SDL_SetWindowSize(window->Renderer().Window(), 300, 500);
    Frame();
    EXPECT_EQ(Screen::Width(), window->Renderer().Width());
    EXPECT_EQ(Screen::Height(), window->Renderer().Height());
    EXPECT_EQ(Screen::Width(), 300);
}

TEST_F(SdlWindowTest, QuitEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Pumped directly, because Frame asserts that the pump returns true and a quit makes it return
    // false.
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_TRUE(window->CloseRequested());
}

}  // namespace
}  // namespace Engine::Testing
