#pragma once
// The system's printing service: the installed printers, one current printer for the whole
// program, its print state, and output that the spooler receives job by job.
//
// A job begins with the first output after the previous end; ending a job that holds nothing
// sends nothing. A font or value the printer does not take has no effect: the previous one stays.
//
// One device's job at a time. The current printer and the open job are the whole program's, and
// a device that prints a long job a page at a time (`printLineFrom`) gives the others their turn
// between its pages with its job still open. So the devices take turns by these rules, which
// core/Stampante.h keeps:
//  - a device that gives turns while it prints holds the printers from before it selects its
//    printer until its last job has ended;
//  - any other device, and the window's test prints, select and print only while nobody holds
//    them: a device waits until they are free, a test print says they are busy;
//  - a device that stops at a print refused part-way drops its job, which no later output
//    continues.
// So two devices never share an open job. A device that prints whole, without a turn, holds
// nothing: nobody can come between its selection and its job's end. (A job a device leaves open
// on purpose, the "SAMSUNG" pre-bill's lines after its last end line, goes to its own printer
// when another printer is selected.)
#include <cstddef>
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

// How far one call of `printLineFrom` went.
struct PrintedPart {
    bool printed = true;    // false: a line or the page was refused, as printLine would say
    bool done = true;       // the text and the line break after it are printed
    std::size_t rest = 0;   // when not done: where the rest of the text begins
    bool newPage = false;   // a page was begun for it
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
    bool printLine(const std::string& text) {
        bool printed = true;
        for (std::size_t from = 0;;) {
            const PrintedPart part = printLineFrom(text, from);
            printed = part.printed && printed;
            if (part.done) return printed;
            from = part.rest;
        }
    }
    // The same a page at a time, for a caller that gives others their turn between pages: prints
    // the text from `from` (the start of a line in it) and stops before a line that would begin a
    // page after this call has begun one or printed a line; that line is where the next call
    // goes on, at the top of the next page.
    virtual PrintedPart printLineFrom(const std::string& text, std::size_t from) = 0;
    // Draws the symbol at the print position and moves to the line below its digits.
    virtual bool drawEan13(const Ean13Symbol& symbol) = 0;
    // Hands the job to the spooler; false when the spooler refused it.
    virtual bool endJob() = 0;
    // Throws the open job away, printing nothing of it; nothing when none is open.
    virtual void dropJob() = 0;
};

}  // namespace pontix::platform
