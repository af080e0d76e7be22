#pragma once

namespace Engine {

/// OpenAL Soft reads its configuration once, at the first call into it, and ignores the
/// ALC_REFRESH attribute; the update period can only be set there. This writes a small config
/// file with our period, points ALSOFT_CONF at it and must run before any other OpenAL call of
/// the process. A user's own ALSOFT_CONF wins (and is said so in the log). Safe to call again.
void PrepareOpenAlConfig(int periodSize, int periods);

}  // namespace Engine
