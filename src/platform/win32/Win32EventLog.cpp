/*
 * Sends events to the Windows event log under the source's name, opening the log on demand,
 * converting the strings to UTF-16 and dropping the event when the log cannot be opened.
 */
#include "platform/win32/Win32EventLog.h"

#include "platform/win32/Win32Files.h"

namespace pontix::platform::win32 {

namespace {

WORD typeOf(EventKind kind) {
    switch (kind) {
        case EventKind::Warning: return EVENTLOG_WARNING_TYPE;
        case EventKind::Error: return EVENTLOG_ERROR_TYPE;
        case EventKind::Information: break;
    }
    // Also catches a value outside the enumeration, so the system is still given a valid type.
    return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

bool Win32EventLog::open() {
    if (!handle_) handle_.reset(::RegisterEventSourceW(nullptr, fromCodePage(source_).c_str()));
    return handle_.valid();
}

// In UTF-16, so that the viewer shows them as written whatever its own code page.
void Win32EventLog::report(EventKind kind, std::uint32_t id, const std::vector<std::string>& strings) {
    if (!open()) return;
    std::vector<std::wstring> wide;
    wide.reserve(strings.size());
    for (const std::string& s : strings) wide.push_back(fromCodePage(s));
    // Taken only once `wide` is complete, since these point into its strings, which must stay put
    // until the call returns.
    std::vector<LPCWSTR> pointers;
    pointers.reserve(wide.size());
    for (const std::wstring& w : wide) pointers.push_back(w.c_str());
    ::ReportEventW(handle_.get(), typeOf(kind), 0, id, nullptr, static_cast<WORD>(pointers.size()), 0,
                   pointers.empty() ? nullptr : pointers.data(), nullptr);
}

}  // namespace pontix::platform::win32
