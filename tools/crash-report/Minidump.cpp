/*
 * Turns the raw bytes of a minidump, or of a PE image, into plain structures through one
 * bounds-checked reader. A read past the end gives zero and raises a flag that stays up, so
 * parsing runs on and the whole result is dropped at the end. For a dump, the stream locations are
 * gathered first, then the processor, the modules, the threads and the exception are read, in that
 * order. The stack scan picks the words that fall inside a module, and the PE side can then tell
 * which of them lie in code right after a call.
 */
#include "tools/crash-report/Minidump.h"

namespace pontix::tools {

namespace {

constexpr std::uint32_t kSignature = 0x504D444D;  // "MDMP"
constexpr std::uint32_t kThreadListStream = 3;
constexpr std::uint32_t kModuleListStream = 4;
constexpr std::uint32_t kExceptionStream = 6;
constexpr std::uint32_t kSystemInfoStream = 7;
constexpr std::uint16_t kArchitectureAmd64 = 9;
constexpr std::uint16_t kArchitectureIntel = 0;
// Sizes of the records, as the layout packs them.
constexpr std::size_t kDirectoryEntry = 12;
constexpr std::size_t kThreadRecord = 48;
constexpr std::size_t kModuleRecord = 108;
// Where the registers lie in a CONTEXT record.
constexpr std::size_t kAmd64Rsp = 0x98;
constexpr std::size_t kAmd64Rip = 0xF8;
constexpr std::size_t kIntelEip = 0xB8;
constexpr std::size_t kIntelEsp = 0xC4;

// Little-endian fields at offsets, each checked against the end: a cut or foreign file makes
// the reader fail, never read past it.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }
    // The width is compared with what is left, since at + width could wrap round: in 10 bytes, a
    // width of 4 at 8 fails, as 4 > 2.
    std::uint64_t number(std::uint64_t at, std::size_t width) {
        if (at > bytes_.size() || width > bytes_.size() - at) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        // The lowest byte comes first: 4D 44 4D 50 gives 0x504D444D. The cast to unsigned char
        // keeps a byte of 0x80 or more from spreading its sign over the higher ones.
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at + i])) << (8 * i);
        return value;
    }
    std::uint16_t u16(std::uint64_t at) { return static_cast<std::uint16_t>(number(at, 2)); }
    std::uint32_t u32(std::uint64_t at) { return static_cast<std::uint32_t>(number(at, 4)); }
    std::uint64_t u64(std::uint64_t at) { return number(at, 8); }
    // A view into the bytes given to the constructor, valid only as long as they are.
    std::string_view span(std::uint64_t at, std::uint64_t size) {
        if (at > bytes_.size() || size > bytes_.size() - at) {
            failed_ = true;
            return {};
        }
        return bytes_.substr(at, size);
    }
    // A MINIDUMP_STRING: its length in bytes, then UTF-16; kept as Latin-1 (what a path needs).
    std::string text(std::uint64_t at) {
        const std::uint32_t length = u32(at);
        const std::string_view units = span(at + 4, length);
        std::string out;
        // Takes two bytes at a time, dropping an odd last one: 43 00 3A 00 gives "C:".
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            const unsigned unit = static_cast<unsigned char>(units[i]) | (static_cast<unsigned char>(units[i + 1]) << 8);
            out += unit < 0x100 ? static_cast<char>(unit) : '?';
        }
        return out;
    }

private:
    std::string_view bytes_;
    bool failed_ = false;
};

// Where a part of the dump lies: its length, and its offset from the start of the file, not an
// address in memory.
struct Location {
    std::uint32_t size = 0;
    std::uint32_t rva = 0;
};

Location locationAt(Bytes& in, std::uint64_t at) { return {in.u32(at), in.u32(at + 4)}; }

// Both separators count, whatever system the report is read on, where a backslash may be a plain
// character. A path without either is returned whole.
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The instruction and stack pointers of a CONTEXT record.
void registersOf(Bytes& in, const Location& context, bool sixtyFourBit, std::uint64_t& instruction,
                 std::uint64_t& stackPointer) {
    // A missing or short context leaves both values as the caller had them, zero in a fresh
    // record, and does not fail the dump.
    if (context.size == 0) return;
    if (sixtyFourBit) {
        // The instruction pointer is the later of the two fields, so 0xF8 + 8 = 256 bytes are
        // enough for both.
        if (context.size < kAmd64Rip + 8) return;
        stackPointer = in.u64(context.rva + kAmd64Rsp);
        instruction = in.u64(context.rva + kAmd64Rip);
    } else {
        if (context.size < kIntelEsp + 4) return;
        instruction = in.u32(context.rva + kIntelEip);
        stackPointer = in.u32(context.rva + kIntelEsp);
    }
}

