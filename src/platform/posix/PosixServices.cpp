#include "platform/posix/PosixServices.h"

#include "platform/HexText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace pontix::platform::posix {

std::int64_t SteadyClock::nowHundredths() {
    using namespace std::chrono;
    // Truncates to whole hundredths: 1239 ms gives 123. The steady clock's starting point is
    // arbitrary, so only differences between readings mean something.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10;
}

void SteadyClock::waitHundredths(std::int64_t hundredths) {
    if (hundredths > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hundredths * 10));
}

Clock::LocalTime SteadyClock::localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

MessageAnswer StderrMessages::show(const std::string& text, MessageButtons buttons, MessageIcon) {
    std::fprintf(stderr, "Pontix: %s\n", text.c_str());
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 16;
constexpr const char* kPrefix = "HOST1:";

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Folds key and nonce into one 64-bit state, then emits up to eight bytes, lowest first, from each
// further mix. Equal inputs give an equal stream, which is what lets unprotect undo protect; a
// change to mix or to this order makes stored texts unreadable.
std::string keystream(const std::string& key, const std::string& nonce, std::size_t length) {
    std::uint64_t state = 0;
    for (const char c : key + nonce) state = mix(state ^ static_cast<unsigned char>(c));
    std::string stream;
    while (stream.size() < length) {
        state = mix(state);
        for (int i = 0; i < 8 && stream.size() < length; ++i)
            stream += static_cast<char>((state >> (8 * i)) & 0xff);
    }
    return stream;
}

std::optional<std::string> randomBytes(std::size_t count) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes(count, '\0');
    const ssize_t n = ::read(fd, bytes.data(), count);
    ::close(fd);
    if (n != static_cast<ssize_t>(count)) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> KeyFileProtection::key() {
    const int existing = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing >= 0) {
        std::string bytes(kKeyBytes, '\0');
        const ssize_t n = ::read(existing, bytes.data(), kKeyBytes);
        ::close(existing);
        // A key file shorter than 32 bytes is a failure and is left as it is.
        if (n == static_cast<ssize_t>(kKeyBytes)) return bytes;
        return std::nullopt;
    }
    auto fresh = randomBytes(kKeyBytes);
    if (!fresh) return std::nullopt;
    // O_EXCL fails when the file exists after all, whether it could not be read above or has
    // appeared since, so a key already in use is not replaced.
    const int fd = ::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    const ssize_t n = ::write(fd, fresh->data(), fresh->size());
    ::close(fd);
    if (n != static_cast<ssize_t>(fresh->size())) return std::nullopt;
    return fresh;
}

std::optional<std::string> KeyFileProtection::protect(const std::string& secret) {
    const auto k = key();
    const auto nonce = randomBytes(kNonceBytes);
    if (!k || !nonce) return std::nullopt;
    std::string sealed = secret;
    const std::string stream = keystream(*k, *nonce, sealed.size());
    for (std::size_t i = 0; i < sealed.size(); ++i) sealed[i] = static_cast<char>(sealed[i] ^ stream[i]);
    return kPrefix + toHexText(*nonce + sealed);
}

std::optional<std::string> KeyFileProtection::unprotect(const std::string& protectedText) {
    const std::string prefix = kPrefix;
    if (protectedText.rfind(prefix, 0) != 0) return std::nullopt;
    const auto bytes = fromHexText(protectedText.substr(prefix.size()));
    const auto k = key();
    if (!bytes || !k || bytes->size() < kNonceBytes) return std::nullopt;
    std::string secret = bytes->substr(kNonceBytes);
    const std::string stream = keystream(*k, bytes->substr(0, kNonceBytes), secret.size());
    for (std::size_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<char>(secret[i] ^ stream[i]);
    return secret;
}

}  // namespace pontix::platform::posix
