#include "platform/storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace clawline {

namespace {

// Atomic: the player record is written on a writer thread while a test sets this.
std::atomic<AtomicFile::Failure> g_failure = AtomicFile::Failure::None;

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool WriteAll(int fd, std::string_view data) {
    if (g_failure == AtomicFile::Failure::Write) {
        errno = EIO;
        return false;
    }
    if (g_failure == AtomicFile::Failure::DiskFull) {
        data = data.substr(0, data.size() / 2);
        if (::write(fd, data.data(), data.size()) < 0) return false;
        errno = ENOSPC;
        return false;
    }
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Sync(int fd) {
    if (g_failure == AtomicFile::Failure::Sync) {
        errno = EIO;
        return false;
    }
    return ::fsync(fd) == 0;
}

int Rename(const char* from, const char* to) {
    if (g_failure == AtomicFile::Failure::Rename) {
        errno = EIO;
        return -1;
    }
    return std::rename(from, to);
}

} // namespace

void AtomicFile::SetFailureForTesting(Failure failure) {
    g_failure = failure;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents,
                       std::string* error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    // The temporary name is predictable, so whatever is found there (a crash's leftover, or a
    // link planted to have the save written somewhere else) is removed, and the file is made
    // afresh: O_EXCL refuses anything that appeared in between instead of following it.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error,
                    std::string("cannot create ") + temp.string() + ": " + std::strerror(errno));
    bool ok = WriteAll(fd, contents) && Sync(fd);
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        std::remove(temp.c_str());
        return Fail(error, std::string("cannot write ") + temp.string() + ": " +
                               std::strerror(savedErrno));
    }
    if (g_failure == Failure::BeforeRename) return Fail(error, "interrupted before rename (test)");
    if (Rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        std::remove(temp.c_str());
        return Fail(error, std::string("cannot replace ") + path.string() + ": " +
                               std::strerror(savedErrno));
    }
    SyncFolder(path.parent_path());
    return true;
}

} // namespace clawline
