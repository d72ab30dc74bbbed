#pragma once
// A job's request to stop.  A long job makes a fresh token when it starts and
// polls it; whoever may stop the job (the progress panel's "Abbrechen", the
// close handlers of the window and of the busy page) cancels it.  Shared, so
// a holder that outlives the job keeps a valid token.

#include <atomic>
#include <memory>

class TCancelToken
{
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

using TCancelTokenPtr = std::shared_ptr<TCancelToken>;
