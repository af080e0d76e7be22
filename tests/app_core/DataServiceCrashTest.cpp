/*
 * Kills a separate saving process at random moments and checks that the file left behind is one
 * whole record. A round starts the saver, waits for a byte from it through a pipe, sleeps up to
 * 1.5 ms and sends SIGKILL. The file is then decoded, and its other fields must match its session
 * number, so a mix of two saves would show. Rounds share one folder, so the session number carries
 * over and has to grow.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/AtomicFile.h"
#include "core/DataService.h"
#include "tests/app_core/AppCoreFixture.h"

namespace Velvik::Core::Services {
namespace {

class DataServiceCrashTest : public Testing::AppCoreTest {};

/// Starts the save loop and waits until it is inside its loop; returns its pid.
pid_t StartSaver(const std::filesystem::path& dir) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return -1;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        const char* args[] = {GW_SAVE_LOOP, dir.c_str(), nullptr};
        ::execv(GW_SAVE_LOOP, const_cast<char* const*>(args));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char ready = 0;
    // Blocks until the saver writes or the last write end closes. The parent closed its own copy
    // above; otherwise a saver that failed to start would leave this read waiting for good.
    ssize_t n = ::read(pipeFds[0], &ready, 1);
    ::close(pipeFds[0]);
    // Zero bytes means the child ended without a sign of life, as when execv fails and it exits
    // with 127.
    if (n != 1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// A save killed at any moment leaves the previous record or the next one, never a torn file.
TEST_F(DataServiceCrashTest, KilledSavesLeaveTheOldOrTheNewRecord) {
#if defined(__SANITIZE_ADDRESS__)
    int kills = 150;  // the sanitised run is several times slower per start
#else
    int kills = 500;
#endif
    // The long run before a release: GW_KILLS=5000.
    if (const char* env = std::getenv("GW_KILLS")) {
        kills = std::atoi(env);
    }
    const std::filesystem::path file = dataDir() / "GameData.json";
    // The fixed seed repeats the same delays, though the exact moment of a kill still varies with
    // scheduling.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    int previous = 0;
    int advanced = 0;
    for (int i = 0; i < kills; ++i) {
        pid_t pid = StartSaver(dataDir());
        ASSERT_GT(pid, 0) << "the save loop did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A saver that exited by itself was not interrupted, so its round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself: " << status;

        std::string error;
        auto text = Tools::AtomicFile::Read(file, error);
        ASSERT_TRUE(text) << "after kill " << i << ": " << error;
        GameData data;
        ASSERT_TRUE(DataService::Decode(*text, data, error)) << "after kill " << i << ": " << error;
        const int session = data.IternalData.SessionNum;
        ASSERT_GE(session, previous + 1) << "each run saved at least once before its kill";
        // The differences add up to the last session number, the total recorded at the end.
        advanced += session - previous;
        previous = session;
        // Session 7 must come with a score of 7000021 and 7 categories, session 40 with no
        // categories. The product is taken in 64 bits because it passes the int range from session
        // 2148 on.
        ASSERT_EQ(data.RhythmTotalScore, static_cast<int64_t>(session) * 1000003);
        ASSERT_EQ(data.IternalData.unlockedCategories.size(), static_cast<size_t>(session % 40));
        for (size_t k = 0; k < data.IternalData.unlockedCategories.size(); ++k) {
            ASSERT_EQ(data.IternalData.unlockedCategories[k],
                      "category_" + std::to_string(session) + "_" + std::to_string(k));
        }
    }
    RecordProperty("saves", advanced);
}

}  // namespace
}  // namespace Velvik::Core::Services
