#pragma once
// The printing service on the spooler: winspool for the installed printers, a GDI printer DC
// for the output. A job is a spooler document; it is started by the first output after the
// previous end and handed over by endJob.
#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "platform/Printing.h"
#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

class Win32Printing final : public Printing {
public:
    // documentName is what the spooler shows for each job (and what a PDF printer names its
    // files after).
    explicit Win32Printing(std::string documentName = "Pontix");
    // A job still open is handed to the spooler, not thrown away.
    ~Win32Printing() override;
    Win32Printing(const Win32Printing&) = delete;
    Win32Printing& operator=(const Win32Printing&) = delete;

    std::vector<InstalledPrinter> installedPrinters() override;
    bool select(const std::string& deviceName) override;
    std::string currentDeviceName() override { return deviceName_; }

    bool setFontName(const std::string& faceName) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setColour(Colour colour) override;
    void setPosition(double xTwips, double yTwips) override;

    bool drawBitmap(const std::string& path) override;
    bool printLine(const std::string& text) override;
    bool drawEan13(const Ean13Symbol& symbol) override;
    bool endJob() override;

private:
    struct PrintState {
        std::string face;  // empty: the printer's own default face
        double points = 10;
        bool bold = false;
        COLORREF colour = RGB(0, 0, 0);
        double xTwips = 0, yTwips = 0;
    };
    // The spooler document being filled, on a DC of its own.
    struct Job {
        Job(OwnedDc printer, const std::string& name) : dc(std::move(printer)), document(dc.get(), name.c_str()) {}
        OwnedDc dc;
        PrintDocument document;
    };

    void makeCurrent(const std::string& deviceName);
    HDC jobDc();
    bool newPage();
    OwnedFont createFont(HDC dc, const std::string& face, double points, bool bold) const;
    int lineHeight(HDC dc) const;
    POINT position(HDC dc) const;
    void moveTo(HDC dc, int x, int y);

    std::string documentName_;
    std::string deviceName_;
    OwnedDc information_;  // the current printer's, for its fonts and resolution
    std::map<std::string, std::string> faces_;  // by the face name in lower case
    PrintState state_;
    std::optional<Job> job_;
};

// The system's default printer; empty when there is none.
std::string defaultPrinterName();

}  // namespace pontix::platform::win32
