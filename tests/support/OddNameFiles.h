#pragma once
// File services for jobs Windows can hold but the plain path handling cannot.
//
// `CodePageFiles` lists names that the system code page cannot hold, as the Windows listing
// hands them out: each such character escaped ("<03A3>"). On disk the file bears a plain
// stand-in ("{03A3}"), so the same test runs on every target; every path given to the service
// is read back the same way, so a job listed so is moved, read and deleted like any other.
//
// `ReadOnlyFiles` refuses to delete the files it is told are read-only, as a share refuses when
// the attribute cannot be cleared.
#include <set>
#include <string>
#include <vector>

#include "platform/NameForm.h"
#include "support/ForwardingFiles.h"

namespace pontix::testing {

class CodePageFiles final : public ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;

    // The plain name a test writes on disk for a name with those escaped units.
    static std::string onDisk(const std::string& listed) { return swap(listed, '<', '>', '{', '}'); }

    std::vector<std::string> listFiles(const std::string& f) override {
        std::vector<std::string> names = ForwardingFiles::listFiles(real(f));
        for (std::string& name : names) name = swap(name, '{', '}', '<', '>');
        return names;
    }
    bool fileExists(const std::string& p) override { return ForwardingFiles::fileExists(real(p)); }
    bool entryExists(const std::string& p) override { return ForwardingFiles::entryExists(real(p)); }
    bool rename(const std::string& from, const std::string& to) override {
        return ForwardingFiles::rename(real(from), real(to));
    }
    bool takeClosed(const std::string& from, const std::string& to) override {
        return ForwardingFiles::takeClosed(real(from), real(to));
    }
    bool copy(const std::string& from, const std::string& to) override {
        return ForwardingFiles::copy(real(from), real(to));
    }
    bool remove(const std::string& p) override { return ForwardingFiles::remove(real(p)); }
    std::optional<std::string> readAll(const std::string& p) override { return ForwardingFiles::readAll(real(p)); }

private:
    static std::string real(const std::string& path) { return onDisk(path); }
    // Each "<hhhh>" (or "{hhhh}") becomes the other form; nothing else is touched.
    static std::string swap(std::string text, char open, char close, char toOpen, char toClose) {
        for (std::size_t i = 0; i + platform::kEscapedUnitLength <= text.size(); ++i) {
            if (text[i] != open || text[i + platform::kEscapedUnitLength - 1] != close) continue;
            std::string probe = text.substr(i, platform::kEscapedUnitLength);
            probe.front() = '<';
            probe.back() = '>';
            if (!platform::escapedUnitAt(probe, 0)) continue;
            text[i] = toOpen;
            text[i + platform::kEscapedUnitLength - 1] = toClose;
        }
        return text;
    }
};

class ReadOnlyFiles final : public ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;

    void makeReadOnly(const std::string& path) { readOnly_.insert(path); }
    void makeWritable(const std::string& path) { readOnly_.erase(path); }

    bool remove(const std::string& p) override { return !readOnly_.count(p) && ForwardingFiles::remove(p); }

private:
    std::set<std::string> readOnly_;
};

}  // namespace pontix::testing
