#pragma once
// The host's platform services, for tests and tools; the product runs on the Win32 ones.
#include <string>

#include "platform/Clock.h"
#include "platform/DataProtection.h"
#include "platform/Messages.h"

namespace pontix::platform::posix {

class SteadyClock final : public Clock {
public:
    std::int64_t nowHundredths() override;
    void waitHundredths(std::int64_t hundredths) override;
    LocalTime localTime() override;
};

// The host has no window: a message goes to stderr and a question is answered No.
class StderrMessages final : public Messages {
public:
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon) override;
};

// Stand-in for the platform's per-user data protection: a random key in a file that only the
// owner can read, mixed into the secret with a per-secret nonce. Good enough to keep clear
// text out of INI files on a test machine; the product uses the platform's own service.
class KeyFileProtection final : public DataProtection {
public:
    explicit KeyFileProtection(std::string keyFile) : keyFile_(std::move(keyFile)) {}
    std::optional<std::string> protect(const std::string& secret) override;
    std::optional<std::string> unprotect(const std::string& protectedText) override;

private:
    std::optional<std::string> key();
    std::string keyFile_;
};

}  // namespace pontix::platform::posix
