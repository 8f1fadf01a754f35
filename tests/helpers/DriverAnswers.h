#pragma once
// How the stand-in fiscal drivers answer, shared by the integration tests' driver and the
// soak's: files opened through the C runtime, as ordinary driver software does (no delete
// sharing, so the program cannot remove an answer its writer still holds).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace pontix::standin {

class CFile {
public:
    CFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}
    ~CFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }

private:
    std::FILE* file_;
};

inline void append(const std::string& path, const std::string& bytes) {
    CFile out(path, "ab");
    if (out) std::fwrite(bytes.data(), 1, bytes.size(), out.get());
}

inline void sleepHundredths(int hundredths) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * hundredths));
}

// Looked up, not opened: an open file would keep the program from deleting it.
inline bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Written beside the answer and renamed into place: the answer appears whole.
inline bool answerByRename(const std::string& output) {
    const std::string partial = output + ".partial";
    {
        CFile out(partial, "wb");
        if (!out) return false;
        std::fputs("OK\r\n", out.get());
    }
    return std::rename(partial.c_str(), output.c_str()) == 0;
}

// Written where it belongs, slowly: the file is there, and held, before it is whole.
inline bool answerPlainly(const std::string& output, int hundredths) {
    CFile out(output, "wb");
    if (!out) return false;
    std::fputs("O", out.get());
    std::fflush(out.get());
    sleepHundredths(hundredths);
    std::fputs("K\r\n", out.get());
    return true;
}

// Answers only once the program has given the job up (MF_File gone), or after `giveUp`.
inline bool answerLate(const std::string& input, const std::string& output, std::chrono::seconds giveUp) {
    const auto until = std::chrono::steady_clock::now() + giveUp;
    while (exists(input) && std::chrono::steady_clock::now() < until) sleepHundredths(1);
    return answerByRename(output);
}

}  // namespace pontix::standin
