#pragma once

namespace Engine {

/// OpenAL Soft reads its configuration once, at the first call into it, and ignores the
/// ALC_REFRESH attribute; the update period can only be set there. This writes a small config
/// file with our period, points ALSOFT_CONF at it and must run before any other OpenAL call of
/// the process. With `deterministic` (headless runs) it also pins the settings that shape the
/// mix, so a user's own OpenAL config cannot change what a test hears. A user's own
/// ALSOFT_CONF wins over all of this (and is said so in the log). Only the first call counts.
///
/// A deterministic process only ever mixes into the loopback device, so OpenAL is limited to
/// its null backend: no sound server is probed (PulseAudio's client would create ~/.config/pulse
/// even then). Otherwise the libraries' own probing stays off the terminal: OpenAL's log and
/// ALSA's error lines print nothing, and the app's one warning says what failed. A user who sets
/// ALSOFT_LOGLEVEL gets both back.
void PrepareOpenAlConfig(int periodSize, int periods, bool deterministic = false);

}  // namespace Engine
