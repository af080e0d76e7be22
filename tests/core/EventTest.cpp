/*
 * Exercises events whose handlers run when raised and can be removed by token, by clearing or by
 * the death of their owner. The subscriber list may change while it is being raised.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

TEST(EventTest, AddRemoveClearAndSubscribers) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    int sum = 0;
    auto t1 = e.Add([&](int v) { sum += v; });
    // The factor of 10 shows who ran: both handlers give 1 + 10 = 11, and the second alone then
    // adds 10 to make 21.
    e.Add([&](int v) { sum += 10 * v; });
    e.Raise(1);
    EXPECT_EQ(sum, 11);
    e.Remove(t1);
    e.Raise(1);
    EXPECT_EQ(sum, 21);
    e.Clear();
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);
    EXPECT_EQ(sum, 21);
}

TEST(EventTest, ChangesDuringRaiseAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Captured by reference, since the token is assigned after the first handler is added.
    Event<>::Token second = 0;
    e.Add([&] {
        calls.push_back("first");
        e.Remove(second);                          // removed before its turn: not called
        e.Add([&] { calls.push_back("added"); });  // first called by the next raise
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, HandlerOfADestroyedObjectIsSkipped) {
    TestWorld world;
    GameObject* owner = GameObject::Create("owner");
    Event<> e;
    int calls = 0;
    e.Add(owner, [&] { ++calls; });
    e.Raise();
    DestroyImmediate(owner);
    // The dead owner's handler stops counting at once, before another raise.
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Engine::Testing
