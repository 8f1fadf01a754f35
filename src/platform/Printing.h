#pragma once
// The system's printing service: the installed printers, one current printer for the whole
// program, its print state, and output that the spooler receives job by job.
//
// A job begins with the first output after the previous end; ending a job that holds nothing
// sends nothing. A font or value the printer does not take has no effect: the previous one stays.
#include <string>
#include <vector>

namespace pontix::platform {

struct InstalledPrinter {
    std::string DeviceName;
    std::string Port;
};

struct Colour {
    int red = 0, green = 0, blue = 0;
};

// An EAN-13 symbol as the printer draws it where no bar-code font stands in: the modules from
// the left guard to the right guard (true is a bar), and the 13 digits written under them.
struct Ean13Symbol {
    std::vector<bool> modules;
    std::string digits;
};

class Printing {
public:
    virtual ~Printing() = default;

    // In the system's own order: local printers and connections.
    virtual std::vector<InstalledPrinter> installedPrinters() = 0;
    // Makes an installed printer current, with a fresh print state; false leaves the current
    // printer as it was.
    virtual bool select(const std::string& deviceName) = 0;
    // Empty when there is no printer at all.
    virtual std::string currentDeviceName() = 0;

    // False (and no effect) when the current printer offers no font of that face name.
    virtual bool setFontName(const std::string& faceName) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setColour(Colour colour) = 0;
    // In twips from the top left corner of the page.
    virtual void setPosition(double xTwips, double yTwips) = 0;

    // Draws a bitmap file at the print position in its own size; false when it cannot be read.
    virtual bool drawBitmap(const std::string& path) = 0;
    // Prints a text from the print position; every CR LF inside it starts a new line at the left
    // edge; afterwards the position is the start of the next line. A line that does not fit on
    // the page starts a new page.
    virtual bool printLine(const std::string& text) = 0;
    // Draws the symbol at the print position and moves to the line below its digits.
    virtual bool drawEan13(const Ean13Symbol& symbol) = 0;
    // Hands the job to the spooler; false when the spooler refused it.
    virtual bool endJob() = 0;
};

}  // namespace pontix::platform
