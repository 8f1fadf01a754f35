/*
 * Writes printer calls as text lines into one transcript, so a test can compare a whole print run
 * in order. Drawing or printing opens a job, which `endJob` or `dropJob` closes. The line count on
 * the current page carries over from one print call to the next, and goes back to zero at a page's
 * top or a job's close.
 */
#include "support/RecordingPrinter.h"

#include <algorithm>
#include <sstream>

namespace pontix::testing {

namespace {
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
}  // namespace

bool RecordingPrinter::select(const std::string& deviceName) {
    for (const auto& printer : printers) {
        if (printer.DeviceName == deviceName) {
            current = deviceName;
            transcript.push_back("select " + deviceName);
            return true;
        }
    }
    // An unknown name leaves the current printer as it was and records nothing.
    return false;
}

bool RecordingPrinter::setFontName(const std::string& faceName) {
    const bool offered = offersEveryFont || fonts.count(faceName) > 0;
    transcript.push_back((offered ? "font " : "font refused ") + faceName);
    return offered;
}

void RecordingPrinter::setFontSize(double points) { transcript.push_back("size " + number(points)); }

void RecordingPrinter::setBold(bool on) { transcript.push_back(on ? "bold on" : "bold off"); }

void RecordingPrinter::setColour(platform::Colour c) {
    transcript.push_back("colour " + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                         std::to_string(c.blue));
}

void RecordingPrinter::setPosition(double x, double y) {
    transcript.push_back("position " + number(x) + "," + number(y));
    if (y == 0) lineOnPage_ = 0;
}

bool RecordingPrinter::drawBitmap(const std::string& path) {
    // Files are looked at only when the test gives a file service; otherwise every path is
    // accepted.
    const auto readable = [&] {
        const auto bytes = bitmapFiles->readAll(path);
        return bytes && bytes->rfind("BM", 0) == 0;
    };
    if (bitmapFiles != nullptr && !readable()) {
        transcript.push_back("bitmap refused " + path);
        return false;
    }
    jobOpen_ = true;
    transcript.push_back("bitmap " + path);
    return true;
}

bool RecordingPrinter::refusesOutput() const {
    // With no printer selected, output is not refused.
    if (!refuseRemovedPrinter || current.empty()) return false;
    for (const auto& printer : printers)
        if (printer.DeviceName == current) return false;
    return true;
}

platform::PrintedPart RecordingPrinter::printLineFrom(const std::string& text, std::size_t from) {
    if (refusesOutput()) {
        transcript.push_back("print refused " + text.substr(from));
        return {.printed = false};
    }
    jobOpen_ = true;
    platform::PrintedPart part;
    std::size_t line = from;
    // One call stays on one page: it may begin a new page before its first line, but stops when a
    // later line finds the page full. With 2 lines per page, "a\r\nb\r\nc" from 0 on a fresh page
    // stops with `rest` 6; the call from 6 begins a page and prints "c".
    for (bool printedHere = false;; printedHere = true) {
        const std::size_t end = std::min(text.find("\r\n", line), text.size());
        if (linesPerPage > 0 && lineOnPage_ >= linesPerPage) {
            if (part.newPage || printedHere) {
                part.done = false;
                part.rest = line;
                break;
            }
            part.newPage = true;
            ++pagesBegun;
            lineOnPage_ = 0;
        }
        ++lineOnPage_;
        if (end == text.size()) break;
        line = end + 2;
    }
    // `rest` is past the line break, so 2 comes off to leave it out: 6 - 2 gives "a\r\nb".
    const std::string printed = text.substr(from, (part.done ? text.size() : part.rest - 2) - from);
    // Parts join into one entry only if nothing was recorded since the unfinished part; otherwise
    // the rest gets its own entry, marked continued.
    if (from > 0 && partsEntry_ == transcript.size()) {
        transcript.back() += "\r\n" + printed;
    } else {
        transcript.push_back("print " + printed + (from > 0 ? " (continued)" : ""));
    }
    partsEntry_ = part.done ? 0 : transcript.size();
    if (onPart) onPart();
    return part;
}

bool RecordingPrinter::drawEan13(const platform::Ean13Symbol& symbol) {
    jobOpen_ = true;
    transcript.push_back("ean13 " + symbol.digits);
    return true;
}

void RecordingPrinter::dropJob() {
    if (!jobOpen_) return;
    transcript.push_back("job dropped");
    jobOpen_ = false;
    lineOnPage_ = 0;
}

bool RecordingPrinter::endJob() {
    // The count goes up only when a job is open, so `refuseJob` at 2 refuses the second real job,
    // however many empty calls come between.
    const bool refused = jobOpen_ && ++jobsHandedOver_ == refuseJob;
    transcript.push_back(refused ? "end job refused" : "end job");
    if (jobOpen_ && !refused) ++jobsEnded;
    jobOpen_ = false;
    lineOnPage_ = 0;
    return !refused;
}

}  // namespace pontix::testing
