/*
 * Turns each printer call into transcript lines and keeps the little state that decides refusals.
 * Printing a line, a bitmap or a barcode opens a job, while fonts, colours and positions do not;
 * endJob closes the job and counts it. A refused line or bitmap leaves the job state as it was.
 */
#include "support/RecordingPrinter.h"

#include <sstream>

namespace pontix::testing {

namespace {
std::string number(double value) {
    // Default stream formatting drops trailing zeros: 10.0 is recorded as 10, 8.25 as 8.25.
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
    // An unknown name keeps the current printer and, unlike a refused font, leaves no line in the
    // transcript.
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
}

bool RecordingPrinter::drawBitmap(const std::string& path) {
    const auto readable = [&] {
        const auto bytes = bitmapFiles->readAll(path);
        return bytes && bytes->rfind("BM", 0) == 0;
    };
    // The null test comes first because readable dereferences bitmapFiles.
    if (bitmapFiles != nullptr && !readable()) {
        transcript.push_back("bitmap refused " + path);
        return false;
    }
    jobOpen_ = true;
    transcript.push_back("bitmap " + path);
    return true;
}

bool RecordingPrinter::refusesOutput() const {
    if (!refuseRemovedPrinter || current.empty()) return false;
    for (const auto& printer : printers)
        if (printer.DeviceName == current) return false;
    return true;
}

bool RecordingPrinter::printLine(const std::string& text) {
    if (refusesOutput()) {
        transcript.push_back("print refused " + text);
        return false;
    }
    jobOpen_ = true;
    transcript.push_back("print " + text);
    return true;
}

bool RecordingPrinter::drawEan13(const platform::Ean13Symbol& symbol) {
    jobOpen_ = true;
    transcript.push_back("ean13 " + symbol.digits);
    return true;
}

bool RecordingPrinter::endJob() {
    // Only an open job takes a number, so ending with nothing printed uses none up. With refuseJob
    // 2 the first job counts to 1 and passes, the second reaches 2 and is refused; 0 never
    // matches, as the count is at least 1 here.
    if (jobOpen_ && ++jobsHandedOver_ == refuseJob) {
        transcript.push_back("end job refused");
        jobOpen_ = false;
        return false;
    }
    transcript.push_back("end job");
    if (jobOpen_) ++jobsEnded;
    jobOpen_ = false;
    return true;
}

}  // namespace pontix::testing
