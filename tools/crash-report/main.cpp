// PontixRapporto: reads a report of "Rapporti\" (a minidump) on any machine: the exception and
// where it happened, the modules, and the code addresses found on the stack of the thread that
// crashed (of every thread, for the report of a hung program), each as module+offset and, for
// Pontix.exe, as the address the symbol file gives addr2line.
//
//   PontixRapporto REPORT.dmp [--exe Pontix-<version>-x64-symbols.exe] [--all-threads] [--most N]
//
// --exe names the exe with its symbols that scripts/package keeps beside the packages: its image
// base places the addresses, and its time stamp says whether it is the build the report was
// written by. It ends with the addr2line command line that names the functions and lines.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/crash-report/Minidump.h"

namespace {

using pontix::tools::DumpModule;
using pontix::tools::DumpThread;
using pontix::tools::Minidump;

// What the command line asks for; `most` bounds the candidates taken from each stack.
struct Options {
    std::string report;
    std::string exe;
    bool allThreads = false;
    std::size_t most = 64;
};

// An option that takes a value uses up the next argument too. Whatever matches no branch ends in a
// usage error: an unknown option, a second report name, or --exe as the last argument, with no
// value after it.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--exe" && hasValue) options.exe = argv[++i];
        else if (arg == "--all-threads") options.allThreads = true;
        else if (arg == "--most" && hasValue) options.most = static_cast<std::size_t>(std::atoi(argv[++i]));
        else if (options.report.empty() && !arg.empty() && arg[0] != '-') options.report = arg;
        else return std::nullopt;
    }
    // atoi gives 0 for text that is not a number, so "--most abc" is refused here.
    if (options.report.empty() || options.most == 0) return std::nullopt;
    return options;
}

