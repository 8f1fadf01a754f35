// The key table that docs/keys.md is printed from, held to what the program really writes: the
// save writes exactly the window's keys, each takeover routine exactly its own keys and copies
// the Gestaro keys named as copied, and a whole start-up and a save write no key the table
// does not know.
#include "program/Dispositivi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "core/PresaDaGestaro.h"
#include "core/Impostazioni.h"
#include "courtesy/CourtesySettings.h"
#include "display/ImpostazioniDisplay.h"
#include "fiscal/ImpostazioniMisuratore.h"
#include "platform/AsciiCase.h"
#include "support/World.h"

namespace pontix::core {
namespace {

// Key names as the file holds them, without regard to case.
using Keys = std::set<std::string>;

Keys tableKeys(const std::function<bool(const ChiaveIni&)>& which) {
    Keys keys;
    for (const ChiaveIni& chiave : program::chiaviIni())
        if (which(chiave)) keys.insert(platform::upperCase(chiave.nome));
    return keys;
}

class ChiaviIniTest : public ::testing::Test {
protected:
    testing::World world;
    // Not "Gestaro": that is a working folder of the program, emptied at start-up.
    std::string gestaro = world.folder / "Tarvenix";

    void SetUp() override { ASSERT_TRUE(world.folder.files().createFolder(gestaro)); }

    Keys keysInFile() {
        Keys keys;
        const std::string bytes = world.folder.read("_Pontix.ini");
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos) keys.insert(platform::upperCase(line.substr(0, equals)));
            start = end + 2;
        }
        return keys;
    }
    std::string key(const std::string& name) { return world.store().LeggiIni("VARIE", name, "<none>", world.ini()); }

    // The keys one takeover routine writes into a file that holds only Gestaro's folder.
    Keys writtenBy(const std::string& gestaroLines, const std::function<void()>& routine) {
        world.folder.write("Tarvenix\\_Local.ini", "[Varie]\r\n" + gestaroLines);
        world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Directory=" + gestaro + "\r\n");
        PresaDaGestaro(world.context).Dir_StartUP_Gestaro();
        world.folder.write("_Pontix.ini", "[VARIE]\r\n");
        world.cfg().Gestaro_Setting = true;
        routine();
        return keysInFile();
    }
};

TEST_F(ChiaviIniTest, TheSaveWritesExactlyTheWindowsKeys) {
    world.folder.write("_Pontix.ini", "");
    world.app.impostazioni().SalvaConfigurazione();
    EXPECT_EQ(keysInFile(), tableKeys([](const ChiaveIni& c) { return (c.scrittori & Finestra) != 0; }));
}

// Gestaro's files that take every takeover branch: each device code the program knows, none,
// and one it does not; every Gestaro key the table names holds a text of its own.
std::string gestaroFile(const std::string& codes) {
    std::string lines = codes;
    for (const ChiaveIni& chiave : program::chiaviIni())
        if (chiave.copiata) lines += std::string(chiave.chiaveGestaro) + "=G-" + chiave.chiaveGestaro + "\r\n";
    return lines;
}

