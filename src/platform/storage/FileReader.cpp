#include "platform/storage/FileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace clawline {

namespace {

class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

} // namespace

Result<std::string> FileReader::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                     std::string_view cannotOpen) {
    auto fail = [&](std::string message) {
        return Result<std::string>(DataError(path.string(), "", std::move(message)));
    };
    // Non-blocking, so that opening a pipe with no writer returns at once instead of waiting
    // for one; the kind of file is checked before anything is read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return fail(std::string(cannotOpen));
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return fail(fmt::format("the file cannot be read: {}", std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) return fail("the file is not a regular file");
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return fail(fmt::format("the file is {} bytes long, more than {}", info.st_size, maxBytes));
    if (int flags = ::fcntl(fd.Get(), F_GETFL); flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

    // The size is only a hint (files under /proc say 0, a file may grow while it is read), so
    // the cap holds on what is actually read: one byte past it is enough to know.
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (text.size() <= maxBytes) {
        std::size_t want = std::min(sizeof buffer, maxBytes + 1 - text.size());
        ssize_t got = ::read(fd.Get(), buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(fmt::format("the file cannot be read: {}", std::strerror(errno)));
        }
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return fail(fmt::format("the file is more than {} bytes long", maxBytes));
}

} // namespace clawline
