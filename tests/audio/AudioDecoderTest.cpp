/*
 * Tests DecodeAudioClip, which turns an audio file or a block of bytes into an AudioClip, or into
 * an error text and one error line in the log. Good files are written through libsndfile in three
 * formats, decoded, and compared with the samples that went in. Damaged input comes from small
 * maker functions and from a seeded mutation loop, and must never yield a half-made clip. Most
 * cases go through both the path and the bytes form or compare the two, and LogCapture counts the
 * log lines.
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <set>

#include "AudioTestSupport.h"

using namespace Engine;
using AudioTest::LogCapture;

// libsndfile 1.2.0 leaks its Vorbis header state when it refuses an Ogg file whose headers are
// cut short (OggHeaderOnly below); that is the library's, not ours, so LeakSanitizer is told.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its exact name, which is why it has C linkage; the
    // text holds one rule per line, matched against the functions in a leak's call stack.
    return "leak:vorbis_info_init\n";
}

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// The stream closes when the function returns, so the file is complete before a caller decodes it.
void WriteBytes(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct FormatCase {
    const char* file;
    int format;
    float tolerance;  // lossy formats only come close
};

class DecodeFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormat, GivesTheSamplesAndShapeThatWereWritten) {
    AudioTest::TempDir dir;
    const auto& param = GetParam();
    // Stereo with different content per channel shows that interleaving is kept.
    const auto left = AudioTest::Sine(440.0, 44100, 22050, 0.5f);
    const auto right = AudioTest::Sine(660.0, 44100, 22050, 0.25f);
    // Frame i sits at 2i for the left channel and 2i + 1 for the right, so 22050 frames make 44100
    // values.
    std::vector<float> stereo(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    AudioTest::WriteSound(dir / param.file, stereo, 2, 44100, param.format);

    const auto result = DecodeAudioClip(dir / param.file, std::string("Pranks/") + param.file);
    ASSERT_TRUE(result) << result.error;
    const AudioClip& clip = *result.clip;
    // The clip's name comes from the key, without the folder "Pranks/" and without the extension.
    EXPECT_EQ(clip.Name(), "Short Beep");
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.Frequency(), 44100);
    // Samples counts frames per channel, not values: 22050 here against 44100 entries in Data, and
    // 22050 / 44100 Hz gives the length of 0.5 s.
    EXPECT_EQ(clip.Samples(), 22050);
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    ASSERT_EQ(clip.Data().size(), stereo.size());
    double worst = 0.0;
    // Leaves out the first and last 1000 values, which are 500 stereo frames at each end. The
    // sizes are unsigned, so the clip must hold more than 1000 values; this one has 44100.
    for (size_t i = 1000; i < stereo.size() - 1000; ++i) {
        worst = std::max(worst, static_cast<double>(std::abs(clip.Data()[i] - stereo[i])));
    }
    EXPECT_LT(worst, param.tolerance);

    // The bytes path gives the same clip as the file path.
    const auto fromBytes = DecodeAudioClip(ReadBytes(dir / param.file), param.file);
    ASSERT_TRUE(fromBytes) << fromBytes.error;
    // Compared exactly even for the lossy format, since both paths decode the same encoded data.
    // Passing both end iterators makes a difference in length count as unequal.
    EXPECT_TRUE(std::equal(fromBytes.clip->Data().begin(), fromBytes.clip->Data().end(),
                           clip.Data().begin(), clip.Data().end()));
}

// One step of 16-bit sound is 1/32768, about 0.00003, so 1e-4 leaves room for rounding in the WAV
// and FLAC cases. Vorbis is lossy and needs the much wider limit.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeFormat,
    testing::Values(FormatCase{"Short Beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1e-4f},
                    FormatCase{"Short Beep.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1e-4f},
                    FormatCase{"Short Beep.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05f}),
    [](const auto& info) {
        // Drops the dot, as GoogleTest allows only letters, digits and underscores in these names.
        return std::string(std::filesystem::path(info.param.file).extension().string().substr(1));
    });

// Each damaged input must give no clip and exactly one error naming its key.
struct BadCase {
    const char* name;
    const char* key;
    // Builds the damaged bytes. The directory is for makers that must first write a good file; the
    // others ignore it.
    std::vector<std::byte> (*make)(const AudioTest::TempDir&);
};

std::vector<std::byte> EmptyWav(const AudioTest::TempDir&) {
    return {};
}

std::vector<std::byte> TextAsWav(const AudioTest::TempDir&) {
    const std::string text = "This is a note, not a sound.\n";
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// Writes one second of mono noise, which compresses poorly and so leaves a long file to cut. The
// fixed seed makes the same samples in each run.
std::vector<std::byte> Noise(const AudioTest::TempDir& dir, const char* file, int format) {
    std::vector<float> noise(44100);
    uint32_t seed = 2024;
    for (auto& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, and dividing by 2^24 gives 0 up to just under 1, so the
        // samples lie from -0.5 to just under 0.5.
        v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    AudioTest::WriteSound(dir / file, noise, 1, 44100, format);
    return ReadBytes(dir / file);
}

std::vector<std::byte> TruncatedOgg(const AudioTest::TempDir& dir) {
    auto bytes = Noise(dir, "whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    // Three quarters of the file is still there, yet the result must be a failure and not a
    // shorter clip.
    bytes.resize(bytes.size() * 3 / 4);
    return bytes;
}

std::vector<std::byte> OggHeaderOnly(const AudioTest::TempDir& dir) {
    auto bytes = Noise(dir, "whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    bytes.resize(200);
    return bytes;
}

std::vector<std::byte> TruncatedWav(const AudioTest::TempDir& dir) {
    auto bytes = Noise(dir, "whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The header still announces all 44100 samples, 88200 bytes, but only about half of them
    // follow.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::byte> WavWithoutSamples(const AudioTest::TempDir& dir) {
    // A well-formed file with no frames: nothing is damaged, but there is no sound to make a clip
    // from.
    AudioTest::WriteSound(dir / "none.wav", {}, 1, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    return ReadBytes(dir / "none.wav");
}

class DecodeBadFile : public testing::TestWithParam<BadCase> {};

TEST_P(DecodeBadFile, FailsWithOneErrorNamingTheKey) {
    AudioTest::TempDir dir;
    const auto bytes = GetParam().make(dir);
    // The file has no extension and its name differs from the key, so the name in the error can
    // only come from the key.
    const auto path = dir / "input";
    WriteBytes(path, bytes);
    for (bool fromBytes : {false, true}) {
        // Made anew for each pass, so the path form and the bytes form must each log their own
        // single error.
        LogCapture log;
        const auto result = fromBytes ? DecodeAudioClip(bytes, GetParam().key)
                                      : DecodeAudioClip(path, GetParam().key);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.clip, nullptr);
        EXPECT_FALSE(result.error.empty());
        // The two counts belong together: there is one error in all, and that same one contains
        // the key.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, GetParam().key), 1) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, DecodeBadFile,
                         testing::Values(BadCase{"ZeroLengthWav", "Farm/Empty.wav", EmptyWav},
                                         BadCase{"TextNamedWav", "Farm/Notes.wav", TextAsWav},
                                         BadCase{"TruncatedOgg", "Farm/Cut.ogg", TruncatedOgg},
                                         BadCase{"OggHeaderOnly", "Farm/Stub.ogg", OggHeaderOnly},
                                         BadCase{"TruncatedWav", "Farm/Half.wav", TruncatedWav},
                                         BadCase{"WavWithoutSamples", "Farm/Silent.wav",
                                                 WavWithoutSamples}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeAudioClip, MissingFileFailsNamingTheKey) {
    LogCapture log;
    const auto result =
        DecodeAudioClip(std::filesystem::path("/nonexistent/Gone.wav"), "Farm/Gone.wav");
    EXPECT_FALSE(result);
    EXPECT_EQ(log.Count(LogLevel::Error, "Farm/Gone.wav"), 1);
}

TEST(DecodeAudioClip, RunsOnWorkerThreadsAtOnce) {
    AudioTest::TempDir dir;
    const auto tone = AudioTest::Sine(300.0, 22050, 22050);
    AudioTest::WriteSound(dir / "tone.ogg", tone, 1, 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    // Declared after the directory and so destroyed before it. A future from std::async waits for
    // its task when destroyed, so even if an assertion leaves the test early, no thread is still
    // reading when the directory goes.
    std::vector<std::future<AudioDecodeResult>> jobs;
    for (int i = 0; i < 4; ++i) {
        // The async policy forces a thread for each job; without it the calls could be put off
        // until get() and run one after another.
        jobs.push_back(std::async(std::launch::async,
                                  [&] { return DecodeAudioClip(dir / "tone.ogg", "tone.ogg"); }));
    }
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (auto& job : jobs) {
        auto result = job.get();
        ASSERT_TRUE(result) << result.error;
        clips.push_back(result.clip);
    }
    std::set<uint64_t> ids;
    for (const auto& clip : clips) {
        EXPECT_TRUE(std::equal(clip->Data().begin(), clip->Data().end(), clips[0]->Data().begin(),
                               clips[0]->Data().end()));
        ids.insert(clip->Id());
    }
    // The four clips hold equal samples but must have four different ids, so each decode makes a
    // clip of its own.
    EXPECT_EQ(ids.size(), clips.size());
}

TEST(AudioClipNameForKey, IsTheFileNameWithoutExtension) {
    EXPECT_EQ(AudioClipNameForKey("FarmAnimals/Angry Cow.wav"), "Angry Cow");
    EXPECT_EQ(AudioClipNameForKey("Angry Cow.wav"), "Angry Cow");
    // Only the last dot of the file name counts, so the dot in the folder "b.c" is ignored; in the
    // next case a leading dot starts the name and not an extension.
    EXPECT_EQ(AudioClipNameForKey("a/b.c/Noext"), "Noext");
    EXPECT_EQ(AudioClipNameForKey("Sounds/.hidden"), ".hidden");
}

}  // namespace

namespace {

// Damaged bytes must never crash the decoder (it reads files that come from outside): each
// mutant decodes to a clip of sane shape, or to no clip with exactly one error line.
class DecodeMutants : public testing::TestWithParam<FormatCase> {};

TEST_P(DecodeMutants, GiveAClipOrOneErrorNeverACrash) {
    AudioTest::TempDir dir;
    const auto tone = AudioTest::Sine(500.0, 22050, 4410);
    AudioTest::WriteSound(dir / GetParam().file, tone, 1, 22050, GetParam().format);
    const auto original = ReadBytes(dir / GetParam().file);
    // With a fixed seed, a round number from a failure message leads to the same bytes in the next
    // run. Adding or reordering calls to next() changes the mutants that come after.
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int decoded = 0;
    for (int round = 0; round < 150; ++round) {
        auto bytes = original;
        // Flip a few bytes, mostly near the headers, and sometimes cut the file short.
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int f = 0; f < flips; ++f) {
            // About half the flips fall in the first 128 bytes, and the rest anywhere in the file.
            const size_t span = next() % 2 ? std::min<size_t>(bytes.size(), 128) : bytes.size();
            // The new value may equal the old one, so a mutant can be identical to the original;
            // this is one reason why a decoded clip is an accepted result.
            bytes[next() % span] = static_cast<std::byte>(next() & 0xff);
        }
        if (next() % 4 == 0) {
            // The new size runs from 0 to one less than the full size, so an empty input can
            // occur. Cutting comes after the flips, whose positions were chosen for the full
            // length.
            bytes.resize(next() % bytes.size());
        }
        LogCapture log;
        const auto result = DecodeAudioClip(bytes, "mutant");
        if (result) {
            ++decoded;
            EXPECT_GE(result.clip->Channels(), 1);
            EXPECT_LE(result.clip->Channels(), 8);
            // Data must hold exactly one value per frame and channel; a mismatch would send code
            // that walks the clip by frames past the end or leave samples over.
            EXPECT_EQ(result.clip->Data().size(),
                      static_cast<size_t>(result.clip->Samples() * result.clip->Channels()));
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error, "mutant"), 1) << "round " << round;
        }
    }
    // Reported with the test results only; how many mutants decode is not checked.
    RecordProperty("decoded", decoded);
}

// This test does not compare samples, so the tolerance is left at 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeMutants,
    testing::Values(FormatCase{"m.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
                    FormatCase{"m.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0},
                    FormatCase{"m.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0}),
    [](const auto& info) {
        return std::filesystem::path(info.param.file).extension().string().substr(1);
    });

}  // namespace
