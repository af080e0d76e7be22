/*
 * Starts real app processes with fork and exec on chosen data folders and judges them by exit
 * code, log text and the profile left on disk. One test lets two instances compete for the same
 * folder, round after round, and compares the stored session number with a running total. The
 * other uses folders that cannot be created or written. A fixture gives each test its own
 * temporary folder, and each Start is followed by a Wait that collects the child before its log or
 * data is read.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/AtomicFile.h"
#include "core/DataService.h"

namespace Gigglewick::Shell {
namespace {

namespace fs = std::filesystem;

struct AppRun {
    pid_t pid = -1;
    fs::path output;
};

/// Starts the app headless on `data`, its output into `output`.
AppRun Start(const fs::path& data, const fs::path& script, const fs::path& output) {
    AppRun run{-1, output};
    // fork returns at once in the parent, so a second app can be started while the first still
    // runs.
    run.pid = ::fork();
    if (run.pid == 0) {
        // The output goes to a file and not a pipe, so the child cannot block while nobody reads.
        // Truncating drops the log of the round before.
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        // The argument list must end with a null pointer. If exec fails, _exit leaves with 127
        // without running the exit handlers or flushing the buffers copied from the test process.
        const char* args[] = {GW_APP_BINARY, "--headless",   "--data-dir", data.c_str(),
                              "--script",    script.c_str(), nullptr};
        ::execv(GW_APP_BINARY, const_cast<char* const*>(args));
        ::_exit(127);
    }
    return run;
}

// Blocks until the child ends and turns its status into one number, 128 + signal for a killed
// process. Call it once per Start, since waiting also releases the process id.
int Wait(const AppRun& run) {
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// search.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Call it only when no app is running on the folder. A profile that cannot be read or decoded
// records a failure and gives -1, which never equals the expected total, as that is at least 6
// after the first round.
int StoredSession(const fs::path& data) {
    std::string error;
    auto text = Velvik::Core::Tools::AtomicFile::Read(data / "GameData.json", error);
    Velvik::Core::Services::GameData stored;
    if (!text || !Velvik::Core::Services::DataService::Decode(*text, stored, error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    return stored.IternalData.SessionNum;
}

class DataFolderProcessTest : public ::testing::Test {
protected:
    DataFolderProcessTest() {
        _dir = fs::temp_directory_path() /
               ("gw_data_folder_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~DataFolderProcessTest() override {
        std::error_code ec;
        // The read-only case takes away the write permission, without which the contents of the
        // folder could not be deleted. The error code absorbs a missing data folder and keeps the
        // destructor from throwing.
        fs::permissions(_dir / "data", fs::perms::owner_all, ec);
        fs::remove_all(_dir, ec);
    }
    fs::path Script(const std::string& text) {
        fs::path path = _dir / "script.txt";
        std::ofstream(path) << text;
        return path;
    }
    fs::path _dir;
};

// Two instances on one folder: one of them is refused with its message, and no round loses
// the profile (each run that went ahead counts its sessions on from the last).
TEST_F(DataFolderProcessTest, ASecondInstanceIsRefusedAndNoProfileIsReset) {
    const char* env = std::getenv("GW_TWO_INSTANCE_ROUNDS");
#if defined(__SANITIZE_ADDRESS__)
    const int usual = 4;  // each sanitised start costs seconds
#else
    const int usual = 20;
#endif
    // 1,000 in the long run (docs/reliability.md).
    const int rounds = env ? std::atoi(env) : usual;
    const int restarts = 5;
    // Each run counts its session once the first scene gave way to the main scene.
    std::string script;
    // Five pairs of wait and restart plus the last wait below make six sessions for each run that
    // goes ahead.
    for (int i = 0; i < restarts; ++i) {
        script += "wait-until screen Loading 10\nrestart\n";
    }
    script += "wait-until screen Loading 10\n";
    const fs::path scriptPath = Script(script);
    const fs::path data = _dir / "data";
    int session = 0;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        // Both processes are started before either is waited for, so they really compete for the
        // folder.
        AppRun a = Start(data, scriptPath, _dir / "a.log");
        AppRun b = Start(data, scriptPath, _dir / "b.log");
        const int codeA = Wait(a);
        const int codeB = Wait(b);
        int ran = 0;
        for (const auto& [code, log] : {std::pair{codeA, a.output}, std::pair{codeB, b.output}}) {
            if (code == 0) {
                ++ran;
                continue;
            }
            ++refused;
            ASSERT_EQ(code, 1) << Text(log);
            ASSERT_NE(Text(log).find("another Gigglewick is already running on the data folder " +
                                     data.string()),
                      std::string::npos)
                << Text(log);
        }
        ASSERT_GE(ran, 1) << "round " << round << ": both refused";
        // Both may succeed when the first ends before the second needs the folder. The folder is
        // kept between rounds, so the total grows: a round with one run gives 6, and a following
        // one with two runs gives 18.
        session += ran * (restarts + 1);
        ASSERT_EQ(StoredSession(data), session) << "round " << round;
    }
    std::cout << "rounds " << rounds << ", second instance refused " << refused << " times\n";
    // Temporary files left beside the profile would mean a write was not carried through to its
    // end.
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }
}

// A data folder that cannot be made or written ends a headless run at once: its progress
// could not be kept.
TEST_F(DataFolderProcessTest, AHeadlessRunOnAFolderItCannotWriteExitsWithOneLine) {
    struct Case {
        const char* name;
        fs::path data;
        const char* says;
    };
    // A plain file stands where a parent folder is needed, so creating the path beneath it fails
    // for root as well.
    std::ofstream(_dir / "file") << "x";
    fs::create_directories(_dir / "data");
    // Without the write permission the folder can still be listed and entered, but no file can be
    // created in it.
    fs::permissions(_dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes through permissions
    const Case cases[] = {
        {"under a file", _dir / "file" / "data", "cannot be created (Not a directory)"},
        {"read-only", _dir / "data", "cannot be written (Permission denied)"},
    };
    const fs::path script = Script("wait 0.1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (root && std::string(c.name) == "read-only") {
            continue;
        }
        AppRun run = Start(c.data, script, _dir / "out.log");
        EXPECT_EQ(Wait(run), 1);
        const std::string out = Text(run.output);
        EXPECT_NE(out.find("the data folder " + c.data.string() + " " + c.says +
                           ": progress cannot be saved"),
                  std::string::npos)
            << out;
        // The log holds both output streams, so one newline means that nothing else was printed on
        // either.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

}  // namespace
}  // namespace Gigglewick::Shell
