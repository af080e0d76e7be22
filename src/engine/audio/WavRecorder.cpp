/*
 * Streams interleaved float audio into a WAV file through libsndfile. Write does nothing until
 * Open has succeeded. Close finishes the file and can be repeated; the destructor and a new Open
 * both go through it.
 */
#include "engine/audio/WavRecorder.h"

#include <sndfile.h>

#include <string>

#include "engine/core/Log.h"

namespace Engine {

WavRecorder::~WavRecorder() {
    Close();
}

bool WavRecorder::Open(const std::filesystem::path& path, int channels, int frequency) {
    Close();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = frequency;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        Log::Error("Audio: cannot write the recording " + path.string() + ": " +
                   sf_strerror(nullptr));
        return false;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    _file = file;
    _channels = channels;
    return true;
}

void WavRecorder::Write(std::span<const float> interleaved) {
    if (_file && !interleaved.empty()) {
        // libsndfile counts frames here, one sample per channel: 960 floats in 2 channels are 480
        // frames. The division drops an incomplete last frame.
        sf_writef_float(static_cast<SNDFILE*>(_file), interleaved.data(),
                        static_cast<sf_count_t>(interleaved.size() / _channels));
    }
}

void WavRecorder::Close() {
    if (_file) {
        sf_close(static_cast<SNDFILE*>(_file));
        _file = nullptr;
    }
}

}  // namespace Engine
