// Work on a thread of its own, handed back through GLib's main loop, and the
// call made once at the next idle moment: no display needed, only the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lcl/BackgroundWorker.h"
#include "lcl/IdleCall.h"

namespace {

// Runs the default main loop until Done holds or a few seconds have passed.
template <class TDone>
bool RunLoopUntil(TDone Done) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Done() && std::chrono::steady_clock::now() < Deadline) g_main_context_iteration(nullptr, FALSE);
    return Done();
}

// Lets the first job run only once the test opens the gate.
struct TGate {
    std::mutex Lock;
    std::condition_variable Opened;
    bool Open = false;
    void Wait() {
        std::unique_lock Guard(Lock);
        Opened.wait(Guard, [&] { return Open; });
    }
    void Release() {
        {
            const std::lock_guard Guard(Lock);
            Open = true;
        }
        Opened.notify_all();
    }
};

TEST(BackgroundWorker, DeliversOnTheLoopThreadOnlyTheLatestResult) {
    lcl::TBackgroundWorker Worker;
    TGate Gate;
    std::atomic<int> Ran{0};
    std::vector<int> Delivered;
    const auto LoopThread = std::this_thread::get_id();
    std::atomic<bool> FirstStarted{false};
    auto Job = [&](int Number, bool Waits) {
        return [&, Number, Waits]() -> std::function<void()> {
            if (Waits) {
                FirstStarted = true;
                Gate.Wait();
            }
            ++Ran;
            EXPECT_NE(std::this_thread::get_id(), LoopThread);
            return [&, Number] {
                EXPECT_EQ(std::this_thread::get_id(), LoopThread);
                Delivered.push_back(Number);
            };
        };
    };
    Worker.Post(Job(1, true));  // runs, held at the gate
    while (!FirstStarted) std::this_thread::yield();
    Worker.Post(Job(2, false));  // waits, then is replaced
    Worker.Post(Job(3, false));
    EXPECT_TRUE(Worker.Busy());
    Gate.Release();
    ASSERT_TRUE(RunLoopUntil([&] { return !Worker.Busy(); }));
    // Job 1 ran but its result was stale; job 2 never ran.
    EXPECT_EQ(Ran.load(), 2);
    EXPECT_EQ(Delivered, std::vector<int>{3});
}

TEST(BackgroundWorker, AnErrorInTheJobReachesTheLoopThread) {
    lcl::TBackgroundWorker Worker;
    Worker.Post([]() -> std::function<void()> { throw std::runtime_error("the job failed"); });
    // Without an application the report goes to standard error; the worker goes on.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RunLoopUntil([&] { return !Worker.Busy(); }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the job failed"), std::string::npos);
    bool Again = false;
    Worker.Post([&]() -> std::function<void()> { return [&] { Again = true; }; });
    EXPECT_TRUE(RunLoopUntil([&] { return Again; }));
}

TEST(BackgroundWorker, DeliversNothingOnceGone) {
    bool Delivered = false;
    {
        lcl::TBackgroundWorker Worker;
        std::atomic<bool> Ran{false};
        Worker.Post([&]() -> std::function<void()> {
            Ran = true;
            return [&] { Delivered = true; };
        });
        while (!Ran) std::this_thread::yield();
        // The result may be queued on the loop already; the worker goes first.
    }
    for (int i = 0; i < 100; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(Delivered);
}

TEST(IdleCall, CallsOnceHoweverOftenAskedAndNotAfterItIsGone) {
    int Calls = 0;
    {
        lcl::TIdleCall Call([&] { ++Calls; });
        Call.Request();
        Call.Request();
        EXPECT_TRUE(Call.Requested());
        ASSERT_TRUE(RunLoopUntil([&] { return Calls > 0; }));
        for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
        EXPECT_EQ(Calls, 1);
        EXPECT_FALSE(Call.Requested());
        Call.Request();
    }
    for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(Calls, 1);
}

}  // namespace
