#include "platform/win32/Win32Cabinet.h"

#include <windows.h>

#include <fci.h>
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/win32/Owned.h"
#include "platform/win32/SystemLibrary.h"

namespace pontix::platform::win32 {

namespace {

// The names the compression interface is given: the files to add, its own scratch files and the
// archive, all of them blobs of memory.
constexpr const char* kArchiveName = "pacchetto.cab";
constexpr const char* kSourcePrefix = "sorgente-";
constexpr const char* kScratchPrefix = "lavoro-";
// One archive, never split: as large as the format allows.
constexpr ULONG kLargestArchive = 0x7FFFFFFF;
constexpr USHORT kArchiveSet = 0x5058;
// An ordinary file, as the archive records it.
constexpr USHORT kArchiveAttribute = 0x20;

// The files the interface works on, by name, and its open handles on them.
struct Memory {
    struct Open {
        std::string* bytes;
        std::size_t at;
    };
    std::map<std::string, std::string> files;
    std::map<INT_PTR, Open> open;
    INT_PTR next = 1;
    int scratch = 0;
    const std::vector<CabinetFile>* sources = nullptr;
};

Memory& memoryOf(void* pv) { return *static_cast<Memory*>(pv); }

void* DIAMONDAPI allocate(ULONG bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
void DIAMONDAPI release(void* memory) { std::free(memory); }

INT_PTR DIAMONDAPI openFile(char* name, int flags, int /*mode*/, int* error, void* pv) {
    Memory& memory = memoryOf(pv);
    auto found = memory.files.find(name);
    if (found == memory.files.end()) {
        if ((flags & _O_CREAT) == 0) {
            *error = ENOENT;
            return -1;
        }
        found = memory.files.emplace(name, std::string()).first;
    } else if ((flags & _O_TRUNC) != 0) {
        found->second.clear();
    }
    const INT_PTR handle = memory.next++;
    memory.open.emplace(handle, Memory::Open{&found->second, 0});
    return handle;
}

Memory::Open* openOf(INT_PTR handle, void* pv) {
    Memory& memory = memoryOf(pv);
    const auto found = memory.open.find(handle);
    return found == memory.open.end() ? nullptr : &found->second;
}

UINT DIAMONDAPI readFile(INT_PTR handle, void* buffer, UINT count, int* error, void* pv) {
    Memory::Open* file = openOf(handle, pv);
    if (file == nullptr) {
        *error = EBADF;
        return static_cast<UINT>(-1);
    }
    const std::size_t left = file->at < file->bytes->size() ? file->bytes->size() - file->at : 0;
    const std::size_t taken = count < left ? count : left;
    if (taken > 0) std::memcpy(buffer, file->bytes->data() + file->at, taken);
    file->at += taken;
    return static_cast<UINT>(taken);
}

UINT DIAMONDAPI writeFile(INT_PTR handle, void* buffer, UINT count, int* error, void* pv) {
    Memory::Open* file = openOf(handle, pv);
    if (file == nullptr) {
        *error = EBADF;
        return static_cast<UINT>(-1);
    }
    if (file->bytes->size() < file->at + count) file->bytes->resize(file->at + count);
    if (count > 0) std::memcpy(file->bytes->data() + file->at, buffer, count);
    file->at += count;
    return count;
}

int DIAMONDAPI closeFile(INT_PTR handle, int* error, void* pv) {
    if (memoryOf(pv).open.erase(handle) == 1) return 0;
    *error = EBADF;
    return -1;
}

long DIAMONDAPI seekFile(INT_PTR handle, long distance, int origin, int* error, void* pv) {
    Memory::Open* file = openOf(handle, pv);
    if (file == nullptr) {
        *error = EBADF;
        return -1;
    }
    long long at = distance;
    if (origin == SEEK_CUR) at += static_cast<long long>(file->at);
    if (origin == SEEK_END) at += static_cast<long long>(file->bytes->size());
    if (at < 0) {
        *error = EINVAL;
        return -1;
    }
    file->at = static_cast<std::size_t>(at);
    return static_cast<long>(at);
}

int DIAMONDAPI deleteFile(char* name, int* /*error*/, void* pv) {
    memoryOf(pv).files.erase(name);
    return 0;
}

BOOL DIAMONDAPI scratchName(char* name, int room, void* pv) {
    const int written = std::snprintf(name, static_cast<std::size_t>(room), "%s%d", kScratchPrefix, ++memoryOf(pv).scratch);
    return written > 0 && written < room ? TRUE : FALSE;
}

int DIAMONDAPI filePlaced(PCCAB, char*, long, BOOL, void*) {
    return 0;
}

BOOL DIAMONDAPI nextArchive(PCCAB, ULONG, void*) { return TRUE; }

long DIAMONDAPI status(UINT, ULONG, ULONG, void*) { return 0; }

// A source is one of the files given, by its place among them; its date and time are the ones
// given with it.
INT_PTR DIAMONDAPI openSource(char* name, USHORT* date, USHORT* time, USHORT* attributes, int* error, void* pv) {
    const Memory& memory = memoryOf(pv);
    const std::size_t index = std::strtoul(name + std::strlen(kSourcePrefix), nullptr, 10);
    if (memory.sources == nullptr || index >= memory.sources->size()) {
        *error = ENOENT;
        return -1;
    }
    const Clock::LocalTime& t = (*memory.sources)[index].written;
    const int year = t.year < 1980 ? 1980 : t.year;
    *date = static_cast<USHORT>(((year - 1980) << 9) | (t.month << 5) | t.day);
    *time = static_cast<USHORT>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
    *attributes = kArchiveAttribute;
    return openFile(name, _O_RDONLY | _O_BINARY, 0, error, pv);
}

// The interface's four functions, from the system's own DLL.
struct Interface {
    decltype(::FCICreate)* create = systemFunction<decltype(::FCICreate)>("cabinet.dll", "FCICreate");
    decltype(::FCIAddFile)* addFile = systemFunction<decltype(::FCIAddFile)>("cabinet.dll", "FCIAddFile");
    decltype(::FCIFlushCabinet)* flush = systemFunction<decltype(::FCIFlushCabinet)>("cabinet.dll", "FCIFlushCabinet");
    decltype(::FCIDestroy)* destroy = systemFunction<decltype(::FCIDestroy)>("cabinet.dll", "FCIDestroy");
    bool complete() const { return create != nullptr && addFile != nullptr && flush != nullptr && destroy != nullptr; }
};

const Interface& cabinetInterface() {
    static const Interface functions;
    return functions;
}

void destroyContext(HFCI context) { cabinetInterface().destroy(context); }
using OwnedContext = Owned<HFCI, destroyContext>;

}  // namespace

std::optional<std::string> Win32Cabinet::pack(const std::vector<CabinetFile>& files) {
    const Interface& fci = cabinetInterface();
    if (!fci.complete()) return std::nullopt;
    Memory memory;
    memory.sources = &files;
    for (std::size_t i = 0; i < files.size(); ++i) memory.files[kSourcePrefix + std::to_string(i)] = files[i].bytes;

    CCAB archive{};
    archive.cb = kLargestArchive;
    archive.cbFolderThresh = kLargestArchive;
    archive.setID = kArchiveSet;
    archive.iCab = 1;
    lstrcpynA(archive.szCab, kArchiveName, sizeof archive.szCab);
    ERF error{};
    const OwnedContext context(fci.create(&error, filePlaced, allocate, release, openFile, readFile, writeFile, closeFile,
                                          seekFile, deleteFile, scratchName, &archive, &memory));
    if (!context.valid()) return std::nullopt;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string source = kSourcePrefix + std::to_string(i);
        std::string name = files[i].name;
        if (!fci.addFile(context.get(), source.data(), name.data(), FALSE, nextArchive, status, openSource,
                         tcompTYPE_MSZIP))
            return std::nullopt;
    }
    if (!fci.flush(context.get(), FALSE, nextArchive, status)) return std::nullopt;
    const auto made = memory.files.find(kArchiveName);
    if (made == memory.files.end()) return std::nullopt;
    return std::move(made->second);
}

}  // namespace pontix::platform::win32
