// "Verifica dispositivi" over a whole program: a till set up so that every check holds, then one
// thing wrong at a time, each giving its one failed check and what to do about it.
#include "program/VerificaDispositivi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include "courtesy/Preconto.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "receipt/ConsegnaRicevute.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using platform::PortState;

class FakePortProbe final : public platform::PortProbe {
public:
    PortState probe(int number, const std::string& settings) override {
        tried.push_back("COM" + std::to_string(number) + " " + settings);
        const auto found = states.find(number);
        return found == states.end() ? PortState::Opens : found->second;
    }
    std::map<int, PortState> states;
    std::vector<std::string> tried;
};

// A till where every device is on and every check holds: the display on COM3, the fiscal printer
// on an RCH driver with its log on, the receipt printer installed by its model's name, the
// pre-bill printer "SAMSUNG" on COM2 with its logo, Gestaro's settings taken over.
struct Cassa {
    Cassa() {
        w.context.services.sonda = &probe;
        testing::TestFolder& f = w.folder;
        for (const char* cartella : {"Gestaro", "IN", "CortGestaro", "CortIN", "Driver", "Tarvenix"})
            std::filesystem::create_directories(f.native(cartella));
        f.write("_Pontix.ini", "[VARIE]\r\n");
        f.write("Tarvenix\\_Local.ini", "[Varie]\r\n");
        f.write("Tarvenix\\LogoCassa.bmp", "BM");
        f.write("Driver\\Onda Driver.exe", "MZ");
        core::Configurazione& cfg = w.cfg();
        cfg.Gestaro_Setting = true;
        cfg.GestaroFolder = f / "Tarvenix";
        cfg.GestaroIni = cfg.GestaroFolder + "\\_Local.ini";

        auto& display = w.cfgDisplay();
        display.Display_Active = true;
        display.Display_Type = "ASEM";
        display.Display_COM = "3";
        display.Display_Parametri = "9600,N,8,1";
        display.Display_File = f / "Display.txt";

        auto& mf = w.cfgMisuratore();
        mf.MF_Active = true;
        mf.MF_Prot = fiscal::kProtOnda;
        mf.MF_File = f / "Driver\\MF_File.txt";
        mf.MF_File_Output = f / "Driver\\MF_Output.txt";
        // Split as the delivery splits it: the quoted program, then its arguments.
        mf.MF_Driver = "\"" + f / "Driver\\Onda Driver.exe" + "\" /S";
        mf.MF_Ritardo = 50;
        mf.MF_ChkLog = true;

        auto& rf = w.cfgRicevute();
        rf.RF_Active = true;
        rf.RF_Stampante = receipt::kStampanteTML90;
        rf.RF_Seriale = core::Valore::numero(10000);
        rf.RF_File = f / "Ricevuta.txt";

        auto& cort = w.cfgPreconto();
        cort.Cort_Active = true;
        cort.Cort_Printer = courtesy::kTipoSamsung;
        cort.Cort_Com = core::Valore::testo("2");
        cort.Cort_Sett = "9600,N,8,1";
        cort.Cort_Logo = true;

        w.printer.printers = {{receipt::kStampanteTML90, "USB001"}, {"SAMSUNG SRP-350", "COM2:"}};
    }

    core::Verifica verifica() {
        return w.app.verifica([this](int numero, const std::string& impostazioni) {
            return w.app.provaPorta(numero, impostazioni);
        });
    }

    testing::World w;
    FakePortProbe probe;
};

std::vector<core::Controllo> falliti(const core::Verifica& verifica) {
    std::vector<core::Controllo> found;
    for (const core::GruppoControlli& g : verifica.gruppi())
        for (const core::Controllo& c : g.controlli)
            if (!c.riuscito) found.push_back(c);
    return found;
}

std::string elenco(const std::vector<core::Controllo>& controlli) {
    std::string text;
    for (const core::Controllo& c : controlli) text += "\n  " + c.voce + " -> " + c.rimedio;
    return text;
}

void indietroNelTempo(const testing::TestFolder& folder, const std::string& name, std::chrono::seconds quanto) {
    const auto path = folder.native(name);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - quanto);
}

