/*
 * Wraps system calls for time, message boxes, per-user encryption and number separators. The clock
 * counts in hundredths of a second, both message calls end in ask, and protect and unprotect
 * mirror each other through hexadecimal text. Failures come back as a fallback value or as
 * nothing, not as exceptions.
 */
#include "platform/win32/Win32Services.h"

#include <wincrypt.h>

#include "platform/HexText.h"
#include "platform/win32/Owned.h"
#include "platform/win32/SystemLibrary.h"

namespace pontix::platform::win32 {

// The performance counter, not the tick count: that one moves in steps of 10 to 16 ms, coarser
// than the hundredths every delay is given in.
std::int64_t Win32Clock::nowHundredths() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER now{};
    if (!::QueryPerformanceFrequency(&frequency) || !::QueryPerformanceCounter(&now) ||
        frequency.QuadPart < 100)
        return static_cast<std::int64_t>(::GetTickCount64() / 10);
    // Ticks per hundredth come first: at 10,000,000 ticks a second that is 100,000, so a counter
    // of 25,000,000 gives 250. The check above keeps this divisor from being zero.
    return static_cast<std::int64_t>(now.QuadPart / (frequency.QuadPart / 100));
}

void Win32Clock::waitHundredths(std::int64_t hundredths) {
    // Sleep takes milliseconds, so 25 becomes 250; zero and negative waits return at once.
    if (hundredths > 0) ::Sleep(static_cast<DWORD>(hundredths * 10));
}

Clock::LocalTime Win32Clock::localTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

MessageAnswer Win32Messages::show(const std::string& text, MessageButtons buttons, MessageIcon icon) {
    return ask(text, title_, buttons, icon);
}

MessageAnswer Win32Messages::showCaptioned(const std::string& text, const std::string& caption,
                                           MessageButtons buttons) {
    return ask(text, caption, buttons, MessageIcon::None);
}

MessageAnswer Win32Messages::ask(const std::string& text, const std::string& caption, MessageButtons buttons,
                                 MessageIcon icon) {
    // Raised during a tick while the window is hidden, the box must not open behind Gestaro.
    UINT style = (buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK) | MB_SETFOREGROUND;
    if (icon == MessageIcon::Error) style |= MB_ICONERROR;
    if (icon == MessageIcon::Information) style |= MB_ICONINFORMATION;
    const int answer = ::MessageBoxA(owner_, text.c_str(), caption.c_str(), style);
    if (answer == IDYES) return MessageAnswer::Yes;
    if (answer == IDNO) return MessageAnswer::No;
    // Whatever is neither Yes nor No counts as Ok, including the 0 of a box that could not be
    // shown.
    return MessageAnswer::Ok;
}

std::optional<std::string> Win32DataProtection::protect(const std::string& secret) {
    DATA_BLOB in{static_cast<DWORD>(secret.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
    DATA_BLOB out{};
    // Looked up at the first call and kept for the life of the process; a null result makes each
    // call return nothing.
    static const auto cryptProtectData = systemFunction<decltype(::CryptProtectData)>("crypt32.dll", "CryptProtectData");
    if (cryptProtectData == nullptr ||
        !cryptProtectData(&in, L"Pontix", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    // The system allocates the output; the owner releases it only after the returned text has been
    // built from it.
    OwnedLocal<BYTE> owned(out.pbData);
    return toHexText(std::string(reinterpret_cast<const char*>(out.pbData), out.cbData));
}

std::optional<std::string> Win32DataProtection::unprotect(const std::string& protectedText) {
    auto bytes = fromHexText(protectedText);
    if (!bytes) return std::nullopt;
    DATA_BLOB in{static_cast<DWORD>(bytes->size()), reinterpret_cast<BYTE*>(bytes->data())};
    DATA_BLOB out{};
    static const auto cryptUnprotectData =
        systemFunction<decltype(::CryptUnprotectData)>("crypt32.dll", "CryptUnprotectData");
    // With prompts forbidden, the call fails instead of showing a window. Data protected under
    // another user's account normally fails here too.
    if (cryptUnprotectData == nullptr ||
        !cryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    OwnedLocal<BYTE> owned(out.pbData);
    return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
}

NumberFormat UserLocale::numberFormat() {
    NumberFormat format{};
    char decimal[4] = {};
    // The returned length includes the terminator: "," gives 2, an empty separator 1 and a failure
    // 0. In the last two cases the default in format stays.
    char thousands[4] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, sizeof decimal) > 1)
        format.decimalSeparator = decimal[0];
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands, sizeof thousands) > 1)
        format.thousandsSeparator = thousands[0];
    return format;
}

}  // namespace pontix::platform::win32
