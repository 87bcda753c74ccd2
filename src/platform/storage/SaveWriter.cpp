/*
 * Writes files on a background thread so that callers don't wait for the disk. Write queues a job
 * and wakes the thread, and Run takes jobs from the front one at a time and hands each to
 * AtomicFile. The mutex guards the queue, the busy flag, the counters and the errors, which pile
 * up until TakeErrors collects them.
 */
#include "platform/storage/SaveWriter.h"

#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <utility>

namespace clawline {

SaveWriter::SaveWriter() : _thread([this](std::stop_token stop) { Run(stop); }) {}

// Flush comes first so that queued saves reach AtomicFile before the thread is told to stop.
SaveWriter::~SaveWriter() {
    Flush();
    _thread.request_stop();
    _wake.notify_all();
}

void SaveWriter::Write(std::filesystem::path path, std::string contents) {
    {
        std::lock_guard lock(_mutex);
        // Only a write that has not started may be replaced: the one being written keeps going,
        // and the newer contents follow it.
        auto waiting = std::find_if(_queue.begin(), _queue.end(),
                                    [&](const Job& job) { return job.Path == path; });
        // The replaced job keeps its place in the queue. With A1 being written, A2 then A3 leave
        // one waiting job holding A3: two writes, one coalesced.
        if (waiting != _queue.end()) {
            waiting->Contents = std::move(contents);
            ++_coalesced;
        } else {
            _queue.push_back(Job{std::move(path), std::move(contents)});
        }
    }
    _wake.notify_one();
}

void SaveWriter::Flush() {
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _queue.empty() && !_busy; });
}

std::vector<std::string> SaveWriter::TakeErrors() {
    std::lock_guard lock(_mutex);
    return std::exchange(_errors, {});
}

bool SaveWriter::Idle() {
    std::lock_guard lock(_mutex);
    return _queue.empty() && !_busy;
}

std::uint64_t SaveWriter::Written() {
    std::lock_guard lock(_mutex);
    return _written;
}

std::uint64_t SaveWriter::Coalesced() {
    std::lock_guard lock(_mutex);
    return _coalesced;
}

void SaveWriter::Run(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, stop, [this] { return !_queue.empty(); });
        if (_queue.empty()) return; // asked to stop, and nothing is left
        Job job = std::move(_queue.front());
        _queue.pop_front();
        // Set under the same lock as the pop, so Flush and Idle can't take an empty queue for
        // finished work while this job is still being written.
        _busy = true;
        // The lock is released during the disk write, so Write can go on queueing meanwhile.
        lock.unlock();
        std::string error;
        const bool ok = AtomicFile::Write(job.Path, job.Contents, &error);
        lock.lock();
        if (!ok) _errors.push_back(std::move(error));
        // Failed attempts count as well.
        ++_written;
        _busy = false;
        if (_queue.empty()) _done.notify_all();
    }
}

} // namespace clawline