TEST(VerificaDispositivi, ATillSetUpRightPassesEveryCheckAndTriesItsTwoPortsWithTheirSettings) {
    Cassa cassa;
    const core::Verifica verifica = cassa.verifica();
    EXPECT_EQ(verifica.falliti(), 0) << elenco(falliti(verifica));
    EXPECT_GT(verifica.totale(), 20);
    std::vector<std::string> titoli;
    for (const core::GruppoControlli& g : verifica.gruppi()) titoli.push_back(g.titolo);
    EXPECT_EQ(titoli, (std::vector<std::string>{"Pontix", "Display (ASEM su COM3)", "Misuratore fiscale (ONDA DRIVER - 91)",
                                                "Stampante ricevute (EPSON TM-L90 Receipt)",
                                                "Stampante di cortesia (SAMSUNG)"}));
    EXPECT_EQ(cassa.probe.tried, std::vector<std::string>{"COM3 9600,N,8,1"});
}

TEST(VerificaDispositivi, APortThisPontixHoldsOpenCountsAsWorkingAndIsNotTried) {
    Cassa cassa;
    cassa.w.display.setPortNumber(3);
    cassa.w.display.open();
    const core::Verifica verifica = cassa.verifica();
    EXPECT_EQ(verifica.falliti(), 0) << elenco(falliti(verifica));
    EXPECT_TRUE(cassa.probe.tried.empty());
    EXPECT_NE(testoVerifica(verifica, "", {}).find("COM: COM3 aperta da Pontix, in uso"), std::string::npos);
}

TEST(VerificaDispositivi, ADeviceThatIsOffIsNotChecked) {
    Cassa cassa;
    cassa.w.cfgDisplay().Display_Active = false;
    cassa.w.cfgDisplay().Display_COM = "nessuna";
    cassa.w.cfgMisuratore().MF_Active = false;
    cassa.w.cfgMisuratore().MF_Driver = "C:\\manca.exe";
    const core::Verifica verifica = cassa.verifica();
    EXPECT_EQ(verifica.falliti(), 0) << elenco(falliti(verifica));
    EXPECT_EQ(verifica.gruppi().size(), 3U);
}

struct Guasto {
    const char* cosa;
    std::function<void(Cassa&)> guasta;
    // The one check that fails, and a part of what to do; none: nothing fails.
    const char* voce;
    const char* rimedio;
};

