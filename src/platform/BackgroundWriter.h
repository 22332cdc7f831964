// Writes files off the window's thread, one at a time and in the order asked: a file is
// replaced crash-safely (ledger::replaceFile) or removed. The bytes of a write are made on
// the writer's thread when its turn comes, so that converting megabytes never holds up the
// thread that asked. A wish for a path that is still waiting replaces the waiting one, so
// only the newest bytes of a path are made and written.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class BackgroundWriter {
  public:
    // Makes the bytes of a write; called on the writer's thread.
    using Maker = std::function<std::string()>;

    BackgroundWriter();
    ~BackgroundWriter();  // finishes what was asked, then ends the thread
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Writes the bytes make returns, creating the file's folder when missing; nothing when
    // the file holds those bytes already, as far as this writer knows (it wrote them last,
    // or was told by holds).
    void write(const std::string& path, Maker make);
    void remove(const std::string& path);
    // The file was read holding these bytes: once the writes asked before are done, and if
    // the file still holds them, a write of the same bytes to it is left out.
    void holds(const std::string& path, std::string bytes);
    // Returns once everything asked before has been done; the reason of the last failed
    // write, empty when all went well.
    std::string waitUntilDone();

  private:
    enum class Kind { Write, Remove, Holds };
    struct Job {
        std::string path;
        Kind kind = Kind::Write;
        Maker make;         // Write
        std::string bytes;  // Holds
    };
    void post(Job job);
    void run();
    std::string perform(Job& job);  // on the writer's thread; the failure, if any

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    std::string lastFailure;
    std::thread worker;

    // What the writer's thread knows the file at knownPath to hold; touched only there.
    std::string knownPath;
    std::string knownBytes;
};

namespace testing {
// While held, the writer's thread stops at each job it takes, before the job's bytes are
// made; releasing lets it go on. heldJobs() is the number of jobs stopped so.
void holdBackgroundWriter(bool hold);
int heldJobs();
}  // namespace testing

}  // namespace platform