TEST_F(ChiaviIniTest, EachTakeoverRoutineWritesTheKeysTheTableGivesIt) {
    struct Routine {
        const char* name;
        std::function<void(Context&)> run;
    };
    const Routine routines[] = {
        {"Dir_StartUP_Gestaro", [](Context& c) { PresaDaGestaro(c).Dir_StartUP_Gestaro(); }},
        {"FTP_StartUP_Gestaro", [](Context& c) { PresaDaGestaro(c).FTP_StartUP_Gestaro(); }},
        {"WEB_StartUP_Gestaro", [](Context& c) { PresaDaGestaro(c).WEB_StartUP_Gestaro(); }},
        {"DLY_StartUP_Gestaro", [](Context& c) { display::DLY_StartUP_Gestaro(c); }},
        {"MF_StartUP_Gestaro", [](Context& c) { fiscal::MF_StartUP_Gestaro(c); }},
        {"Cort_StartUP_Gestaro", [](Context& c) { courtesy::Cort_StartUP_Gestaro(c); }},
    };
    const std::string files[] = {
        gestaroFile("Banco_DisplayNoNd=2\r\nMisPre=91\r\nBANCO_DS_STAMPANTE=108\r\n"),
        gestaroFile("Banco_DisplayNoNd=1\r\nMisPre=24\r\nBANCO_DS_STAMPANTE=66\r\n"),
        gestaroFile("Banco_DisplayNoNd=7\r\nMisPre=5\r\nBANCO_DS_STAMPANTE=5\r\n"),
        "",
    };
    for (const Routine& routine : routines) {
        SCOPED_TRACE(routine.name);
        Keys written;
        for (const std::string& file : files) {
            const Keys keys = writtenBy(file, [&] { routine.run(world.context); });
            written.insert(keys.begin(), keys.end());
        }
        const std::string name = routine.name;
        EXPECT_EQ(written, tableKeys([&](const ChiaveIni& c) { return c.routine == name; }));
    }
}

TEST_F(ChiaviIniTest, TheKeysMarkedCopiedHoldGestarosText) {
    const std::string file = gestaroFile("Banco_DisplayNoNd=2\r\nMisPre=91\r\nBANCO_DS_STAMPANTE=108\r\n");
    world.folder.write("Tarvenix\\_Local.ini", "[Varie]\r\n" + file);
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Directory=" + gestaro + "\r\n");
    world.app.Form_Load();
    for (const ChiaveIni& chiave : program::chiaviIni()) {
        if (!chiave.copiata) continue;
        EXPECT_EQ(key(chiave.nome), std::string("G-") + chiave.chiaveGestaro) << chiave.nome;
    }
}

TEST_F(ChiaviIniTest, AStartAndASaveWriteOnlyKeysOfTheTable) {
    world.folder.write("Tarvenix\\_Local.ini",
                       "[Varie]\r\n" + gestaroFile("Banco_DisplayNoNd=2\r\nMisPre=24\r\nBANCO_DS_STAMPANTE=66\r\n"));
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Directory=" + gestaro + "\r\n");
    world.app.Form_Load();
    const Keys handShake = tableKeys([](const ChiaveIni& c) { return (c.scrittori & HandShake) != 0; });
    for (const std::string& flag : handShake) EXPECT_TRUE(keysInFile().count(flag)) << flag;
    world.app.impostazioni().SalvaConfigurazione();
    const Keys all = tableKeys([](const ChiaveIni&) { return true; });
    for (const std::string& written : keysInFile()) EXPECT_TRUE(all.count(written)) << written;
}

TEST(ChiaviIni, EveryKeyIsListedOnce) {
    Keys seen;
    for (const ChiaveIni& chiave : program::chiaviIni()) EXPECT_TRUE(seen.insert(platform::upperCase(chiave.nome)).second) << chiave.nome;
}

}  // namespace
}  // namespace pontix::core

namespace pontix::program {
namespace {

// docs/keys.md and the sample INI are printed from this table (a test compares them): every
// device of the program's list has its keys there, and nothing else is.
TEST(ChiaviIni, TheTableIsTheCommonKeysAndEveryListedDevicesKeys) {
    std::multiset<std::string> expected;
    for (const core::ChiaveIni& chiave : core::chiaviComuni()) expected.insert(chiave.nome);
    for (const core::DescrizioneDispositivo* d : dispositivi()) {
        ASSERT_FALSE(d->chiavi().empty()) << d->nome;
        for (const core::ChiaveIni& chiave : d->chiavi()) expected.insert(chiave.nome);
    }
    std::multiset<std::string> listed;
    for (const core::ChiaveIni& chiave : chiaviIni()) listed.insert(chiave.nome);
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace pontix::program
