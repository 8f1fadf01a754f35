// The report reader on dumps laid out as the documented format lays them out, built here byte by
// byte: the exception, the modules, the stacks, in both processor layouts; and files cut short.
#include "tools/crash-report/Minidump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pontix::tools {
namespace {

// A dump being built: streams appended after the header and the directory, each at its offset.
class DumpBuilder {
public:
    explicit DumpBuilder(bool sixtyFourBit) : sixtyFourBit_(sixtyFourBit) {}

    void module(std::uint64_t base, std::uint32_t size, std::uint32_t stamp, const std::string& path) {
        modules_.push_back({base, size, stamp, path});
    }
    void thread(std::uint32_t id, std::uint64_t stackStart, std::vector<std::uint64_t> words, std::uint64_t ip,
                std::uint64_t sp) {
        threads_.push_back({id, stackStart, std::move(words), ip, sp});
    }
    void exception(std::uint32_t thread, std::uint32_t code, std::uint64_t address, std::uint64_t ip,
                   std::uint64_t sp) {
        exception_ = {thread, code, address, ip, sp};
        hasException_ = true;
    }

    std::string bytes() {
        out_.assign(32 + 12 * 4, '\0');
        std::vector<std::uint32_t> types, sizes, rvas;
        const auto stream = [&](std::uint32_t type, const std::string& data) {
            types.push_back(type);
            sizes.push_back(static_cast<std::uint32_t>(data.size()));
            rvas.push_back(static_cast<std::uint32_t>(out_.size()));
            out_ += data;
        };
        std::string system(56, '\0');
        put(system, 0, sixtyFourBit_ ? 9 : 0, 2);
        stream(7, system);
        stream(4, moduleList());
        stream(3, threadList());
        if (hasException_) stream(6, exceptionStream());
        put(out_, 0, 0x504D444D, 4);
        put(out_, 4, 0xA793, 4);
        put(out_, 8, types.size(), 4);
        put(out_, 12, 32, 4);
        put(out_, 20, 1800000000, 4);
        for (std::size_t i = 0; i < types.size(); ++i) {
            put(out_, 32 + 12 * i, types[i], 4);
            put(out_, 36 + 12 * i, sizes[i], 4);
            put(out_, 40 + 12 * i, rvas[i], 4);
        }
        return out_;
    }

private:
    struct Module {
        std::uint64_t base;
        std::uint32_t size, stamp;
        std::string path;
    };
    struct Thread {
        std::uint32_t id;
        std::uint64_t stackStart;
        std::vector<std::uint64_t> words;
        std::uint64_t ip, sp;
    };
    struct Exception {
        std::uint32_t thread, code;
        std::uint64_t address, ip, sp;
    };

