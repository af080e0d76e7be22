/*
 * Moves samples between memory and WAV files through libsndfile. Write stores 16-bit mono at the
 * project's sample rate, while Read takes the file's own rate and channel count, reports them in
 * `info` and does not resample.
 */
#include "forge/WavFile.h"

#include <sndfile.h>

namespace SoundForge {

bool WavFile::Write(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm,
                    std::string& error) {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        error = path.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    // A PEAK chunk carries a time stamp, so it is turned off before any samples are written.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const sf_count_t written =
        sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    const bool ok = written == static_cast<sf_count_t>(pcm.size());
    if (!ok) {
        // The message must be fetched before sf_close, which ends the handle it is read from.
        error = path.string() + ": " + sf_strerror(file);
    }
    sf_close(file);
    return ok;
}

bool WavFile::Read(const std::filesystem::path& path, Buffer& samples, Info& info,
                   std::string& error) {
    SF_INFO sf{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sf);
    if (file == nullptr) {
        error = path.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    info = {sf.samplerate, sf.channels, sf.format};
    std::vector<float> interleaved(static_cast<std::size_t>(sf.frames * sf.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), sf.frames);
    sf_close(file);
    // Sized by the frames actually read, so a file shorter than its header claims leaves no false
    // silence at the end.
    samples.assign(static_cast<std::size_t>(read), 0.0f);
    for (sf_count_t i = 0; i < read; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < sf.channels; ++c) {
            sum += interleaved[static_cast<std::size_t>(i * sf.channels + c)];
        }
        // The mean, not the sum, keeps the mix in range: 0.5 and -0.1 give 0.2.
        samples[static_cast<std::size_t>(i)] = sum / static_cast<float>(sf.channels);
    }
    return true;
}

}  // namespace SoundForge
