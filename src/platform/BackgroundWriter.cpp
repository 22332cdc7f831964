#include "platform/BackgroundWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ledger/AtomicFile.h"
#include "platform/TestHold.h"

namespace platform {

namespace {

TestHold& hold() {
    static TestHold instance;
    return instance;
}

}  // namespace

BackgroundWriter::BackgroundWriter() : worker([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

void BackgroundWriter::write(const std::string& path, Maker make) {
    post(Job{path, Kind::Write, std::move(make), {}});
}

void BackgroundWriter::remove(const std::string& path) { post(Job{path, Kind::Remove, {}, {}}); }

void BackgroundWriter::holds(const std::string& path, std::string bytes) {
    post(Job{path, Kind::Holds, {}, std::move(bytes)});
}

void BackgroundWriter::post(Job job) {
    {
        std::lock_guard lock(mutex);
        // Only the newest wish for a path counts, and it keeps its place in the order; the
        // wish it replaces (what it would have made its bytes of) goes after the lock.
        bool replaced = false;
        for (Job& waiting : jobs) {
            if (waiting.path == job.path) {
                std::swap(waiting, job);
                replaced = true;
                break;
            }
        }
        if (!replaced) jobs.push_back(std::move(job));
    }
    changed.notify_all();
}

std::string BackgroundWriter::waitUntilDone() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return jobs.empty() && !busy; });
    return lastFailure;
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and everything done
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        lock.unlock();

        hold().waitWhileHeld();
        const bool write = job.kind == Kind::Write;
        const std::string failure = perform(job);
        job = Job{};  // what the bytes were made of goes before the job counts as done

        lock.lock();
        busy = false;
        if (write) lastFailure = failure;
        changed.notify_all();
    }
}

std::string BackgroundWriter::perform(Job& job) {
    switch (job.kind) {
        case Kind::Write: {
            std::string bytes = job.make();
            if (job.path == knownPath && bytes == knownBytes) return {};
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(job.path).parent_path(),
                                                ignored);
            std::string failure = ledger::replaceFile(job.path, bytes);
            // A failed write may have left the file as it was or not: the next one writes.
            knownPath = failure.empty() ? job.path : std::string();
            knownBytes = failure.empty() ? std::move(bytes) : std::string();
            return failure;
        }
        case Kind::Remove:
            std::remove(job.path.c_str());
            if (job.path == knownPath) {
                knownPath.clear();
                knownBytes.clear();
            }
            return {};
        case Kind::Holds: {
            // A write that was running when the file was read may have replaced it since.
            const bool same = ledger::fileHolds(job.path, job.bytes);
            knownPath = same ? job.path : std::string();
            knownBytes = same ? std::move(job.bytes) : std::string();
            return {};
        }
    }
    return {};
}

namespace testing {
void holdBackgroundWriter(bool held) { hold().set(held); }

int heldJobs() { return hold().waiting(); }
}  // namespace testing

}  // namespace platform
