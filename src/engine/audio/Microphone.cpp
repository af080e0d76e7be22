/*
 * Keeps one process-wide microphone pointer, null until set, which is not owned here.
 */
#include "engine/audio/Microphone.h"

namespace Engine {
namespace {
Microphone* g_current = nullptr;
}  // namespace

Microphone* Microphone::Current() {
    return g_current;
}

void Microphone::SetCurrent(Microphone* microphone) {
    g_current = microphone;
}

}  // namespace Engine
