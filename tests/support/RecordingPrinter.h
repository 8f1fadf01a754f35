#pragma once
// The printing service as a transcript: one readable line per operation, so a renderer's test
// compares what the printer was asked to do with what its layout says.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Printing.h"

namespace pontix::testing {

class RecordingPrinter final : public platform::Printing {
public:
    std::vector<platform::InstalledPrinter> installedPrinters() override { return printers; }
    bool select(const std::string& deviceName) override;
    std::string currentDeviceName() override { return current; }
    bool setFontName(const std::string& faceName) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setColour(platform::Colour colour) override;
    void setPosition(double xTwips, double yTwips) override;
    bool drawBitmap(const std::string& path) override;
    platform::PrintedPart printLineFrom(const std::string& text, std::size_t from) override;
    bool drawEan13(const platform::Ean13Symbol& symbol) override;
    bool endJob() override;
    void dropJob() override;

    std::vector<platform::InstalledPrinter> printers;
    std::string current;
    // Faces every printer offers; a face outside it is refused (and recorded as refused).
    std::set<std::string> fonts;
    bool offersEveryFont = true;
    // When set, a bitmap draws only when its file is there and begins as a bitmap ("BM");
    // a missing or corrupt one is refused (and recorded as refused).
    platform::Files* bitmapFiles = nullptr;
    std::vector<std::string> transcript;
    int jobsEnded = 0;
    // The job of this number (from 1, counting every job handed over) is refused when it ends, as by a printer that fails in
    // the middle of a receipt; 0 refuses none.
    int refuseJob = 0;
    // When set, output to a current printer that is no longer installed is refused.
    bool refuseRemovedPrinter = false;

    // Lines a page holds, counted from the top of the page (setPosition to 0, 0 and each job start
    // there); 0: one endless page. A text printed a page at a time is one "print" entry all the
    // same, unless something else was recorded between its parts, which then stand apart
    // ("print ... (continued)"), as they would come out.
    int linesPerPage = 0;
    int pagesBegun = 0;  // new pages begun inside jobs
    // Runs after every print of a text, or of a part of one.
    std::function<void()> onPart;

    int jobsHandedOver() const { return jobsHandedOver_; }

private:
    bool refusesOutput() const;

    bool jobOpen_ = false;
    int jobsHandedOver_ = 0;
    int lineOnPage_ = 0;
    std::size_t partsEntry_ = 0;  // the entry of the text printed in parts, plus 1; 0: none
};

}  // namespace pontix::testing
