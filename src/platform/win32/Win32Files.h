#pragma once
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace pontix::platform::win32 {

// A path of the system's text as the file system is asked for it, long paths included.
std::wstring systemPath(const std::string& path);
// A name the file system gives, as the system's text (as a listing gives it).
std::string nameAsListed(std::wstring_view name);
// The system's text (bytes in the code page) in UTF-16, as the system's wide calls take it.
std::wstring fromCodePage(std::string_view bytes);

class Win32Files final : public Files {
public:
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
    bool removeIfSame(const std::string& path, const FileStamp& identity) override;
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
    std::string appendFailure_;
};

}  // namespace pontix::platform::win32
