// Makes a key of HKEY_LOCAL_MACHINE as a user without administrator rights meets it: there, with
// one text value, and readable but not writable nor deletable by anyone, so a program that tries
// to write it is refused as on a real Windows.
//
//   pontix_read_only_key KEY NAME VALUE      (KEY below HKEY_LOCAL_MACHINE)
#include <windows.h>

#include <sddl.h>

#include <cstdio>
#include <string>

namespace {

std::wstring wide(const char* text) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1) ::MultiByteToWideChar(CP_ACP, 0, text, -1, result.data(), length);
    return result;
}

class Key {
public:
    explicit Key(HKEY key) : key_(key) {}
    ~Key() {
        if (key_ != nullptr) ::RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s KEY NAME VALUE\n", argv[0]);
        return 2;
    }
    HKEY created = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(argv[1]).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                          nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const Key key(created);
    const std::wstring value = wide(argv[3]);
    if (::RegSetValueExW(key.get(), wide(argv[2]).c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    // Everyone may read it, nobody may write it.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &descriptor,
                                                                nullptr)) {
        std::fprintf(stderr, "cannot make the descriptor\n");
        return 1;
    }
    const LONG set = ::RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    if (set != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot protect %s\n", argv[1]);
        return 1;
    }
    return 0;
}
