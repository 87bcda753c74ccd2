#include "support/HostileFile.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace clawline::test {

void HostileFile::Fifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void HostileFile::EndlessDevice(const std::filesystem::path& path) {
    std::filesystem::create_symlink("/dev/zero", path);
}

void HostileFile::Sized(const std::filesystem::path& path, std::uintmax_t bytes) {
    std::ofstream(path).close();
    std::filesystem::resize_file(path, bytes);
}

bool HostileFile::RunsUnblocked(const std::filesystem::path& path,
                                const std::function<void()>& work) {
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
        done.get();
        return true;
    }
    struct stat info {};
    bool fifo = ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    // A reader blocked opening the FIFO is let through by a writer's open; one blocked reading
    // it sees the end of the file when that writer closes.
    while (fifo && done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    done.get();
    return false;
}

} // namespace clawline::test
