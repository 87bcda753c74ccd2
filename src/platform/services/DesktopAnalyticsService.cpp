/*
 * Holds analytics events until a storage check on a worker thread answers, then writes them or
 * drops them. The worker passes its answer through _status, and Settle acts on it once per check
 * on the main thread, called each time WatchForAnswer comes round, by LogEvent and by the
 * destructor. The queue, the log and the other flags are touched on the main thread only.
 */
#include "platform/services/DesktopAnalyticsService.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/storage/Storage.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace clawline {

namespace {

/// The folder takes the file: it can be opened for appending, and is a plain file.
bool StorageTakes(const std::filesystem::path& file) {
    // O_NOFOLLOW refuses a symbolic link in the file's place, and O_CREAT means that a passed
    // check leaves the file behind, empty if it was new.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

} // namespace

// Joins without asking the worker to stop, so the check finishes and Settle finds its answer.
// Leaving the join to the jthread's destructor would request a stop and could lose the waiting
// events.
DesktopAnalyticsService::~DesktopAnalyticsService() {
    if (_worker.joinable()) _worker.join();
    Settle();
}

void DesktopAnalyticsService::CheckDependencies(std::function<void(int status)> onComplete) {
    // Resolved here: the storage folder is main-thread state.
    std::filesystem::path file = Storage::PersistentDataPath() / FILE_NAME;
    // The check on its way is stopped and joined first, so its answer cannot land on this one.
    _worker = std::jthread();
    _status.store(PENDING, std::memory_order_relaxed);
    _settled = false;
    auto delay = std::chrono::duration<float>(CheckDelay);
    // The delay and the answer are copied in, so changing the public settings during a check does
    // not race with the worker.
    _worker = std::jthread([this, file = std::move(file), delay, answer = DependencyStatus,
                            onComplete = std::move(onComplete)](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The predicate is always false, so a stray wake-up does not shorten the delay; only the
        // timeout or a stop request ends the wait.
        wake.wait_for(lock, stop, delay, [] { return false; });
        if (stop.stop_requested()) return;
        int status = StorageTakes(file) ? answer : STATUS_STORAGE_UNAVAILABLE;
        // Stored before the callback runs, so whoever hears the answer can already rely on the
        // flag.
        _status.store(status, std::memory_order_release);
        if (onComplete) onComplete(status);
    });
    WatchForAnswer();
}

void DesktopAnalyticsService::WatchForAnswer() {
    ServiceDispatcher::Post(0, _lifetime, [this] {
        Settle();
        if (!_settled) WatchForAnswer();
    });
}

void DesktopAnalyticsService::Settle() {
    if (_settled) return;
    const int status = _status.load(std::memory_order_acquire);
    // PENDING and UNCHECKED are both negative, so DependencyStatus must be 0 or more to count as
    // an answer.
    if (status < 0) return;
    _settled = true;
    if (status == 0) {
        for (const HeldEvent& e : _waiting)
            _log.Write(e.Name, e.Params, e.Time);
    } else {
        Log::Warningf("[Analytics] The analytics service is out for this run (status {}); {} "
                      "waiting event(s) and every later one are dropped",
                      status, _waiting.size());
    }
    _waiting.clear();
}

void DesktopAnalyticsService::LogEvent(std::string_view name,
                                       const std::vector<AnalyticsParameter>& parameters) {
    // Settling first writes the waiting events ahead of this one, which keeps the log in order.
    Settle();
    if (_settled && _status.load(std::memory_order_acquire) != 0) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        if (const std::string* text = std::get_if<std::string>(&p.Value))
            params[p.Key] = *text;
        else
            params[p.Key] = std::get<double>(p.Value);
    }
    if (_settled) {
        _log.Write(name, params, UtcClock::Now());
        return;
    }
    if (_waiting.size() >= MAX_WAITING) {
        if (!_overflowLogged)
            Log::Warningf("[Analytics] {} events wait for the readiness check; later ones are "
                          "dropped until it answers",
                          MAX_WAITING);
        _overflowLogged = true;
        return;
    }
    // Stamped with the time of logging, not of the later write.
    _waiting.push_back(HeldEvent{std::string(name), std::move(params), UtcClock::Now()});
}

} // namespace clawline
