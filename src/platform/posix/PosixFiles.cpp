#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pontix::platform::posix {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

class Directory {
public:
    explicit Directory(const std::string& path) : dir_(::opendir(path.c_str())) {}
    ~Directory() {
        if (dir_ != nullptr) ::closedir(dir_);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

bool isHiddenName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name.front() == '.';
}

bool statOf(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

enum class EntryKind { file, folder };

bool isOfKind(const dirent& entry, const std::string& native, EntryKind kind) {
    const bool wantFile = kind == EntryKind::file;
    if (entry.d_type == (wantFile ? DT_REG : DT_DIR)) return true;
    if (entry.d_type == (wantFile ? DT_DIR : DT_REG)) return false;
    // Links and file systems that give no type are asked once more.
    struct stat info {};
    if (!statOf(native + "/" + entry.d_name, info)) return false;
    return wantFile ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
}

// The names in a folder of one kind, hidden ones left out; none when the folder cannot be read.
std::vector<std::string> namesOfKind(const std::string& native, EntryKind kind) {
    std::vector<std::string> names;
    Directory dir(native);
    if (dir.get() == nullptr) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.') continue;
        if (isOfKind(*entry, native, kind)) names.push_back(name);
    }
    return names;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::uint64_t nanoseconds(const timespec& t) {
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// A file's time stamps move in steps of the kernel's coarse clock: a write within the same step
// as the one before leaves them as they are. A file last written more than this long ago shows
// every further change in its modification time.
constexpr std::uint64_t kSettledNanoseconds = 3'000'000'000;

std::optional<FileStamp> settledStamp(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t modified = nanoseconds(info.st_mtim);
    if (nanoseconds(now) < modified + kSettledNanoseconds) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size), modified, nanoseconds(info.st_ctim)};
}

}  // namespace

std::string PosixFiles::nativePath(const std::string& path) const {
    std::string native;
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        native = driveRoot_ + "/" + static_cast<char>(path[0] | 0x20);
        start = 2;
        if (path.size() > 2 && path[2] != '\\' && path[2] != '/') native += '/';
    }
    const std::size_t prefix = native.size();
    native.append(path, start, std::string::npos);
    std::replace(native.begin() + static_cast<std::ptrdiff_t>(prefix), native.end(), '\\', '/');
    return native;
}

std::vector<std::string> PosixFiles::listFiles(const std::string& folder) {
    return namesOfKind(nativePath(folder), EntryKind::file);
}

std::vector<std::string> PosixFiles::listFolders(const std::string& folder) {
    return namesOfKind(nativePath(folder), EntryKind::folder);
}

bool PosixFiles::fileExists(const std::string& path) {
    const std::string native = nativePath(path);
    struct stat info {};
    return statOf(native, info) && S_ISREG(info.st_mode) && !isHiddenName(native);
}

bool PosixFiles::folderExists(const std::string& path) {
    struct stat info {};
    return statOf(nativePath(path), info) && S_ISDIR(info.st_mode);
}

bool PosixFiles::entryExists(const std::string& path) {
    struct stat info {};
    return ::lstat(nativePath(path).c_str(), &info) == 0;
}

bool PosixFiles::createFolder(const std::string& path) {
    return ::mkdir(nativePath(path).c_str(), 0777) == 0;
}

bool PosixFiles::rename(const std::string& from, const std::string& to) {
    const std::string source = nativePath(from);
    const std::string target = nativePath(to);
    // A rename never replaces: refused in the same call where the file system can, else tested first.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) return false;
    return ::rename(source.c_str(), target.c_str()) == 0;
}

// POSIX has no way to learn cheaply and soundly whether another process still has a file open
// (a lease is Linux's own, refused on many file systems, and breaking one signals the holder),
// so this build takes the file by a plain rename; it serves the host's tests, never a till.
bool PosixFiles::takeClosed(const std::string& from, const std::string& to) { return rename(from, to); }

namespace {

// The whole of `bytes`, on the disk, under `temporary`, then put in `target`'s place in one
// step; nothing is left under either name when a step fails.
bool writeThenRename(const std::string& temporary, const std::string& target, const std::string& bytes,
                     mode_t mode) {
    {
        Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
        if (!out.valid()) return false;
        const bool written = writeAll(out.get(), bytes) && ::fsync(out.get()) == 0;
        if (!written || ::close(out.release()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Written beside the target under a hidden name and renamed into place once whole: a driver
// that watches the target never sees part of a job (a full disk stops the copy halfway), and a
// copy that fails leaves nothing behind. One left by a crash is hidden and bears the temporary
// suffix, so nothing takes it for a job; the next copy to the same target writes over it.
bool PosixFiles::copy(const std::string& from, const std::string& to) {
    const auto bytes = readAll(from);
    if (!bytes) return false;
    const std::string target = nativePath(to);
    const std::size_t slash = target.find_last_of('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const std::string temporary = target.substr(0, nameAt) + "." + target.substr(nameAt) + kTemporarySuffix;
    return writeThenRename(temporary, target, *bytes, 0666);
}

// Files only: a folder is refused by the call itself.
bool PosixFiles::remove(const std::string& path) { return ::unlink(nativePath(path).c_str()) == 0; }

bool PosixFiles::removeFolder(const std::string& path) { return ::rmdir(nativePath(path).c_str()) == 0; }

std::optional<std::string> PosixFiles::readAll(const std::string& path) {
    StampedBytes read;
    if (!readStamped(path, read)) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<FileStamp> PosixFiles::stampOf(const std::string& path) {
    struct stat info {};
    if (!statOf(nativePath(path), info)) return std::nullopt;
    return settledStamp(info);
}

std::optional<FileStamp> PosixFiles::identityOf(const std::string& path) {
    struct stat info {};
    if (!statOf(nativePath(path), info) || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), 0};
}

bool PosixFiles::readStamped(const std::string& path, StampedBytes& read) {
    Descriptor in(::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return false;
    struct stat info {};
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    read.stamp = settledStamp(info);
    std::string& bytes = read.bytes;
    // Read straight into the text, sized from the file; a file that grows meanwhile is read on.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(in.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return true;
}

std::optional<std::uint64_t> PosixFiles::readPart(const std::string& path, std::uint64_t offset, std::size_t length,
                                                  std::string& into) {
    into.clear();
    Descriptor in(::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!in.valid() || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto total = static_cast<std::uint64_t>(info.st_size);
    if (offset >= total || length == 0) return total;
    into.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, total - offset)));
    std::size_t filled = 0;
    while (filled < into.size()) {
        const ssize_t n = ::pread(in.get(), into.data() + filled, into.size() - filled,
                                  static_cast<off_t>(offset + filled));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    into.resize(filled);
    return total;
}

bool PosixFiles::replaceContents(const std::string& path, const std::string& bytes) {
    const std::string target = nativePath(path);
    struct stat info {};
    const bool exists = statOf(target, info);
    // A file without write permission is read-only, also for root, as on Windows.
    const bool readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                          ::access(target.c_str(), W_OK) != 0;
    if (exists && (!S_ISREG(info.st_mode) || readOnly)) return false;
    return writeThenRename(target + kTemporarySuffix, target, bytes, exists ? (info.st_mode & 07777) : 0666);
}

bool PosixFiles::append(const std::string& path, const std::string& bytes) {
    appendFailure_.clear();
    Descriptor out(::open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (out.valid() && writeAll(out.get(), bytes)) return true;
    appendFailure_ = errno == ENOSPC ? "disco pieno" : std::strerror(errno);
    return false;
}

}  // namespace pontix::platform::posix
