/*
 * Starts the whole program on a hand-written _Pontix.ini and checks how a setting that cannot work
 * is reported. Both tests follow one path: write the file, call Form_Load, let some rounds pass,
 * then save through cmdSalva_Click. At each stage they compare the values in use with the window,
 * the tray balloons and Pontix.log. A notice must come once for a load and must not return with
 * the rounds. The save matters because it writes back what the window shows, which can cure the
 * setting or leave it as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/ModuloDisplay.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/ModuloMisuratore.h"
#include "program/Application.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using Balloon = testing::RecordingShell::Balloon;

// The search resumes one character after the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The wait step of the fiscal hand-over as stored, what the program uses and shows, and what the
// tray and the log tell at start-up and after a save.
TEST(SettingsNoticeTest, AWaitStepThatCannotWorkIsToldOnceALoad) {
    struct Case {
        const char* stored;
        const char* active;
        const char* prot;
        std::int16_t used;
        const char* shown;
        const char* notice;  // "" for none
        // True where the value is a readable number that leaves the driver no time: the save
        // writes the same number back, so the notice is due again. An unreadable value is replaced
        // by 50 in the window, and saving 50 cures it.
        bool toldAgainAfterASave;
    };
    const char* const onda = fiscal::kProtOnda;
    // The used value is a 16-bit integer, so 99999 and -40000 fall outside -32768..32767 and
    // become 50, just like "abc". 0 and -5 fit, so they are kept and only warned about. An empty
    // value also becomes 50, but silently.
    const Case cases[] = {
        {"abc", "-1", onda, 50, "50", "MF_Ritardo \"abc\" non valido: usato 50", false},
        {"99999", "-1", onda, 50, "50", "MF_Ritardo \"99999\" non valido: usato 50", false},
        {"-40000", "-1", fiscal::kProtCasioDitron, 50, "50", "MF_Ritardo \"-40000\" non valido: usato 50", false},
        {"0", "-1", onda, 0, "0", "MF_Ritardo 0: il driver non ha tempo di rispondere", true},
        {"-5", "-1", fiscal::kProtCasioDitron, -5, "-5", "MF_Ritardo -5: il driver non ha tempo di rispondere", true},
        {"70", "-1", onda, 70, "70", "", false},
        {"", "-1", onda, 50, "50", "", false},
        // Nothing waits on the steps: nothing to tell.
        {"abc", "0", onda, 50, "50", "", false},
        {"0", "-1", fiscal::kProtFPMate, 0, "0", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.active + " " + c.prot);
        testing::World w;
        // Gestaro_Setting=0 keeps the start from complaining about Gestaro's missing _Local.ini;
        // that extra balloon would break the exact comparison below.
        w.folder.write("_Pontix.ini", std::string("[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=") + c.active +
                                          "\r\nMF_Type=91 - RCH ONDA\r\nMF_Prot=" + c.prot +
                                          "\r\nMF_Ritardo=" + c.stored + "\r\n");
        w.app.Form_Load();
        EXPECT_EQ(w.cfgMisuratore().MF_Ritardo, c.used);
        EXPECT_EQ(w.form().text(fiscal::campi::MF_Delay), c.shown);
        const std::string notice = c.notice;
        const std::vector<Balloon> told =
            notice.empty() ? std::vector<Balloon>{} : std::vector<Balloon>{{"Pontix", notice}};
        EXPECT_EQ(w.shell.balloons, told);
        const std::string logged = w.folder.exists("Pontix.log") ? w.folder.read("Pontix.log") : "";
        if (!notice.empty()) {
            EXPECT_EQ(occurrences(logged, " - Impostazioni: " + notice + "\r\n"), 1u) << logged;
        }
        // Counts the prefix alone, so a second settings notice with a different text would fail
        // here although the count above still holds.
        EXPECT_EQ(occurrences(logged, "Impostazioni: "), notice.empty() ? 0u : 1u) << logged;

        for (int tick = 0; tick < 3; ++tick) w.round();
        EXPECT_EQ(w.shell.balloons, told) << "said once, not at every tick";

        // The window shows what is used, so a save writes that.
        w.app.cmdSalva_Click();
        EXPECT_EQ(w.cfgMisuratore().MF_Ritardo, c.used);
        // For "abc" the count stays at 1, because 50 was saved; for "0" it goes from 1 to 2.
        EXPECT_EQ(w.shell.balloons.size(), told.size() + (c.toldAgainAfterASave ? 1 : 0));
        if (c.toldAgainAfterASave) {
            EXPECT_EQ(w.shell.balloons.back().text, notice);
        }
    }
}

// No display port, no display text sent: an empty or non-numeric "Display_COM" leaves the
// display without a port; its texts wait, and the log and the tray say so once.
TEST(SettingsNoticeTest, ADisplayWithoutAPortNumberKeepsItsTextsUntilOneIsSaved) {
    for (const char* com : {"", "abc"}) {
        SCOPED_TRACE(std::string("Display_COM=") + com);
        testing::World w;
        w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\nDisplay_Type=ASEM\r\n"
                                      "Display_COM=" + std::string(com) + "\r\nDisplay_Parametri=9600,N,8,1\r\n"
                                      "Display_File=" + (w.folder / "Display.txt") + "\r\nDisplay_Delay=0\r\n");
        w.app.Form_Load();
        w.folder.write("Display.txt", "Buongiorno\r\n");
        for (int tick = 0; tick < 5; ++tick) {
            w.round();
            w.clock.now += 50;
        }
        // A text that was not shown must stay in its file, unchanged, or it would be lost.
        EXPECT_EQ(w.folder.read("Display.txt"), "Buongiorno\r\n");
        EXPECT_EQ(w.display.received, "");
        EXPECT_TRUE(w.display.events.empty()) << "no port is opened, COM1 least of all";
        EXPECT_EQ(w.shell.trouble, "Display: porta del display non impostata");
        EXPECT_EQ(w.shell.balloons, (std::vector<Balloon>{{"Pontix", "Display: porta del display non impostata"}}));
        EXPECT_EQ(occurrences(w.folder.read("Pontix.log"), "porta del display non impostata"), 1u);

        // The port is set in the same running program, with no second Form_Load: the save alone
        // must make it usable, and one round then delivers the waiting text.
        w.form().setText(display::campi::DLY_com, "4");
        w.app.cmdSalva_Click();
        w.round();
        EXPECT_EQ(w.display.portNumber(), 4);
        // The line's CR LF goes out as a single CR. The hex escape ends at "Q" because that is not
        // a hex digit; a text starting with A to F directly after it would be swallowed into the
        // escape.
        EXPECT_EQ(w.display.received, "\x1bQABuongiorno\r");
        EXPECT_FALSE(w.folder.exists("Display.txt"));
        EXPECT_FALSE(w.shell.trouble);
    }
}

}  // namespace
}  // namespace pontix::program
