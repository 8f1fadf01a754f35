/*
 * Prints text, bitmaps and EAN-13 symbols through GDI on a chosen printer, keeping font, colour
 * and position between calls. The first use settles on the system's default printer, and the first
 * drawing call opens a job through the surface factory. Drawing turns the stored position from
 * twips into pixels of the job's device context; text and bar codes store the place below them
 * back. The job stays open across calls until it is ended, dropped or the printer changes. Making
 * a printer current resets the print state and reads its faces anew from a context separate from
 * the job's.
 */
#include "platform/win32/Win32Printing.h"

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/win32/BitmapFile.h"
#include "platform/win32/SystemLibrary.h"

namespace pontix::platform::win32 {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;
// The largest font size a printer is asked for, in points.
constexpr double kMostPoints = 2160;
// A bitmap's own size is its pixels at the screen's standard resolution.
constexpr int kBitmapDpi = 96;
// A bar-code module, the bars' height and the quiet zones, as EAN-13 prints them.
constexpr double kModuleMillimetres = 0.33;
constexpr double kBarMillimetres = 15;
constexpr int kLeftQuietModules = 11;
constexpr double kDigitPoints = 8;
constexpr const char* kDigitFace = "Arial";

OwnedDc printerDc(const std::string& deviceName) {
    return OwnedDc(::CreateDCA("WINSPOOL", deviceName.c_str(), nullptr, nullptr));
}

// Keyed by the upper-case name so that a lookup can ignore case, with the listed spelling kept as
// the value. A face can come once per character set; emplace keeps the first. Returning 1
// continues the enumeration, 0 would stop it.
int CALLBACK collectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM faces) {
    auto& found = *reinterpret_cast<std::map<std::string, std::string>*>(faces);
    found.emplace(upperCase(font->lfFaceName), font->lfFaceName);
    return 1;
}

// The faces the printer itself lists: its driver's fonts and the system's that it takes.
std::map<std::string, std::string> facesOf(HDC dc) {
    std::map<std::string, std::string> faces;
    if (dc == nullptr) return faces;
    LOGFONTA every{};
    every.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(dc, &every, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

// Gives nothing when the file cannot be opened, is larger than `most` or ends early; an empty file
// gives an empty string. The size is checked before memory is taken for it, and `most` must stay
// below 4 GB for the DWORD cast in the loop.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t most) {
    const OwnedFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.valid() || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > most)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    // One ReadFile may deliver less than was asked. A read of zero bytes before the full size
    // counts as failure, so no zero-filled tail is passed on as content.
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr) ||
            read == 0)
            return std::nullopt;
        done += read;
    }
    return bytes;
}

int dpiX(HDC dc) { return ::GetDeviceCaps(dc, LOGPIXELSX); }
int dpiY(HDC dc) { return ::GetDeviceCaps(dc, LOGPIXELSY); }
// Rounds to the nearest pixel: 15 mm at 600 dpi is 354.33, so 354.
int fromMillimetres(double millimetres, int dpi) {
    return static_cast<int>(std::lround(millimetres * dpi / kMillimetresPerInch));
}

// Measured in the font selected in `dc`, so select it first. The length is passed along, so the
// text needs no terminating null.
int textWidth(HDC dc, std::string_view text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Where the digits of a symbol stand, as the module under each digit's centre: the first in
// the left quiet zone, six under each half. Empty when the symbol has not the EAN-13 shape.
std::vector<double> digitCentres(const Ean13Symbol& symbol) {
    // 95 modules are 3 of start guard, 6 digits of 7, 5 of centre guard, 6 digits of 7 and 3 of
    // end guard.
    if (symbol.modules.size() != 95 || symbol.digits.size() != 13) return {};
    std::vector<double> centres{-4.5};
    // The left half starts after the 3 guard modules and a digit's centre is 3.5 into its 7: the
    // centres run from 6.5 to 41.5.
    for (int i = 0; i < 6; ++i) centres.push_back(3 + 7 * i + 3.5);
    // The right half starts at 3 + 42 + 5 = 50, so its centres run from 53.5 to 88.5.
    for (int i = 0; i < 6; ++i) centres.push_back(50 + 7 * i + 3.5);
    return centres;
}

class SpoolerDocument final : public PrintSurface {
public:
    SpoolerDocument(OwnedDc printer, const std::string& name) : dc_(std::move(printer)), document_(dc_.get(), name.c_str()) {}
    // Opens the first page as well. From then on a page is open between calls: newPage closes one
    // and opens the next, and finish closes the last before ending the document.
    bool opened() { return document_.started() && ::StartPage(dc_.get()) > 0; }
    HDC dc() const override { return dc_.get(); }
    bool newPage() override { return ::EndPage(dc_.get()) > 0 && ::StartPage(dc_.get()) > 0; }
    bool finish() override { return ::EndPage(dc_.get()) > 0 && document_.end(); }

private:
    // Must stay declared before document_, which is built from this context and has to be
    // destroyed before it.
    OwnedDc dc_;
    PrintDocument document_;
};

}  // namespace

