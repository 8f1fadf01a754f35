#include "platform/win32/ReportFolder.h"

#include "platform/win32/SystemLibrary.h"

namespace pontix::platform::win32 {

namespace {

std::size_t lengthOf(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// Byte by byte: the names are the program's own, in one case.
int compareNames(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

}  // namespace

void appendText(char* buffer, std::size_t size, const char* text) {
    std::size_t at = lengthOf(buffer);
    while (*text != '\0' && at + 1 < size) buffer[at++] = *text++;
    buffer[at] = '\0';
}

void appendHex(char* buffer, std::size_t size, unsigned long long value, int digits) {
    char text[17] = {};
    if (digits < 1) digits = 1;
    if (digits > 16) digits = 16;
    // As many digits as asked for, more when the value needs them.
    while (digits < 16 && (value >> (4 * digits)) != 0) ++digits;
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = "0123456789ABCDEF"[value & 0xF];
    appendText(buffer, size, text);
}

void appendDecimal(char* buffer, std::size_t size, unsigned long value, int digits) {
    char text[12] = {};
    int count = 0;
    do {
        text[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 11);
    while (count < digits && count < 11) text[count++] = '0';
    for (int i = 0; i < count / 2; ++i) {
        const char c = text[i];
        text[i] = text[count - 1 - i];
        text[count - 1 - i] = c;
    }
    appendText(buffer, size, text);
}

void appendTime(char* buffer, std::size_t size, const SYSTEMTIME& time, const char* pattern) {
    for (const char* c = pattern; *c != '\0'; ++c) {
        switch (*c) {
        case 'Y': appendDecimal(buffer, size, time.wYear, 4); break;
        case 'm': appendDecimal(buffer, size, time.wMonth, 2); break;
        case 'd': appendDecimal(buffer, size, time.wDay, 2); break;
        case 'H': appendDecimal(buffer, size, time.wHour, 2); break;
        case 'M': appendDecimal(buffer, size, time.wMinute, 2); break;
        case 'S': appendDecimal(buffer, size, time.wSecond, 2); break;
        default: {
            const char one[2] = {*c, '\0'};
            appendText(buffer, size, one);
        }
        }
    }
}

ReportFolder::ReportFolder(const std::string& programFolder) {
    appendText(programFolder_, kPathSize, programFolder.c_str());
    appendText(pattern_, kPathSize, programFolder_);
    appendText(pattern_, kPathSize, "\\");
    appendText(pattern_, kPathSize, kReportsFolderName);
    appendText(pattern_, kPathSize, "\\*.dmp");
    writeDump_ = systemFunction<decltype(::MiniDumpWriteDump)>("dbghelp.dll", "MiniDumpWriteDump");
}

HANDLE ReportFolder::create(const char* suffix, char (&name)[kPathSize]) {
    path_[0] = '\0';
    appendText(path_, kPathSize, programFolder_);
    appendText(path_, kPathSize, "\\");
    appendText(path_, kPathSize, kReportsFolderName);
    ::CreateDirectoryA(path_, nullptr);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    for (unsigned long copy = 1; copy < 100; ++copy) {
        name[0] = '\0';
        appendText(name, kPathSize, kReportsFolderName);
        appendText(name, kPathSize, "\\Pontix ");
        appendTime(name, kPathSize, now, "Y-m-d H.M.S");
        appendText(name, kPathSize, suffix);
        if (copy > 1) {
            appendText(name, kPathSize, " (");
            appendDecimal(name, kPathSize, copy, 1);
            appendText(name, kPathSize, ")");
        }
        appendText(name, kPathSize, ".dmp");
        path_[0] = '\0';
        appendText(path_, kPathSize, programFolder_);
        appendText(path_, kPathSize, "\\");
        appendText(path_, kPathSize, name);
        HANDLE file = ::CreateFileA(path_, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    name[0] = '\0';
    return INVALID_HANDLE_VALUE;
}

bool ReportFolder::write(HANDLE file, HANDLE process, DWORD processId, DWORD threadId, EXCEPTION_POINTERS* exception) {
    if (writeDump_ == nullptr) return false;
    MINIDUMP_EXCEPTION_INFORMATION crash{threadId, exception, FALSE};
    // The threads, their stacks and the modules: enough to read where each thread was, small
    // enough to keep ten of.
    return writeDump_(process, processId, file, MiniDumpNormal, exception != nullptr ? &crash : nullptr, nullptr,
                      nullptr) != FALSE;
}

void ReportFolder::discard(const char (&name)[kPathSize]) {
    if (name[0] == '\0') return;
    path_[0] = '\0';
    appendText(path_, kPathSize, programFolder_);
    appendText(path_, kPathSize, "\\");
    appendText(path_, kPathSize, name);
    ::DeleteFileA(path_);
}

// One pass a deletion, each finding the oldest: there are at most a few more than ten.
void ReportFolder::keepNewest() {
    for (int pass = 0; pass < 1000; ++pass) {
        WIN32_FIND_DATAA found{};
        HANDLE search = ::FindFirstFileA(pattern_, &found);
        if (search == INVALID_HANDLE_VALUE) return;
        int count = 0;
        oldest_[0] = '\0';
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
            ++count;
            if (oldest_[0] == '\0' || compareNames(found.cFileName, oldest_) < 0) {
                oldest_[0] = '\0';
                appendText(oldest_, kPathSize, found.cFileName);
            }
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
        if (count <= kReportsKept) return;
        path_[0] = '\0';
        appendText(path_, kPathSize, programFolder_);
        appendText(path_, kPathSize, "\\");
        appendText(path_, kPathSize, kReportsFolderName);
        appendText(path_, kPathSize, "\\");
        appendText(path_, kPathSize, oldest_);
        if (!::DeleteFileA(path_)) return;
    }
}

}  // namespace pontix::platform::win32
