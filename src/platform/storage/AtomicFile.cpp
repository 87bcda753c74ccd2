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
std::atomic<bool> g_failBeforeRename = false;

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool WriteAll(int fd, std::string_view data) {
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

} // namespace

void AtomicFile::SetFailBeforeRenameForTesting(bool fail) {
    g_failBeforeRename = fail;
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
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        std::remove(temp.c_str());
        return Fail(error, std::string("cannot write ") + temp.string() + ": " +
                               std::strerror(savedErrno));
    }
    if (g_failBeforeRename) return Fail(error, "interrupted before rename (test)");
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        std::remove(temp.c_str());
        return Fail(error, std::string("cannot replace ") + path.string() + ": " +
                               std::strerror(savedErrno));
    }
    SyncFolder(path.parent_path());
    return true;
}

} // namespace clawline
