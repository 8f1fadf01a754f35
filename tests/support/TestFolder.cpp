/*
 * Makes a randomly named folder under the system's temporary directory and deletes it with its
 * contents on destruction. Paths are joined with a backslash; the file service gets them so, while
 * nativeOf turns them into slashes off Windows before the standard library sees them.
 */
#include "support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <random>

#ifdef _WIN32
#include "platform/win32/Win32Files.h"
#else
#include "platform/posix/PosixFiles.h"
#endif

namespace pontix::testing {

namespace {

std::string uniqueName() {
    std::random_device device;
    return "pontix-test-" + std::to_string(device()) + "-" + std::to_string(device());
}

std::filesystem::path nativeOf(const std::string& windowsPath) {
    std::string p = windowsPath;
#ifndef _WIN32
    for (char& c : p) c = c == '\\' ? '/' : c;
#endif
    return std::filesystem::path(p);
}

}  // namespace

TestFolder::TestFolder() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / uniqueName();
    std::filesystem::create_directories(root);
    path_ = root.string();
#ifdef _WIN32
    files_ = std::make_unique<platform::win32::Win32Files>();
#else
    files_ = std::make_unique<platform::posix::PosixFiles>(path_ + "/drives");
#endif
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // Owner rights come back first, since a test may have taken them from the folder and removal
    // would then fail. The error_code overloads keep file system errors from throwing out of the
    // destructor.
    std::filesystem::permissions(nativeOf(path_), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(nativeOf(path_), ignored);
}

void TestFolder::write(const std::string& name, const std::string& bytes) {
    std::ofstream out(nativeOf(*this / name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TestFolder::read(const std::string& name) {
    // The marker lets a test tell an unreadable file from an empty one.
    return files_->readAll(*this / name).value_or("<missing>");
}

std::filesystem::path TestFolder::native(const std::string& name) const {
    return nativeOf(*this / name);
}

bool TestFolder::exists(const std::string& name) { return files_->entryExists(*this / name); }

}  // namespace pontix::testing