// Binary mode matters on Windows, where text mode would alter line ends and shift every offset in
// the dump.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `digits` is the least number of digits, padded with zeros: 0x1F with 8 gives 0x0000001F, with 0
// just 0x1F. The longest result, 2 + 16 characters and the end mark, fits the buffer.
std::string hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// gmtime's result is shared between calls, so it is turned into text at once; each call returns
// its own string, and two can stand in one printf.
std::string utc(std::uint32_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    char text[32] = "?";
    if (const std::tm* tm = std::gmtime(&t)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", tm);
    return text;
}

// The program's exe: the dump lists the process's exe first.
const DumpModule* exeOf(const Minidump& dump) {
    if (dump.modules.empty()) return nullptr;
    const std::string& name = dump.modules.front().name;
    // The length test keeps the start of the comparison from going below zero. When the first
    // module has another ending, no address is placed for addr2line.
    const bool exe = name.size() > 4 && (name.compare(name.size() - 4, 4, ".exe") == 0 ||
                                         name.compare(name.size() - 4, 4, ".EXE") == 0);
    return exe ? &dump.modules.front() : nullptr;
}

// Prints the report in parts, which must be called in main's order: useSymbolFile sets the base
// and the code ranges that the others work with, and addr2line lists the addresses gathered while
// the exception and the stacks were printed. It keeps references to the dump and the options, so
// both must outlive it.
class Printer {
public:
    Printer(const Minidump& dump, const Options& options) : dump_(dump), options_(options) {
        digits_ = dump.sixtyFourBit ? 16 : 8;
        exe_ = exeOf(dump);
        preferredBase_ = dump.sixtyFourBit ? 0x140000000ULL : 0x400000ULL;
    }

    // The symbol file's image base places the exe's addresses; without one, the linker's default.
    bool useSymbolFile() {
        if (options_.exe.empty()) {
            std::printf("(no --exe: Pontix.exe's addresses are placed at the linker's default image base %s)\n",
                        hex(preferredBase_, 0).c_str());
            return true;
        }
        const std::optional<std::string> bytes = readFile(options_.exe);
        // A file that cannot be read and one that is not a PE image both leave this empty and stop
        // the run.
        const std::optional<pontix::tools::PeImage> image = bytes ? pontix::tools::readPeImage(*bytes) : std::nullopt;
        if (!image) {
            std::fprintf(stderr, "%s is not a Windows program\n", options_.exe.c_str());
            return false;
        }
        preferredBase_ = image->imageBase;
        symbols_ = image;
        // A different time stamp only warns: the base and the code ranges of that file are used
        // all the same.
        if (exe_ != nullptr && exe_->timeDateStamp != image->timeDateStamp) {
            std::printf("WARNING: %s is not the build that wrote this report (built %s, the report's %s was built %s):\n"
                        "         its addresses would name the wrong lines.\n",
                        options_.exe.c_str(), utc(image->timeDateStamp).c_str(), exe_->name.c_str(),
                        utc(exe_->timeDateStamp).c_str());
        } else if (exe_ != nullptr) {
            std::printf("Symbol file %s: the build of this report (built %s).\n", options_.exe.c_str(),
                        utc(image->timeDateStamp).c_str());
        }
        return true;
    }

    void header() {
        std::printf("Report %s: written %s, %s process.\n", options_.report.c_str(), utc(dump_.timeDateStamp).c_str(),
                    dump_.sixtyFourBit ? "64-bit" : "32-bit");
        // where() also notes the address, so an exception inside the exe comes first in the
        // addr2line list.
        if (dump_.exception) {
            std::printf("Exception %08lX at %s, thread %lu.\n", static_cast<unsigned long>(dump_.exception->code),
                        where(dump_.exception->address).c_str(), static_cast<unsigned long>(dump_.exception->threadId));
        } else {
            std::printf("No exception: a picture of a running program (the report of a hung one).\n");
        }
    }

    void modules() {
        std::printf("Modules:\n");
        for (const DumpModule& module : dump_.modules) {
            std::printf("  %s-%s  %s  (built %s)\n", hex(module.base, digits_).c_str(),
                        hex(module.base + module.size, digits_).c_str(), module.path.c_str(),
                        utc(module.timeDateStamp).c_str());
        }
    }

    // The crashing thread goes first, with the registers saved in the exception instead of those
    // in its own record.
    void stacks() {
        if (dump_.exception) {
            if (const DumpThread* thread = dump_.thread(dump_.exception->threadId)) {
                stack(*thread, dump_.exception->instruction, dump_.exception->stackPointer, "at the exception");
            } else {
                std::printf("The crashing thread's stack is not in the report.\n");
            }
        }
        for (const DumpThread& thread : dump_.threads) {
            const bool crashing = dump_.exception && thread.id == dump_.exception->threadId;
            // The crashing thread is not shown twice. The others appear only with --all-threads,
            // except in a dump without an exception, where no thread stands out and all are
            // printed.
            if (crashing || (dump_.exception && !options_.allThreads)) continue;
            stack(thread, thread.instruction, thread.stackPointer, "as the report found it");
        }
    }

    // Only prints the command, for the reader to run. Its prefix follows the dump's processor, as
    // each toolchain has its own name.
    void addr2line() {
        if (inExe_.empty()) return;
        std::printf("Pontix.exe's functions and lines:\n  %s-w64-mingw32-addr2line -f -C -i -e %s",
                    dump_.sixtyFourBit ? "x86_64" : "i686",
                    options_.exe.empty() ? "Pontix-<version>-x64-symbols.exe" : options_.exe.c_str());
        for (const std::uint64_t address : inExe_) std::printf(" %s", hex(address, 0).c_str());
        std::printf("\n");
    }

private:
    // Moves an address from where the exe was loaded to where its symbols place it: loaded at
    // 0x7FF612340000, 0x7FF612341234 is offset 0x1234, which gives 0x140001234 with a base of
    // 0x140000000. Call it only for an address inside the exe, since exe_ is used unchecked.
    std::uint64_t inSymbolFile(std::uint64_t address) const { return preferredBase_ + (address - exe_->base); }

    // Only the symbol file knows where the exe's code lies and what it is; in other modules every
    // pointer counts.
    bool code(std::uint64_t address) const {
        // Without a symbol file nothing is sifted out, so plain pointers into the exe's data are
        // listed among the return addresses.
        if (exe_ == nullptr || !symbols_ || dump_.moduleAt(address) != exe_) return true;
        return symbols_->isCode(address - exe_->base) && symbols_->followsACall(address - exe_->base);
    }

    // Describes an address and, when it lies in the exe, also records it for addr2line.
    std::string where(std::uint64_t address) {
        const DumpModule* module = dump_.moduleAt(address);
        if (module == nullptr) return hex(address, digits_) + " (outside every module)";
        std::string text = hex(address, digits_) + " (" + module->name + "+" + hex(address - module->base, 0) + ")";
        // module is not null by now, so a match means that exe_ is not null either.
        if (module == exe_) {
            note(inSymbolFile(address));
            text += ", in the symbol file " + hex(inSymbolFile(address), 0);
        }
        return text;
    }

    // Keeps each address once, in the order first met, so the names addr2line prints follow the
    // report from top to bottom.
    void note(std::uint64_t address) {
        for (const std::uint64_t known : inExe_)
            if (known == address) return;
        inExe_.push_back(address);
    }

    // The two pointers are passed apart from the thread because for the crashing one they come
    // from the exception.
    void stack(const DumpThread& thread, std::uint64_t instruction, std::uint64_t from, const char* when) {
        std::printf("Thread %lu, %s: instruction %s; code addresses on its stack from %s:\n",
                    static_cast<unsigned long>(thread.id), when, where(instruction).c_str(), hex(from, digits_).c_str());
        int shown = 0;
        // The limit applies before code() sifts the candidates: with 64 found and 50 refused, 14
        // lines are printed.
        for (const std::uint64_t address : pontix::tools::codeAddressesOnStack(dump_, thread, from, options_.most)) {
            if (!code(address)) continue;
            std::printf("  %s\n", where(address).c_str());
            ++shown;
        }
        if (shown == 0) std::printf("  (none)\n");
    }

    const Minidump& dump_;
    const Options& options_;
    // Hex digits of a full address: 16 for a 64-bit process, 8 for a 32-bit one.
    int digits_ = 16;
    // Points into dump_.modules, so comparing it with what moduleAt returns tells whether an
    // address is in the exe.
    const DumpModule* exe_ = nullptr;
    std::uint64_t preferredBase_ = 0;
    // Empty without --exe.
    std::optional<pontix::tools::PeImage> symbols_;
    // Addresses already moved to the symbol file's base, ready for the command line.
    std::vector<std::uint64_t> inExe_;
};

}  // namespace

// Exits with 2 for wrong arguments, an unreadable report or an unusable --exe, 1 when the report
// is not a readable minidump, and 0 once it is printed.
int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fputs("usage: PontixRapporto REPORT.dmp [--exe SYMBOLS_EXE] [--all-threads] [--most N]\n", stderr);
        return 2;
    }
    const std::optional<std::string> bytes = readFile(options->report);
    if (!bytes) {
        std::fprintf(stderr, "cannot read %s\n", options->report.c_str());
        return 2;
    }
    std::string error;
    // The stacks in the dump are views into `bytes`, which therefore has to stay alive and
    // unchanged until the printing ends.
    const std::optional<Minidump> dump = pontix::tools::readMinidump(*bytes, error);
    if (!dump) {
        std::fprintf(stderr, "%s: %s\n", options->report.c_str(), error.c_str());
        return 1;
    }
    Printer printer(*dump, *options);
    if (!printer.useSymbolFile()) return 2;
    printer.header();
    printer.modules();
    printer.stacks();
    printer.addr2line();
    return 0;
}
