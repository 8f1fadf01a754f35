#pragma once
// The product's small platform services: clock, message boxes, data protection, number format.
#include <windows.h>

#include <string>

#include "platform/Clock.h"
#include "platform/DataProtection.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

namespace pontix::platform::win32 {

class Win32Clock final : public Clock {
public:
    std::int64_t nowHundredths() override;
    void waitHundredths(std::int64_t hundredths) override;
    LocalTime localTime() override;
};

// Message boxes captioned with the program's title and owned by the main window.
class Win32Messages final : public Messages {
public:
    explicit Win32Messages(std::string title) : title_(std::move(title)) {}
    void setOwner(HWND owner) { owner_ = owner; }
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon) override;
    MessageAnswer showCaptioned(const std::string& text, const std::string& caption,
                                MessageButtons buttons) override;

private:
    MessageAnswer ask(const std::string& text, const std::string& caption, MessageButtons buttons,
                      MessageIcon icon);

    std::string title_;
    HWND owner_ = nullptr;
};

// The platform's per-user data protection; the protected form is kept as hexadecimal text.
class Win32DataProtection final : public DataProtection {
public:
    std::optional<std::string> protect(const std::string& secret) override;
    std::optional<std::string> unprotect(const std::string& protectedText) override;
};

// The user's own decimal and thousands separators, read at every use.
class UserLocale final : public Locale {
public:
    NumberFormat numberFormat() override;
};

}  // namespace pontix::platform::win32