const Guasto kGuasti[] = {
    {"the driver program is not there",
     [](Cassa& c) { std::filesystem::remove(c.w.folder.native("Driver\\Onda Driver.exe")); },
     "Onda Driver.exe non trovato", "MF_FILE_DRIVER di Gestaro"},
    {"the driver command line is empty", [](Cassa& c) { c.w.cfgMisuratore().MF_Driver = "  "; },
     "File Driver: non impostato", "MF_Driver di _Pontix.ini"},
    {"the display's port does not exist", [](Cassa& c) { c.probe.states[3] = PortState::Missing; },
     "COM: COM3 non esiste su questo computer", "Gestione dispositivi > Porte (COM e LPT)"},
    {"another program holds the display's port", [](Cassa& c) { c.probe.states[3] = PortState::InUse; },
     "COM3 occupata da un altro programma", "Chiudere il programma che usa COM3"},
    {"the port refuses the display's settings", [](Cassa& c) { c.probe.states[3] = PortState::SettingsRefused; },
     "COM3 non accetta i parametri \"9600,N,8,1\"", "(es. 9600,N,8,1)"},
    {"the port does not open for another reason", [](Cassa& c) { c.probe.states[3] = PortState::Fails; },
     "COM3 non si apre", "Gestione dispositivi"},
    {"the running Pontix did not answer for the port", [](Cassa& c) { c.probe.states[3] = PortState::NotAsked; },
     "COM3 non provata", "\"Strumenti\" > \"Verifica dispositivi\""},
    {"the display's port is no number", [](Cassa& c) { c.w.cfgDisplay().Display_COM = "COM3"; },
     "COM: porta \"COM3\" non valida", "numero della porta COM (es. 3 per COM3)"},
    {"the display model is none the program frames for", [](Cassa& c) { c.w.cfgDisplay().Display_Type = "NON PRESENTE"; },
     "Tipo \"NON PRESENTE\": nessun modello di display", "\"Tipo\""},
    {"the display file's folder is missing",
     [](Cassa& c) { c.w.cfgDisplay().Display_File = c.w.folder / "Manca\\Display.txt"; },
     "Display.txt: cartella non trovata", "Creare la cartella"},
    {"the display file has no folder", [](Cassa& c) { c.w.cfgDisplay().Display_File = "Display.txt"; },
     "File \"Display.txt\": senza cartella", "percorso completo"},
    {"the fiscal log is on and its folder is missing",
     [](Cassa& c) { c.w.context.paths.driverLogFolder = c.w.folder / "Pontix"; },
     "Cartella del registro MF.log (Attiva Log)", "nessun programma la crea"},
    {"the protocol is none", [](Cassa& c) { c.w.cfgMisuratore().MF_Prot = "Nessuno"; },
     "Protocollo \"Nessuno\": nessun protocollo", "\"Protocollo\""},
    {"the receipt file is not named", [](Cassa& c) { c.w.cfgMisuratore().MF_File.clear(); },
     "File Scontrino: non impostato", "\"File Scontrino\""},
    {"the driver's answer file is not named", [](Cassa& c) { c.w.cfgMisuratore().MF_File_Output.clear(); },
     "File Output: non impostato", "\"File Output\""},
    {"the driver's answer goes to a missing folder",
     [](Cassa& c) { c.w.cfgMisuratore().MF_File_Output = c.w.folder / "Risposte\\MF_Output.txt"; },
     "MF_Output.txt: cartella non trovata", "Creare la cartella"},
    {"the fiscal inbox is missing", [](Cassa& c) { std::filesystem::remove(c.w.folder.native("IN")); },
     "Cartella dei lavori in consegna", "Avviare Pontix"},
    {"the pre-bill outbox is missing", [](Cassa& c) { std::filesystem::remove(c.w.folder.native("CortGestaro")); },
     "Cartella dei lavori di Gestaro", "Avviare Pontix"},
    {"Gestaro has held the fiscal printer for over a minute",
     [](Cassa& c) {
         c.w.folder.write("_Pontix.ini", "[VARIE]\r\nMF_Vuoto=0\r\n");
         indietroNelTempo(c.w.folder, "_Pontix.ini", std::chrono::seconds(120));
     },
     "MF_Vuoto a 0 da pi\xF9 di un minuto: Gestaro tiene fermo il misuratore fiscale", "chiudere e riaprire Gestaro"},
    {"Gestaro holds the pre-bill printer this moment",
     [](Cassa& c) { c.w.folder.write("_Pontix.ini", "[VARIE]\r\nCort_Vuoto=0\r\n"); }, nullptr, nullptr},
    {"Gestaro has held the pre-bill printer for over a minute",
     [](Cassa& c) {
         c.w.folder.write("_Pontix.ini", "[VARIE]\r\nCort_Vuoto=Falso\r\n");
         indietroNelTempo(c.w.folder, "_Pontix.ini", std::chrono::seconds(61));
     },
     "Gestaro tiene fermo la stampante di cortesia", "Cort_Vuoto a -1"},
    {"the receipt printer is not installed", [](Cassa& c) { c.w.printer.printers.erase(c.w.printer.printers.begin()); },
     "Stampante: stampante \"EPSON TM-L90 Receipt\" non installata", "stampante predefinita di Windows"},
    {"the receipt printer is no model",
     [](Cassa& c) {
         c.w.cfgRicevute().RF_Stampante = "EPSON TM-L90";
         c.w.printer.printers.push_back({"EPSON TM-L90", "USB002"});
     },
     "non \xE8 un modello di ricevute, il file non viene stampato", "\"Custom KUBE Ric. Fisc. [A]\""},
    {"the receipt port is no number above 0", [](Cassa& c) { c.w.cfgRicevute().RF_Seriale = core::Valore::testo("Ne01"); },
     "COM \"Ne01\": non \xE8 un numero maggiore di 0", "\"COM\""},
    {"no printer is on the SAMSUNG's port", [](Cassa& c) { c.w.printer.printers.back().Port = "COM3:"; },
     "COM: nessuna stampante installata sulla porta COM2:", "\"Stampante NON trovata\""},
    {"the SAMSUNG's port is compared exactly", [](Cassa& c) { c.w.printer.printers.back().Port = "com2:"; },
     "nessuna stampante installata sulla porta COM2:", "Porte"},
    {"an OLIVETTI finds its port whatever the letter case",
     [](Cassa& c) {
         c.w.cfgPreconto().Cort_Printer = courtesy::kTipoOlivetti;
         c.w.cfgPreconto().Cort_Com = core::Valore::testo("Ne01");
         c.w.printer.printers.back().Port = "NE01:";
     },
     nullptr, nullptr},
    {"no printer is on an UNIPOS's port",
     [](Cassa& c) {
         c.w.cfgPreconto().Cort_Printer = courtesy::kTipoUnipos;
         c.w.cfgPreconto().Cort_Com = core::Valore::testo("7");
     },
     "nessuna stampante installata sulla porta COM7:", "stampante predefinita di Windows"},
    {"the logo is not in Gestaro's folder",
     [](Cassa& c) { std::filesystem::remove(c.w.folder.native("Tarvenix\\LogoCassa.bmp")); },
     "Logo BMP: ", "LogoCassa.bmp"},
    {"the pre-bill printer has no type", [](Cassa& c) { c.w.cfgPreconto().Cort_Printer = "NON PRESENTE"; },
     "nessun tipo di stampante di cortesia, i preconti non vengono stampati", "\"Stampante\""},
    {"a DPT-282's port does not exist",
     [](Cassa& c) {
         c.w.cfgPreconto().Cort_Printer = courtesy::kTipoDpt282;
         c.w.cfgPreconto().Cort_Com = core::Valore::testo("4");
         c.w.cfgPreconto().Cort_Sett = "19200,N,8,1";
         c.probe.states[4] = PortState::Missing;
     },
     "COM: COM4 non esiste su questo computer", "correggere la porta"},
    {"Gestaro's _Local.ini is not there",
     [](Cassa& c) { std::filesystem::remove(c.w.folder.native("Tarvenix\\_Local.ini")); },
     "Settaggi come Gestaro: _Local.ini non trovato in", "\"Cartella di Lavoro Gestaro\""},
    {"Gestaro's folder is not there",
     [](Cassa& c) {
         c.w.cfg().GestaroFolder = c.w.folder / "Gestaro2";
         c.w.cfg().GestaroIni = c.w.cfg().GestaroFolder + "\\_Local.ini";
         c.w.cfgPreconto().Cort_Logo = false;
     },
     "cartella di Gestaro", "togliere \"Settaggi come Gestaro\""},
    {"the program's settings file is not there", [](Cassa& c) { std::filesystem::remove(c.w.folder.native("_Pontix.ini")); },
     "_Pontix.ini non trovato", "Pontix lo crea al primo avvio"},
    {"a setting the load could not use", [](Cassa& c) { c.w.cfgMisuratore().MF_Ritardo = 0; },
     "Impostazioni: MF_Ritardo 0", "nella finestra di Pontix e salvare"},
};

