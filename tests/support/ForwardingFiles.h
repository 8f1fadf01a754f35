#pragma once
// A file service that passes every call to the real one, for doubles that change only a few
// of them. Stamps are not passed: every read of a whole file goes through `readAll`, so a double
// that holds back a read holds back every such read. A file's identity is passed: it reads
// nothing; so is a read of a part of a file.
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace pontix::testing {

class ForwardingFiles : public platform::Files {
public:
    explicit ForwardingFiles(platform::Files& real) : real_(real) {}

    std::vector<std::string> listFiles(const std::string& f) override { return real_.listFiles(f); }
    std::vector<std::string> listFolders(const std::string& f) override { return real_.listFolders(f); }
    bool fileExists(const std::string& p) override { return real_.fileExists(p); }
    bool folderExists(const std::string& p) override { return real_.folderExists(p); }
    bool entryExists(const std::string& p) override { return real_.entryExists(p); }
    bool createFolder(const std::string& p) override { return real_.createFolder(p); }
    bool rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
    bool takeClosed(const std::string& from, const std::string& to) override {
        return real_.takeClosed(from, to);
    }
    bool copy(const std::string& from, const std::string& to) override { return real_.copy(from, to); }
    bool remove(const std::string& p) override { return real_.remove(p); }
    bool removeFolder(const std::string& p) override { return real_.removeFolder(p); }
    std::optional<std::string> readAll(const std::string& p) override { return real_.readAll(p); }
    std::optional<platform::FileStamp> identityOf(const std::string& p) override { return real_.identityOf(p); }
    std::optional<std::uint64_t> readPart(const std::string& p, std::uint64_t offset, std::size_t length,
                                          std::string& into) override {
        return real_.readPart(p, offset, length, into);
    }
    bool replaceContents(const std::string& p, const std::string& b) override {
        return real_.replaceContents(p, b);
    }
    bool append(const std::string& p, const std::string& b) override { return real_.append(p, b); }

private:
    platform::Files& real_;
};

}  // namespace pontix::testing
