#pragma once
#include <optional>
#include <string>

namespace pontix::platform {

// Turns a secret into printable text that only the same user on the same machine can turn back.
class DataProtection {
public:
    virtual ~DataProtection() = default;
    virtual std::optional<std::string> protect(const std::string& secret) = 0;
    virtual std::optional<std::string> unprotect(const std::string& protectedText) = 0;
};

}  // namespace pontix::platform