    static void put(std::string& into, std::size_t at, std::uint64_t value, std::size_t width) {
        if (into.size() < at + width) into.resize(at + width, '\0');
        for (std::size_t i = 0; i < width; ++i) into[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    // Appended at the end of the file; its offset.
    std::uint32_t blob(const std::string& data) {
        const auto at = static_cast<std::uint32_t>(out_.size());
        out_ += data;
        return at;
    }
    std::uint32_t text(const std::string& value) {
        std::string data(4 + 2 * value.size() + 2, '\0');
        put(data, 0, 2 * value.size(), 4);
        for (std::size_t i = 0; i < value.size(); ++i) put(data, 4 + 2 * i, static_cast<unsigned char>(value[i]), 2);
        return blob(data);
    }
    std::uint32_t context(std::uint64_t ip, std::uint64_t sp) {
        std::string data(sixtyFourBit_ ? 0x4D0 : 0x2CC, '\0');
        if (sixtyFourBit_) {
            put(data, 0x98, sp, 8);
            put(data, 0xF8, ip, 8);
        } else {
            put(data, 0xB8, ip, 4);
            put(data, 0xC4, sp, 4);
        }
        return blob(data);
    }
    // Strings and contexts go after the stream's records, which refer to them by offset: the
    // records are filled once those offsets are known, then the stream is taken whole.
    std::string moduleList() {
        std::vector<std::uint32_t> names;
        for (const Module& m : modules_) names.push_back(text(m.path));
        std::string data(4 + 108 * modules_.size(), '\0');
        put(data, 0, modules_.size(), 4);
        for (std::size_t i = 0; i < modules_.size(); ++i) {
            const std::size_t at = 4 + 108 * i;
            put(data, at, modules_[i].base, 8);
            put(data, at + 8, modules_[i].size, 4);
            put(data, at + 16, modules_[i].stamp, 4);
            put(data, at + 20, names[i], 4);
        }
        return data;
    }
    std::string threadList() {
        const std::size_t word = sixtyFourBit_ ? 8 : 4;
        std::string data(4 + 48 * threads_.size(), '\0');
        put(data, 0, threads_.size(), 4);
        for (std::size_t i = 0; i < threads_.size(); ++i) {
            const Thread& t = threads_[i];
            std::string stack;
            for (std::size_t w = 0; w < t.words.size(); ++w) put(stack, w * word, t.words[w], word);
            const std::size_t at = 4 + 48 * i;
            put(data, at, t.id, 4);
            put(data, at + 24, t.stackStart, 8);
            put(data, at + 32, stack.size(), 4);
            put(data, at + 36, blob(stack), 4);
            put(data, at + 40, sixtyFourBit_ ? 0x4D0 : 0x2CC, 4);
            put(data, at + 44, context(t.ip, t.sp), 4);
        }
        return data;
    }
    std::string exceptionStream() {
        std::string data(168, '\0');
        put(data, 0, exception_.thread, 4);
        put(data, 8, exception_.code, 4);
        put(data, 24, exception_.address, 8);
        put(data, 160, sixtyFourBit_ ? 0x4D0 : 0x2CC, 4);
        put(data, 164, context(exception_.ip, exception_.sp), 4);
        return data;
    }

    bool sixtyFourBit_;
    std::vector<Module> modules_;
    std::vector<Thread> threads_;
    Exception exception_{};
    bool hasException_ = false;
    std::string out_;
};

constexpr std::uint64_t kExe = 0x140000000;

// A crash in Pontix.exe: on the crashing thread's stack, above its stack pointer, two return
// addresses into the exe and one into kernel32, among words that point nowhere.
std::string crashIn(bool sixtyFourBit) {
    DumpBuilder dump(sixtyFourBit);
    const std::uint64_t exe = sixtyFourBit ? kExe : 0x400000;
    dump.module(exe, 0x200000, 1799000000, "C:\\Pontix\\Pontix.exe");
    dump.module(0x7B600000, 0x190000, 1676758571, "C:\\windows\\system32\\kernel32.dll");
    dump.thread(7, 0x21F000, {exe + 0x10, 0x5, exe + 0x1A2B3, 0x21F100, 0x7B627E49, exe + 0x3000, 0xFFFF}, 0x7B610000,
                0x21F000);
    dump.thread(9, 0x31F000, {0x7B612345}, 0x7B612345, 0x31F000);
    const std::size_t word = sixtyFourBit ? 8 : 4;
    dump.exception(7, 0xC0000005, exe + 0x1A000, exe + 0x1A000, 0x21F000 + word);
    return dump.bytes();
}

TEST(Minidump, ReadsTheExceptionTheModulesAndTheCrashingThreadsStack) {
    for (const bool sixtyFourBit : {true, false}) {
        SCOPED_TRACE(sixtyFourBit ? "64-bit" : "32-bit");
        const std::string bytes = crashIn(sixtyFourBit);
        std::string error;
        const auto dump = readMinidump(bytes, error);
        ASSERT_TRUE(dump.has_value()) << error;
        const std::uint64_t exe = sixtyFourBit ? kExe : 0x400000;
        EXPECT_EQ(dump->sixtyFourBit, sixtyFourBit);
        ASSERT_EQ(dump->modules.size(), 2u);
        EXPECT_EQ(dump->modules[0].name, "Pontix.exe");
        EXPECT_EQ(dump->modules[0].timeDateStamp, 1799000000u);
        EXPECT_EQ(dump->modules[1].path, "C:\\windows\\system32\\kernel32.dll");
        ASSERT_TRUE(dump->exception.has_value());
        EXPECT_EQ(dump->exception->code, 0xC0000005u);
        EXPECT_EQ(dump->exception->threadId, 7u);
        EXPECT_EQ(dump->exception->address, exe + 0x1A000);
        EXPECT_EQ(dump->moduleAt(dump->exception->address), &dump->modules[0]);
        EXPECT_EQ(dump->moduleAt(0x5), nullptr);
        const DumpThread* crashing = dump->thread(7);
        ASSERT_NE(crashing, nullptr);
        // From the stack pointer at the exception: the word below it is not looked at.
        const auto found = codeAddressesOnStack(*dump, *crashing, dump->exception->stackPointer, 10);
        EXPECT_EQ(found, (std::vector<std::uint64_t>{exe + 0x1A2B3, 0x7B627E49, exe + 0x3000}));
        EXPECT_EQ(codeAddressesOnStack(*dump, *crashing, dump->exception->stackPointer, 1).size(), 1u);
        ASSERT_NE(dump->thread(9), nullptr);
        EXPECT_EQ(dump->thread(9)->instruction, 0x7B612345u);
    }
}

TEST(Minidump, APictureOfARunningProgramHasNoException) {
    DumpBuilder builder(true);
    builder.module(kExe, 0x200000, 1, "Pontix.exe");
    builder.thread(3, 0x1000, {kExe + 0x40}, kExe + 0x20, 0x1000);
    std::string error;
    const std::string bytes = builder.bytes();  // the stacks are read where they lie
    const auto dump = readMinidump(bytes, error);
    ASSERT_TRUE(dump.has_value()) << error;
    EXPECT_FALSE(dump->exception.has_value());
    EXPECT_EQ(codeAddressesOnStack(*dump, dump->threads.at(0), dump->threads.at(0).stackPointer, 10),
              (std::vector<std::uint64_t>{kExe + 0x40}));
}

// Cut at every length, or not a dump at all: told, never read past the end.
TEST(Minidump, AFileCutShortOrForeignIsRefused) {
    const std::string whole = crashIn(true);
    for (std::size_t length = 0; length < whole.size(); length += 7) {
        std::string error;
        const std::string cut = whole.substr(0, length);
        if (!readMinidump(cut, error)) {
            EXPECT_FALSE(error.empty()) << length;
        }
    }
    std::string error;
    EXPECT_FALSE(readMinidump(std::string("MZ\x90\0", 4), error).has_value());
    EXPECT_EQ(error, "not a minidump (no MDMP signature)");
}

// The few fields of a PE file the reader needs: time stamp, image base, code sections and a few
// of their bytes.
std::string peFile(bool sixtyFourBit) {
    std::string bytes(0x400, '\0');
    const auto put = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(0, 0x5A4D, 2);
    put(0x3C, 0x80, 4);
    put(0x80, 0x4550, 4);
    put(0x86, 2, 2);  // sections
    put(0x88, 1799004015, 4);
    const std::size_t optionalSize = sixtyFourBit ? 0xF0 : 0xE0;
    put(0x94, optionalSize, 2);
    put(0x98, sixtyFourBit ? 0x20B : 0x10B, 2);
    if (sixtyFourBit) put(0x98 + 24, kExe, 8);
    else put(0x98 + 28, 0x400000, 4);
    const std::size_t table = 0x98 + optionalSize;
    put(table + 8, 0xDB000, 4);            // .text: size
    put(table + 12, 0x1000, 4);            // .text: address
    put(table + 16, 0x100, 4);             // .text: its first bytes in the file, here
    put(table + 20, 0x200, 4);
    put(table + 36, 0x60000020, 4);        // code, executable, readable
    // call rel32, call rax, call [rip+disp32], then a move.
    const unsigned char code[] = {0xE8, 1, 2, 3, 4, 0xFF, 0xD0, 0xFF, 0x15, 1, 2, 3, 4, 0x48, 0x89, 0xC3};
    for (std::size_t i = 0; i < sizeof code; ++i) bytes[0x200 + 0x10 + i] = static_cast<char>(code[i]);
    put(table + 40 + 8, 0x2000, 4);        // .rdata
    put(table + 40 + 12, 0xDC000, 4);
    put(table + 40 + 36, 0x40000040, 4);   // data, readable
    return bytes;
}

TEST(PeImage, ReadsTheTimeStampTheImageBaseAndWhereTheCodeIs) {
    for (const bool sixtyFourBit : {true, false}) {
        const auto image = readPeImage(peFile(sixtyFourBit));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->sixtyFourBit, sixtyFourBit);
        EXPECT_EQ(image->timeDateStamp, 1799004015u);
        EXPECT_EQ(image->imageBase, sixtyFourBit ? kExe : 0x400000u);
        EXPECT_TRUE(image->isCode(0x1000));
        EXPECT_TRUE(image->isCode(0xDBFFF));
        EXPECT_FALSE(image->isCode(0xDC000));
        EXPECT_FALSE(image->isCode(0x500));
    }
    // A return address follows its call.
    const auto image = readPeImage(peFile(true));
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->followsACall(0x1015));   // after call rel32
    EXPECT_TRUE(image->followsACall(0x1017));   // after call rax
    EXPECT_TRUE(image->followsACall(0x101D));   // after call [rip+disp32]
    EXPECT_FALSE(image->followsACall(0x1020));  // after a move
    EXPECT_FALSE(image->followsACall(0x1010));  // a call's own start
    EXPECT_FALSE(image->followsACall(0xDC100));
    EXPECT_FALSE(readPeImage("MDMP").has_value());
    EXPECT_FALSE(readPeImage(peFile(true).substr(0, 0x90)).has_value());
}

}  // namespace
}  // namespace pontix::tools
