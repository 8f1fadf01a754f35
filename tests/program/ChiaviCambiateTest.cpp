// What the log says a save changed: the keys of the table whose values differ, with their values
// before and after, a secret one only by its name; and what the window says of the save.
#include "program/ChiaviCambiate.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ChiaviRiservate.h"
#include "display/ModuloDisplay.h"
#include "program/Dispositivi.h"
#include "support/ForwardingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

// Both sides get the section header here, so a case lists key lines alone. The result is the text
// the log would carry, since the comparison and its wording are chained in one call over the table
// that chiaviIni() returns.
std::string changes(const std::string& before, const std::string& after) {
    return testoChiaviCambiate(chiaviCambiate("[VARIE]\r\n" + before, "[VARIE]\r\n" + after, chiaviIni()));
}

// The cases fix the rules of the comparison. Keys come out in the table's order, not the file's:
// MF_File stands before Display_COM in the file and after it in the text. A key that is missing
// reads (assente), while one present without a value reads "". Key names match whatever their
// letter case, values do not, so asem to ASEM is a change.
TEST(ChiaviCambiate, NamesEachKeyThatChangedWithWhatItHeldAndHolds) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        // Compared whole, so the quotes, the arrow and the comma between two keys are part of what
        // is fixed.
        const char* told;
    } const cases[] = {
        {"nothing", "Display_COM=3\r\n", "Display_COM=3\r\n", "nessuna chiave cambiata"},
        {"a value", "Display_COM=3\r\nMF_COM=1\r\n", "Display_COM=5\r\nMF_COM=1\r\n", "Display_COM \"3\" -> \"5\""},
        {"two, in the table's order", "MF_File=a\r\nDisplay_COM=3\r\n", "MF_File=b\r\nDisplay_COM=4\r\n",
         "Display_COM \"3\" -> \"4\", MF_File \"a\" -> \"b\""},
        {"a key written for the first time", "", "MF_Ritardo=\r\n", "MF_Ritardo (assente) -> \"\""},
        {"a key gone", "RF_File=C:\\R.txt\r\n", "", "RF_File \"C:\\R.txt\" -> (assente)"},
        {"a key read and written in two spellings, once", "Cort_Active=0\r\n", "CORT_Active=-1\r\n",
         "CORT_Active \"0\" -> \"-1\""},
        {"letter case of a value counts", "Display_Type=asem\r\n", "Display_Type=ASEM\r\n",
         "Display_Type \"asem\" -> \"ASEM\""},
        {"a key of no table", "Nota=1\r\n", "Nota=2\r\n", "nessuna chiave cambiata"},
        {"a protected password: named, never shown", "FTP_Pw=PROTECTED(vecchia)\r\nWEB_Pw=PROTECTED(x)\r\n",
         "FTP_Pw=PROTECTED(nuova)\r\nWEB_Pw=PROTECTED(x)\r\n", "FTP_Pw (riservata)"},
    };
    for (const Case& c : cases) EXPECT_EQ(changes(c.before, c.after), c.told) << c.what;
}

TEST(ChiaviCambiate, OnlyPasswordsAreSecret) {
    // The marks of a secret count in either letter case and also inside a longer name, as in
    // Si_Psw_ptp.
    for (const char* name : {"FTP_Pw", "WEB_Pw", "web_pw", "DB_Password", "Si_Psw_ptp", "Chiave_Segreta", "Utente_Pwd"})
        EXPECT_TRUE(core::chiaveRiservata(name)) << name;
    // Every other key of the program shows its values.
    for (const core::ChiaveIni& chiave : chiaviIni()) {
        const std::string name = chiave.nome;
        // A new secret key in the program's table has to be excepted here too, in the table's own
        // spelling, or this loop fails on it.
        if (name != "FTP_Pw" && name != "WEB_Pw") {
            EXPECT_FALSE(core::chiaveRiservata(name)) << name;
        }
    }
}

// Through the program: the window's note, and the log's line naming what the save changed.
TEST(Salvataggio, TellsThatItSavedAndLogsTheKeysItChanged) {
    testing::World w;
    // MF_COM is left out on purpose, so that the first save adds it and has an absent key to tell
    // of.
    w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\nDisplay_Type=ASEM\r\n"
                                  "Display_COM=3\r\n");
    w.app.Form_Load();
    // Loading alone leaves no note; the text comes with a save.
    EXPECT_EQ(w.app.notaSalvataggio(), "");
    // The first save writes every key the window holds.
    w.app.cmdSalva_Click();
    // The commas on both sides show that MF_COM is one of a longer list, neither its first key nor
    // its last.
    EXPECT_NE(w.folder.read("Pontix.log").find(", MF_COM (assente) -> \"1\", "), std::string::npos);

    ASSERT_TRUE(w.form().setText(display::campi::DLY_com, "5"));
    // The note takes its time from this clock, so 42 seconds prove that it belongs to the second
    // save.
    w.clock.local.second = 42;
    w.app.cmdSalva_Click();
    EXPECT_EQ(w.app.notaSalvataggio(), "Configurazione salvata alle 09:05:42");
    const std::string log = w.folder.read("Pontix.log");
    // The line must end right after Display_COM: the first save has already written the other keys
    // with the values the window still holds.
    EXPECT_NE(log.find(" - Configurazione salvata: Display_COM \"3\" -> \"5\"\r\n"), std::string::npos) << log;

    w.app.cmdSalva_Click();
    EXPECT_NE(w.folder.read("Pontix.log").find(" - Configurazione salvata: nessuna chiave cambiata\r\n"),
              std::string::npos);
}

// A file that refuses the writes: the save is never told as done.
class RefusingFiles : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    // Just this call is refused; the other file operations keep what ForwardingFiles does.
    bool replaceContents(const std::string& path, const std::string& bytes) override {
        return refuse ? false : ForwardingFiles::replaceContents(path, bytes);
    }
    // Off at first, so that the load runs on files that work; the test turns it on for the save
    // alone.
    bool refuse = false;
};

TEST(Salvataggio, ASaveTheFileRefusedIsToldAsNotSaved) {
    testing::TestFolder folder;
    // The context is put together by hand so that these files stand between the program and the
    // folder. They wrap folder.files(), so they are declared after the folder and destroyed before
    // it.
    RefusingFiles files{folder.files()};
    testing::TestServices doubles;
    core::Context context{doubles.services(files), core::SystemPaths{folder.path(), folder.path()}};
    Application app{context};
    folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\nDisplay_COM=3\r\n");
    app.Form_Load();
    ASSERT_TRUE(context.form.setText(display::campi::DLY_com, "5"));
    files.refuse = true;
    app.cmdSalva_Click();
    EXPECT_EQ(app.notaSalvataggio(), "NON salvata alle 09:05:07: _Pontix.ini non scrivibile");
    const std::string log = folder.read("Pontix.log");
    // The list tells what changed in the file, not what was asked for: the window holds 5, but the
    // file still holds 3, so no key is named.
    EXPECT_NE(log.find(" - Configurazione non salvata, _Pontix.ini non scrivibile: nessuna chiave cambiata\r\n"),
              std::string::npos)
        << log;

    // The same save, now accepted, replaces the note of the failure; nothing of the refusal stays
    // behind.
    files.refuse = false;
    app.cmdSalva_Click();
    EXPECT_EQ(app.notaSalvataggio(), "Configurazione salvata alle 09:05:07");
}

}  // namespace
}  // namespace pontix::program
