// The event log's texts are Pontix.exe's own message table: every event the program reports has
// its text there, in the neutral language, taking exactly the strings the event carries, with its
// accents as written.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Owned.h"
#include "program/RegistroEventi.h"

namespace pontix::program {
namespace {

using OwnedModule = platform::win32::Owned<HMODULE, ::FreeLibrary>;

std::wstring pontixExe() {
    std::string path = PONTIX_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.size() < 2 || path[1] != ':') path = "Z:" + path;
    return std::wstring(path.begin(), path.end());
}

// The text of event `id` as the viewer asks for it (no language given); with `strings` in its
// places, or with its places as they stand.
std::wstring textOf(HMODULE exe, std::uint32_t id, const std::vector<std::wstring>* strings) {
    std::vector<DWORD_PTR> arguments;
    if (strings != nullptr)
        for (const std::wstring& s : *strings) arguments.push_back(reinterpret_cast<DWORD_PTR>(s.c_str()));
    LPWSTR text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                        (strings != nullptr ? FORMAT_MESSAGE_ARGUMENT_ARRAY : FORMAT_MESSAGE_IGNORE_INSERTS);
    const DWORD length = ::FormatMessageW(flags, exe, id, 0, reinterpret_cast<LPWSTR>(&text), 0,
                                          strings != nullptr ? reinterpret_cast<va_list*>(arguments.data()) : nullptr);
    const platform::win32::OwnedLocal<wchar_t> owned(text);
    return length == 0 ? std::wstring() : std::wstring(text, length);
}

// The highest place ("%4") a text has.
int places(const std::wstring& text) {
    int highest = 0;
    for (std::size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at + 2)) {
        if (at + 1 < text.size() && text[at + 1] >= L'1' && text[at + 1] <= L'9') highest = std::max(highest, text[at + 1] - L'0');
    }
    return highest;
}

TEST(EventMessages, EveryEventHasItsTextInPontixExe) {
    const OwnedModule exe(::LoadLibraryExW(pontixExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(exe) << "cannot load " << PONTIX_EXE;
    for (const VoceEvento& v : catalogoEventi()) {
        const auto id = static_cast<std::uint32_t>(v.evento);
        SCOPED_TRACE(id);
        const std::wstring raw = textOf(exe.get(), id, nullptr);
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(places(raw), v.stringhe);
        std::vector<std::wstring> strings;
        for (int i = 1; i <= v.stringhe; ++i) strings.push_back(L"<" + std::to_wstring(i) + L">");
        const std::wstring text = textOf(exe.get(), id, &strings);
        for (const std::wstring& s : strings) EXPECT_NE(text.find(s), std::wstring::npos);
        EXPECT_EQ(text.find(L'%'), std::wstring::npos);
    }
    EXPECT_NE(textOf(exe.get(), static_cast<std::uint32_t>(Evento::AvvioDopoArresto), nullptr).find(L"non si \u00e8 chiusa"),
              std::wstring::npos);
    // And nothing under a number the program never reports.
    EXPECT_TRUE(textOf(exe.get(), 9999, nullptr).empty());
}

}  // namespace
}  // namespace pontix::program