void readModules(Bytes& in, const Location& stream, Minidump& dump) {
    const std::uint32_t count = in.u32(stream.rva);
    // A damaged count may claim billions of records: the failed flag ends the loop at the first
    // read past the end.
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        const std::uint64_t at = stream.rva + 4 + std::uint64_t{i} * kModuleRecord;
        DumpModule module;
        module.base = in.u64(at);
        module.size = in.u32(at + 8);
        module.timeDateStamp = in.u32(at + 16);
        // The record holds just the offset of the path, whose text lies elsewhere in the file.
        module.path = in.text(in.u32(at + 20));
        module.name = fileNameOf(module.path);
        dump.modules.push_back(module);
    }
}

// Needs dump.sixtyFourBit already set, since the registers lie at different offsets in the two
// kinds of context.
void readThreads(Bytes& in, const Location& stream, Minidump& dump) {
    const std::uint32_t count = in.u32(stream.rva);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        const std::uint64_t at = stream.rva + 4 + std::uint64_t{i} * kThreadRecord;
        DumpThread thread;
        thread.id = in.u32(at);
        thread.stackStart = in.u64(at + 24);
        const Location stack = locationAt(in, at + 32);
        thread.stack = in.span(stack.rva, stack.size);
        registersOf(in, locationAt(in, at + 40), dump.sixtyFourBit, thread.instruction, thread.stackPointer);
        dump.threads.push_back(thread);
    }
}

// The registers go into the exception and not into the thread of that id, whose own context stays
// as the thread list gives it.
void readException(Bytes& in, const Location& stream, Minidump& dump) {
    DumpException exception;
    exception.threadId = in.u32(stream.rva);
    exception.code = in.u32(stream.rva + 8);
    exception.address = in.u64(stream.rva + 24);
    registersOf(in, locationAt(in, stream.rva + 160), dump.sixtyFourBit, exception.instruction, exception.stackPointer);
    dump.exception = exception;
}

}  // namespace

const DumpModule* Minidump::moduleAt(std::uint64_t address) const {
    // Subtracting the base avoids base + size, which could wrap. A base of 0x400000 with size
    // 0x1000 takes in 0x400FFF but not 0x401000. The pointer returned goes stale if the modules
    // change.
    for (const DumpModule& module : modules)
        if (address >= module.base && address - module.base < module.size) return &module;
    return nullptr;
}

const DumpThread* Minidump::thread(std::uint32_t id) const {
    for (const DumpThread& t : threads)
        if (t.id == id) return &t;
    return nullptr;
}

std::optional<Minidump> readMinidump(std::string_view bytes, std::string& error) {
    Bytes in(bytes);
    // An empty file reads as zero here, so it is refused with this message too.
    if (in.u32(0) != kSignature) {
        error = "not a minidump (no MDMP signature)";
        return std::nullopt;
    }
    Minidump dump;
    const std::uint32_t streams = in.u32(8);
    const std::uint32_t directory = in.u32(12);
    dump.timeDateStamp = in.u32(20);
    // The processor first: it says how the contexts are laid out.
    Location found[16] = {};
    for (std::uint32_t i = 0; i < streams && !in.failed(); ++i) {
        const std::uint64_t at = directory + std::uint64_t{i} * kDirectoryEntry;
        const std::uint32_t type = in.u32(at);
        // Other types are skipped, which also keeps the index inside the array. Of two streams of
        // one type, the later one counts.
        if (type < 16) found[type] = locationAt(in, at + 4);
    }
    // Without this stream the dump is taken as 64-bit, the default. A failed read gives 0, which
    // passes as Intel here, but the failed flag refuses the dump below.
    if (found[kSystemInfoStream].size >= 2) {
        const std::uint16_t architecture = in.u16(found[kSystemInfoStream].rva);
        if (architecture != kArchitectureAmd64 && architecture != kArchitectureIntel) {
            error = "a processor this reader does not know (" + std::to_string(architecture) + ")";
            return std::nullopt;
        }
        dump.sixtyFourBit = architecture == kArchitectureAmd64;
    }
    if (found[kModuleListStream].size > 0) readModules(in, found[kModuleListStream], dump);
    if (found[kThreadListStream].size > 0) readThreads(in, found[kThreadListStream], dump);
    if (found[kExceptionStream].size > 0) readException(in, found[kExceptionStream], dump);
    // The one check for all the reads above: a partly filled dump never reaches the caller.
    if (in.failed()) {
        error = "the minidump is cut short or damaged";
        return std::nullopt;
    }
    return dump;
}

