#pragma once
// The real file service, except that the files it is told to hold cannot be moved or deleted,
// as when another program has them open without delete sharing. The Windows build also holds
// them open for real.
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

    void hold(const std::string& path) { held_[path] = open(path); }
    void release(const std::string& path) { held_.erase(path); }

    bool rename(const std::string& from, const std::string& to) override {
        return !held_.count(from) && ForwardingFiles::rename(from, to);
    }
    bool remove(const std::string& p) override { return !held_.count(p) && ForwardingFiles::remove(p); }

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
    std::map<std::string, Held> held_;
};

}  // namespace pontix::testing
