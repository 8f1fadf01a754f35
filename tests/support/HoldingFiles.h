#pragma once
// The real file service, except that the files it is told to hold cannot be moved or deleted,
// as when another program has them open without delete sharing. The Windows build also holds
// them open for real.
#include <map>
#include <string>

#include "platform/Files.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/Owned.h"
#endif

namespace pontix::testing {

class HoldingFiles final : public platform::Files {
public:
    explicit HoldingFiles(platform::Files& real) : real_(real) {}

    void hold(const std::string& path) { held_[path] = open(path); }
    void release(const std::string& path) { held_.erase(path); }

    std::vector<std::string> listFiles(const std::string& f) override { return real_.listFiles(f); }
    std::vector<std::string> listFolders(const std::string& f) override { return real_.listFolders(f); }
    bool fileExists(const std::string& p) override { return real_.fileExists(p); }
    bool folderExists(const std::string& p) override { return real_.folderExists(p); }
    bool entryExists(const std::string& p) override { return real_.entryExists(p); }
    bool createFolder(const std::string& p) override { return real_.createFolder(p); }
    bool rename(const std::string& from, const std::string& to) override {
        return !held_.count(from) && real_.rename(from, to);
    }
    bool copy(const std::string& from, const std::string& to) override { return real_.copy(from, to); }
    bool remove(const std::string& p) override { return !held_.count(p) && real_.remove(p); }
    bool removeFolder(const std::string& p) override { return real_.removeFolder(p); }
    std::optional<std::string> readAll(const std::string& p) override { return real_.readAll(p); }
    bool replaceContents(const std::string& p, const std::string& b) override {
        return real_.replaceContents(p, b);
    }
    bool append(const std::string& p, const std::string& b) override { return real_.append(p, b); }

private:
#ifdef _WIN32
    using Held = platform::win32::OwnedFile;
    static Held open(const std::string& path) {
        return Held(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    }
#else
    struct Held {};
    static Held open(const std::string&) { return {}; }
#endif
    platform::Files& real_;
    std::map<std::string, Held> held_;
};

}  // namespace pontix::testing