// Null when the printer gives no device context, or when the document or its first page does not
// start.
std::unique_ptr<PrintSurface> spoolerDocument(const std::string& deviceName, const std::string& documentName) {
    OwnedDc dc = printerDc(deviceName);
    if (!dc.valid()) return nullptr;
    auto document = std::make_unique<SpoolerDocument>(std::move(dc), documentName);
    if (!document->opened()) return nullptr;
    return document;
}

std::string defaultPrinterName() {
    static const auto getDefaultPrinter = systemFunction<decltype(::GetDefaultPrinterA)>("winspool.drv", "GetDefaultPrinterA");
    DWORD size = 0;
    if (getDefaultPrinter == nullptr) return {};
    // With no buffer the call only reports the size it needs, terminating null included. If that
    // stays zero there is no name to fetch.
    getDefaultPrinter(nullptr, &size);
    if (size == 0) return {};
    std::string name(size, '\0');
    if (!getDefaultPrinter(name.data(), &size)) return {};
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
}

Win32Printing::Win32Printing(std::string documentName, PrintSurfaces surfaces)
    : documentName_(std::move(documentName)), surfaces_(std::move(surfaces)) {}

// The system's default printer is current until one is selected. Found at the first use: it
// loads the spooler and the printer's driver, which a start that prints nothing does without.
void Win32Printing::settle() {
    if (settled_) return;
    // Set whatever the lookup finds, so it runs once. Without a default printer the device name
    // stays empty, and jobDc gives null until a select succeeds.
    settled_ = true;
    const std::string initial = defaultPrinterName();
    if (!initial.empty()) makeCurrent(initial);
}

std::string Win32Printing::currentDeviceName() {
    settle();
    return deviceName_;
}

// A job still open is sent, not dropped; to discard it, dropJob must be called before.
Win32Printing::~Win32Printing() { endJob(); }

std::vector<InstalledPrinter> Win32Printing::installedPrinters() {
    const DWORD which = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    std::vector<BYTE> buffer;
    static const auto enumPrinters = systemFunction<decltype(::EnumPrintersA)>("winspool.drv", "EnumPrintersA");
    if (enumPrinters == nullptr) return {};
    DWORD needed = 0, count = 0;
    // The first call passes an empty buffer and normally fails with the size needed. Any other
    // error, or a size that already fits, ends the search with an empty list instead of looping
    // for ever.
    while (!enumPrinters(which, nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count)) {
        // The list may grow between the two calls: ask again with the size it needs now.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return {};
        buffer.resize(needed);
    }
    std::vector<InstalledPrinter> printers;
    // The names in these records point into `buffer`, so they are copied into strings before it
    // goes.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        printers.push_back({info[i].pPrinterName ? info[i].pPrinterName : "",
                            info[i].pPortName ? info[i].pPortName : ""});
    }
    return printers;
}

// The name must match an installed printer exactly, case included; otherwise the current printer
// and its state stay as they are.
bool Win32Printing::select(const std::string& deviceName) {
    settle();
    for (const InstalledPrinter& printer : installedPrinters()) {
        if (printer.DeviceName == deviceName) {
            makeCurrent(deviceName);
            return true;
        }
    }
    return false;
}

void Win32Printing::makeCurrent(const std::string& deviceName) {
    // A job open on another printer goes to the printer it was printed for.
    if (job_ && deviceName != deviceName_) endJob();
    // Selecting the current printer again keeps its open job, but the font, colour and position
    // below are still reset.
    deviceName_ = deviceName;
    state_ = PrintState{};
    information_ = printerDc(deviceName);
    faces_ = facesOf(information_.get());
}

bool Win32Printing::setFontName(const std::string& faceName) {
    settle();
    // An unknown face leaves the current one in place. The key must be upper-cased just as
    // collectFace does it.
    const auto found = faces_.find(upperCase(faceName));
    if (found == faces_.end()) return false;
    state_.face = found->second;
    return true;
}

void Win32Printing::setFontSize(double points) {
    // settle may replace the whole of state_ through makeCurrent, so it must run before the new
    // value is stored; run later, it would wipe it. The other setters call it first for the same
    // reason.
    settle();
    if (std::isfinite(points) && points > 0 && points <= kMostPoints) state_.points = points;
}

