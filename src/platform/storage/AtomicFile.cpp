#include "platform/storage/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace clawline {

namespace {

bool g_failBeforeRename = false;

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
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

} // namespace clawline
