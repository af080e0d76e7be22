#include "engine/audio/OpenAlConfig.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// ALSA's error handler type is variadic; the quiet one ignores every argument.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL loads ALSA itself on demand; loading the same library first and keeping it loaded
// lets us set its error handler. A machine without ALSA has nothing to silence.
void SilenceAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaError);
    }
}

void QuietenLibraries(bool deterministic) {
    if (deterministic) {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
    }
    if (const char* level = std::getenv("ALSOFT_LOGLEVEL"); level && *level) {
        return;
    }
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    if (!deterministic) {
        SilenceAlsa();
    }
}

}  // namespace

void PrepareOpenAlConfig(int periodSize, int periods, bool deterministic) {
    static std::once_flag once;
    std::call_once(once, [&] {
        QuietenLibraries(deterministic);
        if (const char* own = std::getenv("ALSOFT_CONF"); own && *own) {
            Log::Info(std::string("Audio: using the OpenAL config in ALSOFT_CONF (") + own + ")");
            return;
        }
        std::error_code ec;
        const auto path = std::filesystem::temp_directory_path(ec) /
                          ("gigglewick-alsoft-" + std::to_string(::getpid()) + ".conf");
        std::ofstream out(path);
        // Player gains ramp over one mix update; hrtf stays off because every sound is 2D.
        out << "[general]\n"
            << "period_size = " << std::clamp(periodSize, 64, 8192) << "\n"
            << "periods = " << std::clamp(periods, 2, 16) << "\n"
            << "hrtf = false\n";
        if (deterministic) {
            // OpenAL's defaults, written out: linear resampling keeps a clip at its own rate
            // and pitch 1 sample-exact.
            out << "resampler = linear\n"
                << "stereo-encoding = panpot\n"
                << "volume-adjust = 0\n"
                << "dither = false\n";
        }
        out.close();
        if (!out) {
            Log::Warning("Audio: could not write an OpenAL config; using its default latency");
            return;
        }
        ::setenv("ALSOFT_CONF", path.c_str(), 1);
        // The library reads the file at its first call, which follows right after this; the
        // file is removed at exit so the temp folder keeps no trace of us.
        static const std::filesystem::path written = path;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(written, ignored);
        });
    });
}

}  // namespace Engine
