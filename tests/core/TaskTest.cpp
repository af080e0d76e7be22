/*
 * Runs coroutine tasks on a test world and checks when they resume: after the next frame, a span
 * of game or real time, a condition, or the end of a frame. Tasks are either spawned on the
 * runtime or started by a component, which ties them to the life and active state of its object.
 * The tests step whole frames and compare logs, flags, counters or frame numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

Task Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await NextFrame();
    log.push_back("child-end");
}

Task Parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    // Awaiting runs the child at once and resumes the parent in the same frame in which the child
    // ends.
    co_await Child(log);
    log.push_back("parent-end");
}

class TaskTest : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(TaskTest, StartedTaskRunsToItsFirstWaitAtOnce) {
    std::vector<std::string> log;
    world.runtime().Spawn(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    world.Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
    EXPECT_EQ(world.runtime().Tasks().Count(), 0u);
}

TEST_F(TaskTest, GameSecondsFollowTimeScaleRealSecondsDoNot) {
    bool game = false, real = false;
    // Captures live in the closure, not in the coroutine frame, so the lambda stays in a local
    // while its task can still resume.
    auto waitGame = [&]() -> Task {
        co_await Seconds(1.0);
        game = true;
    };
    auto waitReal = [&]() -> Task {
        co_await RealSeconds(1.0);
        real = true;
    };
    world.runtime().Spawn(waitGame());
    world.runtime().Spawn(waitReal());
    Time::SetTimeScale(0.5);
    // At half speed this is 0.55 game seconds; the next second brings it to 1.05, past the wait.
    world.Seconds(1.1);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    world.Seconds(1.0);
    EXPECT_TRUE(game);
    Time::SetTimeScale(0);
    game = false;
    world.runtime().Spawn(waitGame());
    world.Seconds(5);
    EXPECT_FALSE(game) << "paused game time never reaches the wait";
    Time::SetTimeScale(1);
}

TEST_F(TaskTest, WaitsResumeOnTheExpectedFrame) {
    std::vector<long long> frames;
    auto task = [&]() -> Task {
        frames.push_back(Time::FrameCount());
        co_await NextFrame();
        frames.push_back(Time::FrameCount());
        co_await Seconds(0.5);  // 30 frames at 60 fps
        frames.push_back(Time::FrameCount());
        int n = 0;
        // First asked on the frame after the await, so n reaches 3 on frame 35: 33, 34, 35.
        co_await Until([&] { return ++n == 3; });
        frames.push_back(Time::FrameCount());
    };
    world.Frames(1);
    world.runtime().Spawn(task());
    world.Frames(40);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 32, 35}));
}

TEST_F(TaskTest, EndOfFrameRunsAfterTheFrameTasks) {
    std::vector<std::string> log;
    auto task = [&]() -> Task {
        co_await NextFrame();
        log.push_back("tasks");
        co_await EndOfFrame();
        log.push_back("end");
        // Awaited during the end phase, this waits for the end of the following frame, not the
        // current one.
        co_await EndOfFrame();
        log.push_back("next-end");
    };
    world.runtime().Spawn(task());
    world.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"tasks", "end"}));
    world.Frames(1);
    EXPECT_EQ(log.back(), "next-end");
}

TEST_F(TaskTest, OwnerDestructionAndDeactivationStopTasks) {
    GameObject* o = GameObject::Create("host");
    Component* host = &o->GetTransform();
    int ticks = 0;
    auto ticker = [&]() -> Task {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    host->StartCoroutine(ticker());
    world.Frames(3);
    EXPECT_EQ(ticks, 4);
    o->SetActive(false);
    world.Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(host->StartCoroutine(ticker())) << "inactive objects start no tasks";
    o->SetActive(true);
    host->StartCoroutine(ticker());
    Destroy(o);
    world.Frames(3);
    // 4 before, 1 at the start and 1 in the next frame. The ticker stopped by deactivation has not
    // resumed, nor did the refused one run, or the count would be higher.
    EXPECT_EQ(ticks, 6) << "runs once more in the frame whose end destroys its owner";
    EXPECT_EQ(world.runtime().Tasks().Count(), 0u);
}

TEST_F(TaskTest, StopAllFromInsideATaskIsSafe) {
    GameObject* o = GameObject::Create("host");
    Component* host = &o->GetTransform();
    int after = 0;
    auto selfStop = [&]() -> Task {
        co_await NextFrame();
        host->StopAllCoroutines();
        ++after;  // still runs up to the next wait
        co_await NextFrame();
        ++after;
    };
    host->StartCoroutine(selfStop());
    world.Frames(3);
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace Engine::Testing