void Win32Printing::setBold(bool on) {
    settle();
    state_.bold = on;
}

void Win32Printing::setColour(Colour colour) {
    settle();
    // One part out of range refuses the whole colour. RGB keeps only the low byte, so a red of 300
    // would otherwise print as 44.
    const auto part = [](int value) { return value >= 0 && value <= 255; };
    if (part(colour.red) && part(colour.green) && part(colour.blue))
        state_.colour = RGB(colour.red, colour.green, colour.blue);
}

void Win32Printing::setPosition(double xTwips, double yTwips) {
    settle();
    if (!std::isfinite(xTwips) || !std::isfinite(yTwips) || xTwips < 0 || yTwips < 0) return;
    state_.xTwips = xTwips;
    state_.yTwips = yTwips;
}

// Null when no printer is current or the surface would not open. Nothing is remembered of a
// failure, so the next drawing call tries again.
HDC Win32Printing::jobDc() {
    settle();
    if (!job_ && !deviceName_.empty()) job_ = surfaces_(deviceName_, documentName_);
    return job_ ? job_->dc() : nullptr;
}

// Needs an open job. After false there is none, and both callers give up at once.
bool Win32Printing::newPage() {
    if (job_->newPage()) return true;
    job_.reset();  // the spooler refused the page: the job is dropped
    return false;
}

