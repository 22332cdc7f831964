// A point where tests can stop work on another thread: while held, a thread that reaches
// it waits until released. Not held, passing it costs one lock.
#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

class TestHold {
  public:
    void set(bool held) {
        {
            std::lock_guard lock(mutex);
            isHeld = held;
        }
        released.notify_all();
    }
    void waitWhileHeld() {
        std::unique_lock lock(mutex);
        if (!isHeld) return;
        ++waitingThreads;
        released.wait(lock, [this] { return !isHeld; });
        --waitingThreads;
    }
    int waiting() {
        std::lock_guard lock(mutex);
        return waitingThreads;
    }

  private:
    std::mutex mutex;
    std::condition_variable released;
    bool isHeld = false;
    int waitingThreads = 0;
};

}  // namespace platform
