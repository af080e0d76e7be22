/*
 * Turns injected pointer and key events into per-frame input state. The Inject calls only queue;
 * BeginFrame applies the queue, and the getters then answer from the result until the next
 * BeginFrame. It has to run once per frame before input is read, since it also clears the previous
 * frame's down and up flags. All of it lives in one State shared by the static methods.
 */
#include "engine/ui/Input.h"

#include <set>

namespace Engine {

namespace {
struct KeyEvent {
    KeyCode key;
    bool down;
};
// The queued lists wait for the next BeginFrame, while the frame list and the sets describe the
// current one. Held keys last across frames; the down and up sets do not.
struct State {
    std::vector<Input::PointerEvent> queuedPointer;
    std::vector<KeyEvent> queuedKeys;
    std::vector<KeyCode> releaseNextFrame;
    std::vector<Input::PointerEvent> framePointer;
    std::set<KeyCode> held, downThisFrame, upThisFrame;
    bool pointerHeld = false, pointerDown = false, pointerUp = false, present = false;
    Vector2 position;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return S().downThisFrame.count(key) > 0;
}

bool Input::GetKeyUp(KeyCode key) {
    return S().upThisFrame.count(key) > 0;
}

bool Input::GetKey(KeyCode key) {
    return S().held.count(key) > 0;
}

bool Input::PointerDown() {
    return S().pointerDown;
}

bool Input::PointerUp() {
    return S().pointerUp;
}

bool Input::PointerHeld() {
    return S().pointerHeld;
}

Vector2 Input::PointerPosition() {
    return S().position;
}

bool Input::PointerPresent() {
    return S().present;
}

void Input::InjectPointerDown(Vector2 position) {
    S().queuedPointer.push_back({PointerEvent::Kind::Down, position});
}

void Input::InjectPointerMove(Vector2 position) {
    S().queuedPointer.push_back({PointerEvent::Kind::Move, position});
}

void Input::InjectPointerUp(Vector2 position) {
    S().queuedPointer.push_back({PointerEvent::Kind::Up, position});
}

void Input::InjectPointerLeave() {
    // A leave has no position of its own, so it carries the last applied one; moves still in the
    // queue are not counted.
    S().queuedPointer.push_back({PointerEvent::Kind::Leave, S().position});
}

void Input::InjectScroll(Vector2 position, float notches) {
    S().queuedPointer.push_back({PointerEvent::Kind::Scroll, position, notches});
}

// Consumes the press so later GetKeyDown calls this frame return false. GetKey still reports the
// key as held.
void Input::UseKeyDown(KeyCode key) {
    S().downThisFrame.erase(key);
}

void Input::InjectKeyDown(KeyCode key) {
    S().queuedKeys.push_back({key, true});
}

void Input::InjectKeyUp(KeyCode key) {
    S().queuedKeys.push_back({key, false});
}

// The press applies at the next BeginFrame and the release at the one after, so the key is seen as
// held for a frame.
void Input::InjectKeyPress(KeyCode key) {
    InjectKeyDown(key);
    S().releaseNextFrame.push_back(key);
}

const std::vector<Input::PointerEvent>& Input::FramePointerEvents() {
    return S().framePointer;
}

void Input::BeginFrame() {
    State& s = S();
    s.downThisFrame.clear();
    s.upThisFrame.clear();
    s.pointerDown = s.pointerUp = false;
    // Events injected from here on land in the emptied queue and wait for the next frame.
    s.framePointer.swap(s.queuedPointer);
    s.queuedPointer.clear();
    for (const PointerEvent& e : s.framePointer) {
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                // Only a change from released to held counts, so a repeated down is ignored. A
                // down and up in one batch set both flags and leave the pointer not held.
                s.pointerDown = s.pointerDown || !s.pointerHeld;
                s.pointerHeld = true;
                s.present = true;
                s.position = e.position;
                break;
            case PointerEvent::Kind::Up:
                s.pointerUp = s.pointerUp || s.pointerHeld;
                s.pointerHeld = false;
                s.position = e.position;
                break;
            case PointerEvent::Kind::Move:
            case PointerEvent::Kind::Scroll:
                s.present = true;
                s.position = e.position;
                break;
            case PointerEvent::Kind::Leave:
                // The held state and position survive a leave, so a press goes on until its up
                // arrives.
                s.present = false;
                break;
        }
    }
    std::vector<KeyEvent> keys;
    // The queue must be taken before the delayed releases are added, or a key press would be
    // released in the frame it began.
    keys.swap(s.queuedKeys);
    for (KeyCode key : s.releaseNextFrame) {
        s.queuedKeys.push_back({key, false});
    }
    s.releaseNextFrame.clear();
    for (const KeyEvent& k : keys) {
        if (k.down) {
            // The insert fails for a key already held, so repeated downs raise no new press.
            // Likewise, an up for a key that isn't held is dropped.
            if (s.held.insert(k.key).second) {
                s.downThisFrame.insert(k.key);
            }
        } else if (s.held.erase(k.key) > 0) {
            s.upThisFrame.insert(k.key);
        }
    }
}

void Input::Reset() {
    // Queued events and pending releases are dropped along with the held state.
    S() = State{};
}

}  // namespace Engine