OwnedFont Win32Printing::createFont(HDC dc, const std::string& face, double points, bool bold) const {
    // A negative height asks for the character height without internal leading, which is what a
    // point size means: 8 points at 600 dpi give 66.67, so -67.
    const int height = static_cast<int>(std::lround(points * dpiY(dc) / kPointsPerInch));
    return OwnedFont(::CreateFontA(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

// Describes the font selected in `dc`, ascent plus descent without external leading. If the
// metrics fail, the point size in pixels stands in.
int Win32Printing::lineHeight(HDC dc) const {
    TEXTMETRICA metrics{};
    if (!::GetTextMetricsA(dc, &metrics)) return static_cast<int>(std::lround(state_.points * dpiY(dc) / kPointsPerInch));
    return metrics.tmHeight;
}

POINT Win32Printing::position(HDC dc) const {
    return POINT{static_cast<LONG>(std::lround(state_.xTwips * dpiX(dc) / kTwipsPerInch)),
                 static_cast<LONG>(std::lround(state_.yTwips * dpiY(dc) / kTwipsPerInch))};
}

// The inverse of position: 100 pixels at 600 dpi are stored as 240 twips and come back as 100.
// Keeping the fraction lets a pixel survive the round trip at other resolutions.
void Win32Printing::moveTo(HDC dc, int x, int y) {
    state_.xTwips = x * kTwipsPerInch / dpiX(dc);
    state_.yTwips = y * kTwipsPerInch / dpiY(dc);
}

// Prints on one page per call. When the text needs another page after something was printed, it
// stops with `done` false and `rest` at the first unprinted line, to be passed back as `from`.
// With 300-pixel lines on a 1000-pixel page, lines go at 0, 300 and 600; the fourth would end at
// 1200, so it is left to the next call, which starts the page.
PrintedPart Win32Printing::printLineFrom(const std::string& text, std::size_t from) {
    HDC dc = jobDc();
    if (dc == nullptr) return {.printed = false};
    const OwnedFont font = createFont(dc, state_.face, state_.points, state_.bold);
    const SelectedObject selected(dc, font.get());
    ::SetTextColor(dc, state_.colour);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const int height = lineHeight(dc);
    const int pageHeight = ::GetDeviceCaps(dc, VERTRES);
    POINT at = position(dc);
    PrintedPart part;
    bool printedHere = false;
    // Line by line: CR LF ends one and starts the next.
    for (std::size_t line = std::min(from, text.size());;) {
        // Without a further CR LF, find gives npos and the minimum is the end of the text. An
        // empty line prints nothing but still moves down, so text ending in CR LF leaves a blank
        // line after it.
        const std::size_t end = std::min(text.find("\r\n", line), text.size());
        // At the top of a page a line is printed even if it is taller than the page; otherwise no
        // page would ever take it.
        if (at.y > 0 && at.y + height > pageHeight) {
            if (part.newPage || printedHere) {
                part.done = false;
                part.rest = line;
                break;
            }
            if (!newPage()) return {.printed = false, .newPage = true};
            part.newPage = true;
            at.y = 0;
        }
        if (end > line)
            part.printed = ::TextOutA(dc, at.x, at.y, text.data() + line, static_cast<int>(end - line)) && part.printed;
        printedHere = true;
        // Only the first line starts at the current x; those after it start at the left edge.
        at.x = 0;
        at.y += height;
        if (end == text.size()) break;
        line = end + 2;
    }
    // After a stop this keeps the y that did not fit, which makes the next call open the new page.
    moveTo(dc, 0, at.y);
    return part;
}

bool Win32Printing::drawBitmap(const std::string& path) {
    // Read and checked before the job starts, so that a bad file leaves no empty job behind.
    const std::optional<std::string> bytes = readSmallFile(path, kMostBitmapBytes + 64 * 1024);
    if (!bytes) return false;
    const std::optional<BitmapFile> bitmap = parseBitmapFile(*bytes);
    if (!bitmap) return false;
    HDC dc = jobDc();
    if (dc == nullptr) return false;
    const POINT at = position(dc);
    // 200 pixels at 600 dpi become 1250. Each direction uses its own resolution, so the
    // proportions hold on printers where the two differ.
    const int width = ::MulDiv(bitmap->width(), dpiX(dc), kBitmapDpi);
    const int height = ::MulDiv(bitmap->height(), dpiY(dc), kBitmapDpi);
    return ::StretchDIBits(dc, at.x, at.y, width, height, 0, 0, bitmap->width(), bitmap->height(),
                           bitmap->pixels.data(), bitmap->bitmapInfo(), DIB_RGB_COLORS, SRCCOPY) > 0;
}

bool Win32Printing::drawEan13(const Ean13Symbol& symbol) {
    HDC dc = jobDc();
    if (dc == nullptr) return false;
    // A whole number of pixels, at least one, keeps the modules equally wide: 0.33 mm is 7.8
    // pixels at 600 dpi, so 8.
    const int module = std::max(1, fromMillimetres(kModuleMillimetres, dpiX(dc)));
    const int barHeight = fromMillimetres(kBarMillimetres, dpiY(dc));
    const OwnedFont font = createFont(dc, kDigitFace, kDigitPoints, false);
    const SelectedObject selected(dc, font.get());
    const int digitHeight = lineHeight(dc);
    POINT at = position(dc);
    // Bars and digits stay together on one page. At the top no new page is started, as it would
    // offer no more room.
    if (at.y > 0 && at.y + barHeight + digitHeight > ::GetDeviceCaps(dc, VERTRES)) {
        if (!newPage()) return false;
        at.y = 0;
    }
    // The current position is the edge of the quiet zone, not of the first bar: with 8-pixel
    // modules the bars start 88 pixels further right.
    const int left = at.x + kLeftQuietModules * module;

    bool drawn = true;
    const auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    for (std::size_t i = 0; i < symbol.modules.size(); ++i) {
        if (!symbol.modules[i]) continue;
        // FillRect leaves out the right edge, so neighbouring dark modules join without gap or
        // overlap.
        const RECT bar{left + static_cast<LONG>(i) * module, at.y, left + static_cast<LONG>(i + 1) * module,
                       at.y + barHeight};
        // The call stands before `drawn`, so one failure is remembered without skipping the
        // remaining bars.
        drawn = ::FillRect(dc, &bar, black) && drawn;
    }

    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const std::vector<double> centres = digitCentres(symbol);
    const int digitsTop = at.y + barHeight;
    // A symbol of another shape gets its digits as one string centred under the bars.
    if (centres.empty()) {
        const int width = static_cast<int>(symbol.modules.size()) * module;
        const int x = left + (width - textWidth(dc, symbol.digits)) / 2;
        drawn = ::TextOutA(dc, x, digitsTop, symbol.digits.data(), static_cast<int>(symbol.digits.size())) && drawn;
    } else {
        for (std::size_t i = 0; i < centres.size(); ++i) {
            const std::string_view digit(&symbol.digits[i], 1);
            const int x = left + static_cast<int>(std::lround(centres[i] * module)) - textWidth(dc, digit) / 2;
            drawn = ::TextOutA(dc, x, digitsTop, digit.data(), 1) && drawn;
        }
    }
    moveTo(dc, 0, digitsTop + digitHeight);
    return drawn;
}

bool Win32Printing::endJob() {
    if (!job_) return true;  // nothing printed since the last end: nothing to send
    // The job is given up even when finishing fails, so a second call does not try to send it
    // again.
    const bool sent = job_->finish();
    job_.reset();
    return sent;
}

// Without finish the spooler's document is aborted.
void Win32Printing::dropJob() { job_.reset(); }

}  // namespace pontix::platform::win32
