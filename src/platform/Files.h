#pragma once
// The file system as the system sees it: Windows paths, single-byte text, ordinary files only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pontix::platform {

// Beside a file being replaced: the new contents, before they take its place.
inline constexpr const char* kTemporarySuffix = ".pontix-tmp";

// What tells one state of a file from the next: any later change of the file changes it.
struct FileStamp {
    // Which file it is; 0 where the platform's change time tells a file put in its place.
    std::uint64_t volume = 0;
    std::uint64_t identity = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    std::uint64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

// The same file, whatever became of it since: its volume and its number on the volume.
inline bool sameFile(const FileStamp& a, const FileStamp& b) { return a.volume == b.volume && a.identity == b.identity; }

// What the program could do in a folder, as its rights there say: asked without making anything.
enum class FolderAccess { Missing, ReadOnly, Writable };

struct StampedBytes {
    std::string bytes;
    std::optional<FileStamp> stamp;  // as the file was just before it was read
};

class Files {
public:
    virtual ~Files() = default;

    // Names (not paths) of the ordinary files directly inside a folder, in the file system's
    // own order. Hidden and system files and subfolders are left out.
    virtual std::vector<std::string> listFiles(const std::string& folder) = 0;
    // Names of the folders directly inside a folder; hidden and system ones are left out.
    virtual std::vector<std::string> listFolders(const std::string& folder) = 0;
    // An ordinary file: not a folder, not hidden, not system.
    virtual bool fileExists(const std::string& path) = 0;
    virtual bool folderExists(const std::string& path) = 0;
    // Anything at all of that name: file of any kind or folder.
    virtual bool entryExists(const std::string& path) = 0;
    virtual bool createFolder(const std::string& path) = 0;
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // A rename that takes a file only once its writer has closed it, whatever sharing the
    // writer allows: while any program still has it open it stays where it is and this fails.
    // Never replaces `to`. For the files other programs write into the program's way.
    virtual bool takeClosed(const std::string& from, const std::string& to) = 0;
    // Overwrites `to` when it exists.
    virtual bool copy(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Removes the file at `path` only while it is the file `identity` names (its volume and
    // number, as `identityOf` tells them), so a file another program has put in its place
    // meanwhile is never the one that goes. True once that file is no longer at `path`: removed
    // now, gone already, or another in its place.
    virtual bool removeIfSame(const std::string& path, const FileStamp& identity) {
        const std::optional<FileStamp> there = identityOf(path);
        if (!there) return !entryExists(path);
        return !sameFile(*there, identity) || remove(path);
    }
    // Removes an empty folder.
    virtual bool removeFolder(const std::string& path) = 0;
    // The whole file as bytes; nothing when it cannot be opened or is not a file.
    virtual std::optional<std::string> readAll(const std::string& path) = 0;
    // The stamp of a file that can be read; nothing when it cannot, or when it changed so
    // recently that a further change could leave its time stamp as it is. Without a stamp a
    // caller reads the file again.
    virtual std::optional<FileStamp> stampOf(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
    // Which file it is and how it is now, however recently it changed: its volume, its number
    // on the volume, its size and its write time (`changed` stays 0). Only its attributes are
    // asked for, so a file another program holds open, whatever sharing it allows, has one too.
    // Nothing for a folder, a name that is not there, or a platform that cannot tell.
    virtual std::optional<FileStamp> identityOf(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
    // The whole file with its stamp, taken on the same open file before it is read. Read into
    // the caller's text, whose room is used again: a file read at every tick costs no new memory.
    // For a file another program rewrites in place (an INI file, through the profile functions,
    // which empty it and then write it again): a file found empty a moment after it was written
    // is read again until its writer has written it, for a short while.
    virtual bool readStamped(const std::string& path, StampedBytes& read) {
        auto bytes = readAll(path);
        if (!bytes) return false;
        read = StampedBytes{std::move(*bytes), std::nullopt};
        return true;
    }
    // Part of a file, for a reader that goes through a large file a piece at a time: up to
    // `length` bytes from `offset` (fewer at its end, none past it), read into `into`, whose room
    // is used again. The file's size as it was then; nothing when it cannot be read.
    virtual std::optional<std::uint64_t> readPart(const std::string& path, std::uint64_t offset, std::size_t length,
                                                  std::string& into) {
        auto bytes = readAll(path);
        if (!bytes) return std::nullopt;
        const std::size_t from = offset < bytes->size() ? static_cast<std::size_t>(offset) : bytes->size();
        into.assign(*bytes, from, length);
        return bytes->size();
    }
    // Replaces the file's contents as one step: readers see either the old or the new bytes,
    // never a truncated file, even when the program dies in the middle. Fails on a read-only file.
    virtual bool replaceContents(const std::string& path, const std::string& bytes) = 0;
    // Appends to an existing file or creates it; never creates the folder.
    virtual bool append(const std::string& path, const std::string& bytes) = 0;
    // Why the last append failed: "disco pieno" for a full disk, else the system's words;
    // empty when it did not say.
    virtual std::string appendFailureText() const { return {}; }

    // Whether files can be made, renamed and removed in the folder, asked of its rights alone:
    // nothing is made there, so a folder another program watches sees no change.
    virtual FolderAccess folderAccess(const std::string& folder) {
        return folderExists(folder) ? FolderAccess::Writable : FolderAccess::Missing;
    }
    // The bytes this user may still write on the folder's disk; nothing when the system does not say.
    virtual std::optional<std::uint64_t> freeBytes(const std::string& folder) {
        (void)folder;
        return std::nullopt;
    }
    // How long ago the file was last written, in whole seconds; nothing when that cannot be told.
    virtual std::optional<std::int64_t> secondsSinceWritten(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
};

}  // namespace pontix::platform
