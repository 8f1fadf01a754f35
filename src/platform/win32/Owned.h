#pragma once
// One owner for every kind of Windows handle: it holds a handle, closes it with the kind's own
// close function when it goes, and can only be moved. A kind is its handle type, its close
// function and the value that means "no handle".
#include <windows.h>
#include <winspool.h>

#include <atomic>
#include <cstdint>
#include <utility>

namespace pontix::platform::win32 {

template <typename Handle, auto Close, std::intptr_t Invalid = 0>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) { counted(handle, 1); }
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, invalid())) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    static Handle invalid() { return reinterpret_cast<Handle>(Invalid); }
    Handle get() const { return handle_; }
    bool valid() const { return handle_ != invalid(); }
    explicit operator bool() const { return valid(); }
    Handle release() {
        counted(handle_, -1);
        return std::exchange(handle_, invalid());
    }
    void reset(Handle handle = invalid()) {
        counted(handle, 1);
        const Handle previous = std::exchange(handle_, handle);
        if (previous != invalid()) {
            counted(previous, -1);
            Close(previous);
        }
    }
    // How many handles of this kind are held now, in the whole program: what a leak check
    // counts where the system does not count its objects (Wine's GDI).
    static long held() { return held_.load(); }

private:
    static void counted(Handle handle, long change) {
        if (handle != invalid()) held_ += change;
    }
    static inline std::atomic<long> held_{0};
    Handle handle_ = invalid();
};

namespace owned_detail {
inline void releaseScreenDc(HDC dc) { ::ReleaseDC(nullptr, dc); }
inline void deleteGdiObject(HGDIOBJ object) { ::DeleteObject(object); }
}  // namespace owned_detail

// Kernel objects whose "no handle" is null: mutexes, processes, threads.
using OwnedHandle = Owned<HANDLE, ::CloseHandle>;
// Files and devices from CreateFileA, whose "no handle" is INVALID_HANDLE_VALUE.
using OwnedFile = Owned<HANDLE, ::CloseHandle, -1>;
using OwnedFind = Owned<HANDLE, ::FindClose, -1>;
template <typename T>
using OwnedLocal = Owned<T*, ::LocalFree>;
using OwnedFont = Owned<HFONT, owned_detail::deleteGdiObject>;
using OwnedBitmap = Owned<HBITMAP, owned_detail::deleteGdiObject>;
using OwnedBrush = Owned<HBRUSH, owned_detail::deleteGdiObject>;
using OwnedPen = Owned<HPEN, owned_detail::deleteGdiObject>;
using OwnedIcon = Owned<HICON, ::DestroyIcon>;
// A DC of one's own (CreateDCA, CreateCompatibleDC).
using OwnedDc = Owned<HDC, ::DeleteDC>;
// The screen's DC from GetDC(nullptr).
using ScreenDc = Owned<HDC, owned_detail::releaseScreenDc>;
using OwnedPrinter = Owned<HANDLE, ::ClosePrinter>;
using OwnedMetafile = Owned<HENHMETAFILE, ::DeleteEnhMetaFile>;
// The program's source in the event log (RegisterEventSourceW).
using OwnedEventSource = Owned<HANDLE, ::DeregisterEventSource>;

// Selects an object into a DC and puts the previous one back when it goes, so the object can
// be deleted afterwards.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    bool selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A print document on a printer DC: started on construction, aborted when it goes without
// having been ended, so a failure halfway never leaves a half job in the spooler.
class PrintDocument {
public:
    PrintDocument(HDC dc, const char* name) : dc_(dc) {
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        open_ = ::StartDocA(dc, &info) > 0;
    }
    ~PrintDocument() {
        if (open_) ::AbortDoc(dc_);
    }
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;
    bool started() const { return open_; }
    // Hands the document to the spooler; false when it refused it.
    bool end() {
        if (!open_) return false;
        open_ = false;
        return ::EndDoc(dc_) > 0;
    }

private:
    HDC dc_;
    bool open_ = false;
};

}  // namespace pontix::platform::win32
