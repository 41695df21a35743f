#include "lcl/BackgroundWorker.h"

#include <glib.h>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <set>

#include "lcl/Guarded.h"

namespace lcl {

struct TBackgroundWorker::TShared {
    std::mutex Lock;
    std::condition_variable Wake;
    std::optional<TJob> Waiting;
    uint64_t Latest = 0;     // the number of the latest job asked for
    uint64_t Delivered = 0;  // the number of the latest job whose result was delivered
    bool Stopping = false;
    std::set<guint> Deliveries;  // idle sources not yet run
};

namespace {

// One result on its way to the GUI thread.
struct TDelivery {
    std::function<void(TDelivery&)> Run;
    guint Source = 0;
};

gboolean RunDelivery(gpointer Data) {
    auto& Delivery = *static_cast<TDelivery*>(Data);
    Delivery.Run(Delivery);
    return G_SOURCE_REMOVE;
}

void FreeDelivery(gpointer Data) { std::unique_ptr<TDelivery>(static_cast<TDelivery*>(Data)); }

}  // namespace

TBackgroundWorker::TBackgroundWorker() : FShared(std::make_shared<TShared>()) {
    FThread = std::thread(&TBackgroundWorker::Work, FShared);
}

TBackgroundWorker::~TBackgroundWorker() {
    {
        const std::lock_guard Guard(FShared->Lock);
        FShared->Stopping = true;
        FShared->Waiting.reset();
    }
    FShared->Wake.notify_all();
    FThread.join();
    // The thread is gone, so no source is added any more; those not yet run go now.
    std::set<guint> Pending;
    {
        const std::lock_guard Guard(FShared->Lock);
        Pending.swap(FShared->Deliveries);
    }
    for (const guint Source : Pending) g_source_remove(Source);
}

void TBackgroundWorker::Post(TJob Job) {
    {
        const std::lock_guard Guard(FShared->Lock);
        FShared->Waiting = std::move(Job);
        ++FShared->Latest;
    }
    FShared->Wake.notify_all();
}

bool TBackgroundWorker::Busy() const {
    const std::lock_guard Guard(FShared->Lock);
    return FShared->Delivered != FShared->Latest;
}

void TBackgroundWorker::Work(const std::shared_ptr<TShared>& Shared) {
    for (;;) {
        TJob Job;
        uint64_t Number = 0;
        {
            std::unique_lock Guard(Shared->Lock);
            Shared->Wake.wait(Guard, [&] { return Shared->Stopping || Shared->Waiting.has_value(); });
            if (Shared->Stopping) return;
            Job = std::move(*Shared->Waiting);
            Shared->Waiting.reset();
            Number = Shared->Latest;
        }
        std::function<void()> Result;
        try {
            Result = Job();
        } catch (...) {
            // Reported on the GUI thread, where every handler's errors go.
            Result = [Error = std::current_exception()] { std::rethrow_exception(Error); };
        }
        auto Delivery = std::make_unique<TDelivery>();
        // The delivery holds the shared state, which may outlive the worker.
        Delivery->Run = [Shared, Number, Result = std::move(Result)](TDelivery& Self) {
            {
                const std::lock_guard Guard(Shared->Lock);
                Shared->Deliveries.erase(Self.Source);
                if (Number != Shared->Latest) return;  // a newer job is on its way
                Shared->Delivered = Number;
            }
            if (Result) Guarded(Result);
        };
        // Under the lock, so that the delivery cannot run before its source is noted.
        const std::lock_guard Guard(Shared->Lock);
        if (Shared->Stopping) return;
        TDelivery* Raw = Delivery.release();
        Raw->Source = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, RunDelivery, Raw, FreeDelivery);
        Shared->Deliveries.insert(Raw->Source);
    }
}

}  // namespace lcl
