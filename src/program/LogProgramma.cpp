#include "program/LogProgramma.h"

#include <algorithm>
#include <cstdio>

#include "program/RigheAllIndietro.h"

namespace pontix::program {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of `width` digits at `at`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    // A line too short for the columns asked for gives -1, so callers need not check its length
    // first.
    if (at + width > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (!isDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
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
    // A column that could not be read is -1 and falls out here. What passes has at least 16
    // characters, as the minute sits at 14 and 15, so the fixed positions below can be indexed.
    if (t.day < 1 || t.day > 31 || t.month < 1 || t.month > 12 || t.year < 0 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59)
        return std::nullopt;
    if (line[2] != '/' || line[5] != '/' || line[10] != ' ' || line[13] != ':') return std::nullopt;
    std::size_t text = 16;
    // With seconds the " - " starts at 19, as in "18/12/2026 09:05:07 - x"; in the older form it
    // starts at 16.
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
        // Its size alone: a log grown large is not read for it.
        std::string none;
        size_ = static_cast<std::size_t>(files.readPart(file(), 0, 0, none).value_or(0));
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
    if (ascoltatore_) ascoltatore_(guasto_);
}

// The older file makes room for the current one; while that cannot be done, the current one
// goes on growing rather than losing lines.
void LogProgramma::ruota() {
    platform::Files& files = files_;
    const std::string older = file() + kSuffissoLogPrecedente;
    if (files.entryExists(older)) files.remove(older);
    if (files.rename(file(), older)) size_ = 0;
}

// From the end of each file, only as far as the lines wanted: a log of any size costs a block of
// it and the lines kept.
std::vector<RigaLog> LogProgramma::rileggi(std::size_t bastano, const std::function<bool(const RigaLog&)>& conta) {
    std::vector<RigaLog> lines;  // newest first
    if (bastano == 0) return lines;
    rileggiAllIndietro([&](RigaLog&& read) {
        if (conta(read)) lines.push_back(std::move(read));
        return lines.size() < bastano;
    });
    std::reverse(lines.begin(), lines.end());
    return lines;
}

void LogProgramma::rileggiAllIndietro(const std::function<bool(RigaLog&&)>& ancora) {
    for (const std::string& path : {file(), file() + kSuffissoLogPrecedente}) {
        RigheAllIndietro righe(files_, path);
        while (const std::optional<std::string> line = righe.precedente()) {
            std::optional<RigaLog> read = leggiRigaLog(*line);
            if (read && !ancora(std::move(*read))) return;
        }
    }
}

}  // namespace pontix::program