TEST(VerificaDispositivi, EachThingWrongGivesItsOneFailedCheckAndWhatToDo) {
    for (const Guasto& g : kGuasti) {
        SCOPED_TRACE(g.cosa);
        Cassa cassa;
        g.guasta(cassa);
        const std::vector<core::Controllo> found = falliti(cassa.verifica());
        if (g.voce == nullptr) {
            EXPECT_TRUE(found.empty()) << elenco(found);
            continue;
        }
        ASSERT_EQ(found.size(), 1U) << elenco(found);
        EXPECT_NE(found[0].voce.find(g.voce), std::string::npos) << found[0].voce;
        EXPECT_NE(found[0].rimedio.find(g.rimedio), std::string::npos) << found[0].rimedio;
    }
}

TEST(VerificaDispositivi, TheReportMarksEachCheckAndSaysWhatToDoBelowAFailedOne) {
    Cassa cassa;
    cassa.probe.states[3] = PortState::Missing;
    const core::Verifica verifica = cassa.verifica();
    const std::string testo = testoVerifica(verifica, "Pontix versione 9, cartella C:\\Cassa", {2026, 12, 18, 9, 5, 7});
    EXPECT_EQ(testo.rfind("Verifica dispositivi\r\nPontix versione 9, cartella C:\\Cassa\r\n18/12/2026 09:05:07\r\n1 verifica "
                          "non riuscita su ",
                          0),
              0U)
        << testo;
    EXPECT_NE(testo.find("\r\nDisplay (ASEM su COM3)\r\n  OK  Tipo \"ASEM\"\r\n"), std::string::npos) << testo;
    EXPECT_NE(testo.find("  NO  COM: COM3 non esiste su questo computer\r\n      Cosa fare: Controllare che il dispositivo"),
              std::string::npos)
        << testo;
    // Every line ends with CR LF, as Notepad shows it.
    for (std::size_t at = testo.find('\n'); at != std::string::npos; at = testo.find('\n', at + 1))
        ASSERT_EQ(testo[at - 1], '\r');
    EXPECT_EQ(esitoVerifica(Cassa().verifica()).rfind("Tutte le ", 0), 0U);
}

}  // namespace
}  // namespace pontix::program
