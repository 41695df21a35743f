// Work that runs on a thread of its own, its result handed back to the GUI
// thread through GLib's main loop, so a slow job never freezes the window.
// One job runs at a time: a job asked for while another waits replaces it,
// and only the result of the latest job asked for is delivered, so a result
// that arrives after its question has changed is never shown.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace lcl {

class TBackgroundWorker {
public:
    // Runs on the worker thread; what it returns runs on the GUI thread
    // (guarded: what escapes goes to the error report, as from any handler).
    using TJob = std::function<std::function<void()>()>;

    TBackgroundWorker();
    TBackgroundWorker(const TBackgroundWorker&) = delete;
    TBackgroundWorker& operator=(const TBackgroundWorker&) = delete;
    // Drops the job that waits, waits for the one that runs, and delivers nothing more.
    ~TBackgroundWorker();

    // From the GUI thread: runs Job after the running one, instead of any that waits.
    void Post(TJob Job);
    // Whether the latest job asked for has not delivered its result yet.
    bool Busy() const;

private:
    struct TShared;
    static void Work(const std::shared_ptr<TShared>& Shared);

    std::shared_ptr<TShared> FShared;
    std::thread FThread;
};

}  // namespace lcl