std::vector<std::uint64_t> codeAddressesOnStack(const Minidump& dump, const DumpThread& thread, std::uint64_t from,
                                                std::size_t most) {
    std::vector<std::uint64_t> found;
    const std::size_t word = dump.sixtyFourBit ? 8 : 4;
    // A stack pointer below the saved memory, or left at zero for want of a context, starts the
    // scan at the first byte held.
    if (from < thread.stackStart) from = thread.stackStart;
    Bytes in(thread.stack);
    // Offsets count from stackStart: with a stack at 0x1000, scanning from 0x1010 begins at byte
    // 0x10. A start beyond the saved memory finds nothing, and a last partial word is left out.
    for (std::uint64_t at = from - thread.stackStart; at + word <= thread.stack.size() && found.size() < most;
         at += word) {
        const std::uint64_t value = in.number(at, word);
        if (dump.moduleAt(value) != nullptr) found.push_back(value);
    }
    return found;
}

bool PeImage::isCode(std::uint64_t offset) const {
    for (const Range& range : code)
        if (offset >= range.start && offset - range.start < range.size) return true;
    return false;
}

bool PeImage::followsACall(std::uint64_t offset) const {
    for (const Range& range : code) {
        // An offset equal to the end is let through, unlike in isCode: what matters here is the
        // bytes before it.
        if (offset < range.start || offset - range.start > range.size) continue;
        const std::uint64_t at = offset - range.start;
        // The byte that lies `back` places before the offset, or -1 when it falls before the range
        // or past the bytes the file holds for it; -1 matches no opcode.
        const auto byte = [&](std::uint64_t back) -> int {
            return back <= at && at - back < range.bytes.size() ? static_cast<unsigned char>(range.bytes[at - back]) : -1;
        };
        // Five bytes in all: a call at 0x1000 returns to 0x1005.
        if (byte(5) == 0xE8) return true;  // call rel32
        // call r/m: FF with /2 in its ModR/M byte, the operand 0 to 5 bytes long after it.
        for (const std::uint64_t back : {2, 3, 4, 6, 7}) {
            // FF D0 is a call through a register: 0xD0 >> 3 is 0x1A, whose low three bits are 2. A
            // length of 5 is not tried because no form of this call has it.
            const int modrm = byte(back - 1);
            if (byte(back) == 0xFF && modrm >= 0 && ((modrm >> 3) & 7) == 2) return true;
        }
        return false;
    }
    return false;
}

std::optional<PeImage> readPeImage(std::string_view bytes) {
    Bytes in(bytes);
    if (in.u16(0) != 0x5A4D) return std::nullopt;  // "MZ"
    const std::uint32_t pe = in.u32(0x3C);
    if (in.u32(pe) != 0x00004550) return std::nullopt;  // "PE\0\0"
    PeImage image;
    image.timeDateStamp = in.u32(pe + 8);
    const std::uint64_t optional = pe + 24;
    const std::uint16_t magic = in.u16(optional);
    if (magic == 0x20B) {
        image.imageBase = in.u64(optional + 24);
    } else if (magic == 0x10B) {
        image.sixtyFourBit = false;
        image.imageBase = in.u32(optional + 28);
    } else {
        return std::nullopt;
    }
    constexpr std::uint32_t kExecutable = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
    const std::uint16_t sections = in.u16(pe + 6);
    // The section table follows the optional header, whose size varies and so is taken from the
    // file.
    const std::uint64_t table = optional + in.u16(pe + 20);
    for (std::uint16_t i = 0; i < sections && !in.failed(); ++i) {
        const std::uint64_t at = table + std::uint64_t{i} * 40;
        if ((in.u32(at + 36) & kExecutable) == 0) continue;
        PeImage::Range range{in.u32(at + 12), in.u32(at + 8), {}};
        const std::uint32_t rawSize = in.u32(at + 16);
        const std::uint32_t rawAt = in.u32(at + 20);
        // substr cuts the size to what the file has. A section whose data starts past the end
        // keeps no bytes: isCode still counts it, but followsACall finds no call there.
        if (rawAt < bytes.size()) range.bytes = std::string(bytes.substr(rawAt, rawSize));
        image.code.push_back(std::move(range));
    }
    if (in.failed()) return std::nullopt;
    return image;
}

}  // namespace pontix::tools
