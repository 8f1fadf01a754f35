/*
 * Turns error codes into short texts that fit inside a longer message, falling back to the bare
 * number when the system has no text.
 */
#include "platform/win32/SystemError.h"

#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

std::string systemErrorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    // FormatMessageA allocated the buffer with LocalAlloc, so OwnedLocal frees it.
    const OwnedLocal<char> text(buffer);
    std::string said = length > 0 && text ? std::string(text.get(), length) : std::string();
    // "Access is denied.\r\n" ends up as "Access is denied".
    for (char& c : said)
        if (c == '\r' || c == '\n') c = ' ';
    while (!said.empty() && (said.back() == ' ' || said.back() == '.')) said.pop_back();
    return said.empty() ? "errore " + std::to_string(code) : said;
}

std::string writeErrorText(DWORD code) {
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) return "disco pieno";
    return systemErrorText(code);
}

}  // namespace pontix::platform::win32
