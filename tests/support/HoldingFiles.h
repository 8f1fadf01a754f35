#pragma once
// The real file service, except that the files it is told to hold cannot be moved or deleted,
// as when another program has them open without delete sharing, and the files it is told to
// hold shared cannot be taken, as when their writer still has them open sharing everything
// (which lets a plain rename through). The Windows build also holds them open for real.
#include <map>
#include <string>

#include "support/ForwardingFiles.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/Owned.h"
#endif

namespace pontix::testing {

class HoldingFiles final : public ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;

    void hold(const std::string& path) { held_[path] = open(path, false); }
    void holdShared(const std::string& path) { shared_[path] = open(path, true); }
    void release(const std::string& path) {
        held_.erase(path);
        shared_.erase(path);
    }

    bool rename(const std::string& from, const std::string& to) override {
        return !held_.count(from) && ForwardingFiles::rename(from, to);
    }
    bool takeClosed(const std::string& from, const std::string& to) override {
        return !held_.count(from) && !shared_.count(from) && ForwardingFiles::takeClosed(from, to);
    }
    bool remove(const std::string& p) override { return !held_.count(p) && ForwardingFiles::remove(p); }

private:
#ifdef _WIN32
    using Held = platform::win32::OwnedFile;
    static Held open(const std::string& path, bool sharingAll) {
        const DWORD access = sharingAll ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        const DWORD sharing = sharingAll ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
        return Held(::CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    }
#else
    struct Held {};
    static Held open(const std::string&, bool) { return {}; }
#endif
    std::map<std::string, Held> held_;
    std::map<std::string, Held> shared_;
};

}  // namespace pontix::testing
