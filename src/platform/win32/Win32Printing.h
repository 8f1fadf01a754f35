#pragma once
// The printing service on the spooler: winspool for the installed printers, a GDI printer DC
// for the output. A job is a spooler document; it is started by the first output after the
// previous end and handed over by endJob.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Printing.h"
#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

// Where the output of one job goes: a page-by-page surface with a DC to draw on.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;  // without finish: the job is dropped
    virtual HDC dc() const = 0;
    virtual bool newPage() = 0;
    // Hands the job over; false when it was refused.
    virtual bool finish() = 0;
};
// Opens the first page of a job on the named printer; nothing when it cannot.
using PrintSurfaces =
    std::function<std::unique_ptr<PrintSurface>(const std::string& deviceName, const std::string& documentName)>;
// The spooler: a document on a printer DC of its own, aborted when it is dropped.
std::unique_ptr<PrintSurface> spoolerDocument(const std::string& deviceName, const std::string& documentName);

class Win32Printing final : public Printing {
public:
    // documentName is what the spooler shows for each job (and what a PDF printer names its
    // files after).
    explicit Win32Printing(std::string documentName = "Pontix", PrintSurfaces surfaces = spoolerDocument);
    // A job still open is handed to the spooler, not thrown away.
    ~Win32Printing() override;
    Win32Printing(const Win32Printing&) = delete;
    Win32Printing& operator=(const Win32Printing&) = delete;

    std::vector<InstalledPrinter> installedPrinters() override;
    bool select(const std::string& deviceName) override;
    std::string currentDeviceName() override;

    bool setFontName(const std::string& faceName) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setColour(Colour colour) override;
    void setPosition(double xTwips, double yTwips) override;

    bool drawBitmap(const std::string& path) override;
    PrintedPart printLineFrom(const std::string& text, std::size_t from) override;
    bool drawEan13(const Ean13Symbol& symbol) override;
    bool endJob() override;
    void dropJob() override;

private:
    struct PrintState {
        std::string face;  // empty: the printer's own default face
        double points = 10;
        bool bold = false;
        COLORREF colour = RGB(0, 0, 0);
        double xTwips = 0, yTwips = 0;
    };
    void settle();
    void makeCurrent(const std::string& deviceName);
    HDC jobDc();
    bool newPage();
    OwnedFont createFont(HDC dc, const std::string& face, double points, bool bold) const;
    int lineHeight(HDC dc) const;
    POINT position(HDC dc) const;
    void moveTo(HDC dc, int x, int y);

    std::string documentName_;
    PrintSurfaces surfaces_;
    std::string deviceName_;
    OwnedDc information_;  // the current printer's, for its fonts and resolution
    std::map<std::string, std::string> faces_;  // by the face name in lower case
    PrintState state_;
    std::unique_ptr<PrintSurface> job_;  // the job being filled
    bool settled_ = false;  // the default printer looked up
};

// The system's default printer; empty when there is none.
std::string defaultPrinterName();

}  // namespace pontix::platform::win32
