// The checks every device uses, on what the file system answers that a test folder cannot show:
// a folder without the right to write, a disk nearly full, a file whose age is not known.
#include "core/Verifica.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/Percorsi.h"
#include "support/FailureHook.h"
#include "support/ForwardingFiles.h"
#include "support/TestFolder.h"
#include "support/CoreServices.h"

namespace pontix::core {
namespace {

// Passes file system calls on to the wrapped files, except for three questions whose answers a
// test sets through the public fields. The path asked about is ignored, so a check can name a
// folder that does not exist on the machine.
class AnsweringFiles final : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    platform::FolderAccess folderAccess(const std::string&) override { return access; }
    std::optional<std::uint64_t> freeBytes(const std::string&) override { return free; }
    std::optional<std::int64_t> secondsSinceWritten(const std::string&) override { return age; }

    // Until a test says otherwise a folder is writable, while the free space and a file's age are
    // empty, which stands for not known.
    platform::FolderAccess access = platform::FolderAccess::Writable;
    std::optional<std::uint64_t> free;
    std::optional<std::int64_t> age;
};

struct Banco : testing::FailureHook, testing::CoreServices {
    // The members are built in the order they are declared: the folder, then the files that wrap
    // it, then the context whose services use those files. Keep that order, as each is built from
    // the one before.
    Banco() : files(folder.files()), ctx(services(files), SystemPaths{folder.path(), folder.path()}) {
        ctx.cfg.IniPath = folder / "_Pontix.ini";
    }
    // The null argument gives no way to try a port; the port test below relies on it.
    Verifica verifica() { return Verifica(ctx, nullptr); }

    testing::TestFolder folder;
    AnsweringFiles files;
    Context ctx;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no check
// present, at() throws instead of reading past the end. The result is a reference, so keep the
// Verifica alive while using it.
const Controllo& unico(const Verifica& verifica) {
    EXPECT_EQ(verifica.totale(), 1);
    return verifica.gruppi().at(0).controlli.at(0);
}

TEST(Verifica, AFolderWithoutTheRightToWriteSaysWhoNeedsIt) {
    Banco banco;
    banco.files.access = platform::FolderAccess::ReadOnly;
    Verifica verifica = banco.verifica();
    verifica.cartella("Cartella dei lavori di Gestaro", "C:\\Cassa\\Gestaro");
    const Controllo& c = unico(verifica);
    EXPECT_FALSE(c.riuscito);
    EXPECT_EQ(c.voce, "Cartella dei lavori di Gestaro: C:\\Cassa\\Gestaro non scrivibile");
    EXPECT_NE(c.rimedio.find("permesso di modifica sulla cartella C:\\Cassa\\Gestaro"), std::string::npos);
}

TEST(Verifica, FreeSpaceBelowTheLeastFailsAndAnUnknownOneIsNotChecked) {
    struct Caso {
        std::optional<std::uint64_t> libero;
        int controlli;
        bool riuscito;
        const char* voce;
    };
    // 12 MB is under the least and fails. Exactly the least passes, so the limit is inclusive. 3
    // GB and 512 MB is 3.5 GB, shown with a decimal comma. An unknown size adds no check at all.
    const Caso casi[] = {
        {std::uint64_t{12} * 1024 * 1024, 1, false, "Disco: 12 MB liberi (ne servono almeno 50 MB)"},
        {kSpazioMinimoByte, 1, true, "Disco: 50 MB liberi"},
        {std::uint64_t{3} * 1024 * 1024 * 1024 + std::uint64_t{512} * 1024 * 1024, 1, true, "Disco: 3,5 GB liberi"},
        {std::nullopt, 0, true, ""},
    };
    for (const Caso& caso : casi) {
        Banco banco;
        banco.files.free = caso.libero;
        Verifica verifica = banco.verifica();
        verifica.spazioLibero("Disco", banco.folder.path());
        ASSERT_EQ(verifica.totale(), caso.controlli);
        // With no check added there is nothing to index below.
        if (caso.controlli == 0) continue;
        EXPECT_EQ(verifica.gruppi()[0].controlli[0].voce, caso.voce);
        EXPECT_EQ(verifica.gruppi()[0].controlli[0].riuscito, caso.riuscito);
    }
}

// A flag at 0 is Gestaro at work when it was written a moment ago, and Gestaro holding the
// device when it has stayed so; when its age cannot be told, it is taken as held.
TEST(Verifica, AFlagHeldAtZeroFailsOnlyOnceItHasStayedSoForAMinute) {
    struct Caso {
        std::optional<std::int64_t> eta;
        bool riuscito;
    };
    // One second under the limit still passes and the limit itself fails. An unknown age fails
    // too, unlike an unknown free space, which is skipped.
    for (const Caso caso : {Caso{0, true}, Caso{kFlagTenutoSecondi - 1, true}, Caso{kFlagTenutoSecondi, false},
                            Caso{std::nullopt, false}}) {
        Banco banco;
        // The flag is 0 in each case, so only the age can change the result.
        banco.folder.write("_Pontix.ini", "[VARIE]\r\nMF_Vuoto=0\r\n");
        banco.files.age = caso.eta;
        Verifica verifica = banco.verifica();
        verifica.flagDiGestaro("MF_Vuoto", "il misuratore fiscale");
        EXPECT_EQ(unico(verifica).riuscito, caso.riuscito) << (caso.eta ? *caso.eta : -1);
    }
}

TEST(Verifica, APortIsTriedOnlyThroughTheWayGivenAndNotAtAllWithoutOne) {
    Banco banco;
    Verifica verifica = banco.verifica();
    verifica.porta("COM", Valore::testo("5"), "9600,N,8,1");
    // Without a way to try it the port counts as a failed check, not as one left out.
    EXPECT_FALSE(unico(verifica).riuscito);
    EXPECT_NE(unico(verifica).voce.find("COM5 non provata"), std::string::npos);
}

TEST(Verifica, TheFolderOfAFile) {
    EXPECT_EQ(cartellaDi("C:\\Driver\\MF.txt"), "C:\\Driver");
    // The root keeps its backslash, since "C:" alone means the current folder of that drive. A
    // bare file name, below, gives an empty folder.
    EXPECT_EQ(cartellaDi("C:\\MF.txt"), "C:\\");
    EXPECT_EQ(cartellaDi("\\\\server\\cassa\\MF.txt"), "\\\\server\\cassa");
    EXPECT_EQ(cartellaDi("MF.txt"), "");
    EXPECT_EQ(testoDimensione(0), "0 MB");
    EXPECT_EQ(testoDimensione(std::uint64_t{1024} * 1024 * 1024), "1,0 GB");
}

}  // namespace
}  // namespace pontix::core
