#pragma once
#include <string>

#include "platform/Files.h"

namespace pontix::platform::posix {

// Windows paths on a POSIX file system: "\" reads as "/", and a drive path "C:\x" lies under
// `driveRoot` as "<driveRoot>/c/x". Names starting with "." count as hidden.
class PosixFiles final : public Files {
public:
    explicit PosixFiles(std::string driveRoot) : driveRoot_(std::move(driveRoot)) {}

    std::string nativePath(const std::string& path) const;

    std::vector<std::string> listFiles(const std::string& folder) override;
    std::vector<std::string> listFolders(const std::string& folder) override;
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    bool entryExists(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool takeClosed(const std::string& from, const std::string& to) override;
    bool copy(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool removeFolder(const std::string& path) override;
    std::optional<std::string> readAll(const std::string& path) override;
    std::optional<FileStamp> stampOf(const std::string& path) override;
    std::optional<FileStamp> identityOf(const std::string& path) override;
    bool readStamped(const std::string& path, StampedBytes& read) override;
    std::optional<std::uint64_t> readPart(const std::string& path, std::uint64_t offset, std::size_t length,
                                          std::string& into) override;
    bool replaceContents(const std::string& path, const std::string& bytes) override;
    bool append(const std::string& path, const std::string& bytes) override;
    std::string appendFailureText() const override { return appendFailure_; }
    FolderAccess folderAccess(const std::string& folder) override;
    std::optional<std::uint64_t> freeBytes(const std::string& folder) override;
    std::optional<std::int64_t> secondsSinceWritten(const std::string& path) override;

private:
    std::string driveRoot_;
    std::string appendFailure_;
};

}  // namespace pontix::platform::posix
