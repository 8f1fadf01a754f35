#pragma once
// A reader of the minidump files Pontix writes into "Rapporti\", from their documented layout
// (MINIDUMP_HEADER, the stream directory, the thread, module, exception and system streams):
// the exception, the modules, and each thread's stack, for reading on any machine.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pontix::tools {

struct DumpModule {
    std::uint64_t base = 0;
    std::uint32_t size = 0;
    std::uint32_t timeDateStamp = 0;
    std::string path;  // as the dump names it, the system's text read as Latin-1
    std::string name;  // its file name
};

// Where a thread stood: its instruction and stack pointers, from its context.
struct DumpThread {
    std::uint32_t id = 0;
    std::uint64_t instruction = 0;
    std::uint64_t stackPointer = 0;
    std::uint64_t stackStart = 0;          // the address of the first byte of `stack`
    std::string_view stack;                // the stack memory the dump holds
};

struct DumpException {
    std::uint32_t threadId = 0;
    std::uint32_t code = 0;
    std::uint64_t address = 0;
    std::uint64_t instruction = 0;  // from the context at the exception
    std::uint64_t stackPointer = 0;
};

struct Minidump {
    bool sixtyFourBit = true;
    std::uint32_t timeDateStamp = 0;  // when it was written, seconds since 1970
    std::vector<DumpModule> modules;
    std::vector<DumpThread> threads;
    std::optional<DumpException> exception;

    const DumpModule* moduleAt(std::uint64_t address) const;
    const DumpThread* thread(std::uint32_t id) const;
};

// The dump in `bytes` (which must outlive it: the stacks point into it); nothing, with why in
// `error`, when it is not one.
std::optional<Minidump> readMinidump(std::string_view bytes, std::string& error);

// The words on a thread's stack, from `from` upwards, that point into a module: the return
// addresses among them are the calls that led there (a scan, so a stale one may show too).
std::vector<std::uint64_t> codeAddressesOnStack(const Minidump& dump, const DumpThread& thread, std::uint64_t from,
                                                std::size_t most);

// The few fields of a PE file that tell whether it is the exe a dump names, and where its
// symbol file places its code.
struct PeImage {
    bool sixtyFourBit = true;
    std::uint32_t timeDateStamp = 0;
    std::uint64_t imageBase = 0;
    // Its code, as offsets from the image's start, with its bytes: a pointer elsewhere (a table,
    // a text) is no return address, nor is one that does not follow a call.
    struct Range {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
        std::string bytes;
    };
    std::vector<Range> code;
    bool isCode(std::uint64_t offset) const;
    // Whether the instruction that ends right before `offset` is a call (direct, or through a
    // register or memory), as before every return address.
    bool followsACall(std::uint64_t offset) const;
};
std::optional<PeImage> readPeImage(std::string_view bytes);

}  // namespace pontix::tools
