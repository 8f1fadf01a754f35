#pragma once
// A fresh temporary folder per test, removed afterwards, and the real file service of the
// target working on it. Paths are given in the system's own (Windows) form.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Files.h"

namespace pontix::testing {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder, as the program would name it.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    // The same file as the standard library names it on this target.
    std::filesystem::path native(const std::string& name) const;
    platform::Files& files() { return *files_; }

    void write(const std::string& name, const std::string& bytes);
    std::string read(const std::string& name);
    bool exists(const std::string& name);

private:
    std::string path_;
    std::unique_ptr<platform::Files> files_;
};

}  // namespace pontix::testing
