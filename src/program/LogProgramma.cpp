#include "program/LogProgramma.h"

#include <algorithm>
#include <cstdio>

namespace pontix::program {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of `width` digits at `at`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    if (at + width > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (!isDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::vector<RigaLog> righeDi(const std::string& bytes) {
    std::vector<RigaLog> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto read = leggiRigaLog(line)) lines.push_back(std::move(*read));
        start = next;
    }
    return lines;
}

}  // namespace

std::string rigaLogProgramma(const platform::Clock::LocalTime& t, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return std::string(stamp) + " - " + text + "\r\n";
}

std::optional<RigaLog> leggiRigaLog(std::string_view line) {
    RigaLog read{};
    platform::Clock::LocalTime& t = read.quando;
    t.day = digitsAt(line, 0, 2);
    t.month = digitsAt(line, 3, 2);
    t.year = digitsAt(line, 6, 4);
    t.hour = digitsAt(line, 11, 2);
    t.minute = digitsAt(line, 14, 2);
    if (t.day < 1 || t.day > 31 || t.month < 1 || t.month > 12 || t.year < 0 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59)
        return std::nullopt;
    if (line[2] != '/' || line[5] != '/' || line[10] != ' ' || line[13] != ':') return std::nullopt;
    std::size_t text = 16;
    if (line.size() > 16 && line[16] == ':') {
        t.second = digitsAt(line, 17, 2);
        if (t.second < 0 || t.second > 59) return std::nullopt;
        text = 19;
    }
    if (line.substr(text, 3) != " - ") return std::nullopt;
    read.testo = std::string(line.substr(text + 3));
    return read;
}

bool LogProgramma::scrivi(const std::string& text) {
    platform::Files& files = files_;
    std::string oneLine = text;
    std::replace_if(oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::string line = rigaLogProgramma(clock_.localTime(), oneLine);
    if (!size_) {
        const auto existing = files.readAll(file());
        size_ = existing ? existing->size() : 0;
    }
    if (*size_ > 0 && *size_ + line.size() > kLogMassimoByte) ruota();
    const bool scritto = files.append(file(), line);
    if (scritto) *size_ += line.size();
    segnalaGuasto(scritto);
    return scritto;
}

// Told once when it begins, again when the reason changes, and once when it is over.
void LogProgramma::segnalaGuasto(bool scritto) {
    std::optional<std::string> guasto;
    if (!scritto) {
        guasto = files_.appendFailureText();
        if (guasto->empty()) guasto = "non scrivibile";
    }
    if (guasto == guasto_) return;
    guasto_ = guasto;
    if (osservatore_) osservatore_(guasto_);
}

// The older file makes room for the current one; while that cannot be done, the current one
// goes on growing rather than losing lines.
void LogProgramma::ruota() {
    platform::Files& files = files_;
    const std::string older = file() + kSuffissoLogPrecedente;
    if (files.entryExists(older)) files.remove(older);
    if (files.rename(file(), older)) size_ = 0;
}

std::vector<RigaLog> LogProgramma::rileggi(std::size_t bastano, const std::function<bool(const RigaLog&)>& conta) {
    platform::Files& files = files_;
    std::vector<RigaLog> lines;
    if (auto bytes = files.readAll(file())) lines = righeDi(*bytes);
    const auto counted = static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), conta));
    if (counted >= bastano) return lines;
    if (auto older = files.readAll(file() + kSuffissoLogPrecedente)) {
        std::vector<RigaLog> before = righeDi(*older);
        before.insert(before.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        return before;
    }
    return lines;
}

}  // namespace pontix::program
