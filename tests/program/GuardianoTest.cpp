// The guardian's decisions on the fake clock: which ends start the program again, the bound
// on restarts, and when a silent window counts as hung.
#include "program/Guardiano.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/Doubles.h"

namespace pontix::program {
namespace {

using testing::FakeClock;

// What a test sees of a copy, also once the guardian owns it.
struct StatoCopia {
    std::uint32_t id = 0;
    std::optional<std::uint32_t> fine;
    bool risponde = true;
    int domande = 0;
    bool rapporto = false;
    std::optional<std::uint32_t> terminata;
};

// A copy's window is asked for a few seconds: one that does not answer takes them.
class CopiaFinta final : public platform::WatchedProgram {
public:
    CopiaFinta(FakeClock& clock, std::shared_ptr<StatoCopia> stato) : clock_(clock), stato_(std::move(stato)) {}
    std::uint32_t id() const override { return stato_->id; }
    std::optional<std::uint32_t> ended() override { return stato_->fine; }
    bool answers() override {
        ++stato_->domande;
        if (!stato_->risponde) clock_.now += 500;
        return stato_->risponde;
    }
    std::optional<std::string> writeHangReport() override {
        stato_->rapporto = true;
        return std::string("Rapporti\\Pontix 2026-12-18 09.05.07 bloccato.dmp");
    }
    void end(std::uint32_t exitCode) override {
        stato_->terminata = exitCode;
        stato_->fine = exitCode;
    }

private:
    FakeClock& clock_;
    std::shared_ptr<StatoCopia> stato_;
};

class CopieFinte final : public platform::ProgramCopies {
public:
    explicit CopieFinte(FakeClock& clock) : clock_(clock) {}
    std::unique_ptr<platform::WatchedProgram> start() override {
        ++avvii;
        if (avvioFallisce) return nullptr;
        return copia(100 + avvii);
    }
    std::string failureText() const override { return "Impossibile trovare il file specificato."; }
    bool canStart() override { return fileCiSono; }
    bool folderHeld() override { return cartellaOccupata; }

    std::unique_ptr<platform::WatchedProgram> copia(std::uint32_t id) {
        auto stato = std::make_shared<StatoCopia>();
        stato->id = id;
        stati.push_back(stato);
        return std::make_unique<CopiaFinta>(clock_, stato);
    }
    StatoCopia& ultima() { return *stati.back(); }

    int avvii = 0;
    bool avvioFallisce = false;
    bool fileCiSono = true;
    bool cartellaOccupata = false;
    std::vector<std::shared_ptr<StatoCopia>> stati;

private:
    FakeClock& clock_;
};

class GuardianoTest : public ::testing::Test {
protected:
    // The guardian watching the copy that started it.
    GuardianoTest() { guardiano.sorveglia(copie.copia(7)); }

    // The process layer runs the guardian when its time comes, as long as it lasts.
    void trascorre(std::int64_t centesimi) {
        const std::int64_t fine = clock.now + centesimi;
        while (clock.now < fine && !guardiano.finito() && !guardiano.arreso()) {
            guardiano.esegui();
            const std::int64_t prossima = guardiano.prossimaScadenza();
            clock.now = std::max(clock.now + 1, std::min(prossima, fine));
        }
    }
    // The watched copy ends with `codice`, and the process layer wakes at once.
    void finisce(std::uint32_t codice) {
        copie.ultima().fine = codice;
        guardiano.esegui();
    }

    FakeClock clock;
    CopieFinte copie{clock};
    std::vector<std::string> log;
    Guardiano guardiano{clock, copie, [this](const std::string& riga) { log.push_back(riga); }};
};

TEST(DopoLaFine, OnlyAnEndNobodyAnnouncedWithTheFolderFreeStartsTheProgramAgain) {
    struct Caso {
        bool pulita, sessione, occupata;
        DopoLaFine attesa;
    };
    const Caso casi[] = {
        {true, false, false, DopoLaFine::Termina},   // "Esci", the close message
        {true, false, true, DopoLaFine::Termina},
        {false, true, false, DopoLaFine::Termina},   // the session ends
        {false, true, true, DopoLaFine::Termina},
        {false, false, true, DopoLaFine::Attendi},   // a copy that lost the folder to another
        {false, false, false, DopoLaFine::Riavvia},  // a crash, a kill, a fatal error
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(dopoLaFine(c.pulita, c.sessione, c.occupata), c.attesa)
            << "pulita " << c.pulita << ", sessione " << c.sessione << ", occupata " << c.occupata;
    }
}

TEST(LimiteRiavvii, FiveInTenMinutesThenNoneUntilTheOldestIsTenMinutesAgo) {
    LimiteRiavvii limite;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limite.consenti(std::int64_t{i} * 100)) << i;
    EXPECT_FALSE(limite.consenti(1000));
    EXPECT_FALSE(limite.consenti(59999));
    // The first, at 0, is ten minutes old: one more.
    EXPECT_TRUE(limite.consenti(60000));
    EXPECT_FALSE(limite.consenti(60050));
}

TEST(LimiteRiavvii, RestartsFarApartAreNeverRefused) {
    LimiteRiavvii limite;
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(limite.consenti(std::int64_t{i} * 12001)) << i;
}

// Ends of the watched copy that nobody announced, whatever the exit code: a kill of Wine's
// process reads 0 like a clean end.
TEST_F(GuardianoTest, AnEndNobodyAnnouncedStartsItAgainAtOnceWhateverTheCode) {
    for (const std::uint32_t codice : {0xC0000005u, 0u, 1u}) {
        const int prima = copie.avvii;
        finisce(codice);
        EXPECT_EQ(copie.avvii, prima + 1) << std::hex << codice;
        ASSERT_NE(guardiano.sorvegliata(), nullptr);
        EXPECT_EQ(guardiano.sorvegliata()->id(), copie.ultima().id);
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Guardiano: Pontix terminato senza chiusura regolare (codice di uscita C0000005), riavviato");
    EXPECT_EQ(log[1], "Guardiano: Pontix terminato senza chiusura regolare (codice di uscita 00000000), riavviato");
}

TEST_F(GuardianoTest, ACleanEndEndsTheGuardianAndNothingIsStarted) {
    guardiano.finePulita(7);
    EXPECT_TRUE(guardiano.finito());
    finisce(0);
    EXPECT_EQ(copie.avvii, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(GuardianoTest, ACleanEndOfAnotherCopyIsNotTheWatchedOnes) {
    guardiano.finePulita(8);
    EXPECT_FALSE(guardiano.finito());
    finisce(0);
    EXPECT_EQ(copie.avvii, 1);
}

TEST_F(GuardianoTest, StoodDownByTheInstallerItStartsNothing) {
    guardiano.congeda();
    finisce(1);
    trascorre(10000);
    EXPECT_TRUE(guardiano.finito());
    EXPECT_EQ(copie.avvii, 0);
}

TEST_F(GuardianoTest, WhileTheSessionEndsACopyThatEndsIsNotStartedAgain) {
    guardiano.sessioneInChiusura(true);
    finisce(0);
    EXPECT_TRUE(guardiano.finito());
    EXPECT_EQ(copie.avvii, 0);
}

TEST_F(GuardianoTest, AnEndOfSessionCalledOffLeavesTheGuardianAsBefore) {
    guardiano.sessioneInChiusura(true);
    guardiano.sessioneInChiusura(false);
    finisce(0xC0000005);
    EXPECT_EQ(copie.avvii, 1);
}

// Another copy took the folder (a start that raced the restart): it is the one to watch once it
// announces itself; should it go without doing so, the folder is found free and the program
// started again.
TEST_F(GuardianoTest, ACopyThatLostTheFolderToAnotherIsNotStartedAgain) {
    copie.cartellaOccupata = true;
    finisce(0);
    trascorre(1000);
    EXPECT_EQ(copie.avvii, 0);
    EXPECT_EQ(guardiano.sorvegliata(), nullptr);
    guardiano.sorveglia(copie.copia(9));
    ASSERT_NE(guardiano.sorvegliata(), nullptr);
    EXPECT_EQ(guardiano.sorvegliata()->id(), 9u);
    copie.cartellaOccupata = false;
    finisce(0xC0000005);
    EXPECT_EQ(copie.avvii, 1);
}

TEST_F(GuardianoTest, AFolderLeftFreeByACopyThatNeverAnnouncedItselfGetsTheProgramBackWithinASecond) {
    copie.cartellaOccupata = true;
    finisce(0);
    trascorre(500);
    EXPECT_EQ(copie.avvii, 0);
    copie.cartellaOccupata = false;
    trascorre(kGuardianoAttesaCartella);
    EXPECT_EQ(copie.avvii, 1);
    EXPECT_EQ(log.back(), "Guardiano: Pontix non in funzione, riavviato");
}

TEST_F(GuardianoTest, TheCopyItStartedAnnouncingItselfIsTheSameCopy) {
    finisce(0xC0000005);
    const std::uint32_t started = copie.ultima().id;
    guardiano.sorveglia(copie.copia(started));
    ASSERT_EQ(guardiano.sorvegliata()->id(), started);
    copie.stati[1]->fine = 0xC0000005;
    guardiano.esegui();
    EXPECT_EQ(copie.avvii, 2);
    EXPECT_EQ(copie.stati.size(), 4u);  // the first, two restarts, and the announcement let go
}

// More ends than the bound in ten minutes: left down, said once, nothing started.
TEST_F(GuardianoTest, PastTheBoundItStaysDownAndSaysSo) {
    for (int i = 0; i < kGuardianoRiavviiMassimi; ++i) {
        trascorre(3000);
        finisce(0xC0000005);
        ASSERT_FALSE(guardiano.arreso()) << i;
    }
    EXPECT_EQ(copie.avvii, kGuardianoRiavviiMassimi);
    trascorre(3000);
    finisce(0xC0000005);
    EXPECT_TRUE(guardiano.arreso());
    EXPECT_EQ(copie.avvii, kGuardianoRiavviiMassimi);
    EXPECT_EQ(guardiano.sorvegliata(), nullptr);
    EXPECT_EQ(log.back(),
              "Guardiano: Pontix terminato senza chiusura regolare (codice di uscita C0000005); riavviato gi\xE0 5 "
              "volte negli ultimi 10 minuti, non viene pi\xF9 riavviato");
    EXPECT_EQ(guardiano.resa(), log.back().substr(std::string("Guardiano: ").size()));
}

TEST_F(GuardianoTest, EndsSpreadOverTheDayAreAlwaysStartedAgain) {
    for (int i = 0; i < 20; ++i) {
        trascorre(15000);  // every two and a half minutes
        finisce(0xC0000005);
    }
    EXPECT_FALSE(guardiano.arreso());
    EXPECT_EQ(copie.avvii, 20);
}

// A start that fails is tried again after a moment, within the same bound.
TEST_F(GuardianoTest, AStartThatFailsIsToldAndTriedAgainWithinTheBound) {
    copie.avvioFallisce = true;
    finisce(0xC0000005);
    EXPECT_EQ(log.back(), "Guardiano: Pontix terminato senza chiusura regolare (codice di uscita C0000005), "
                          "riavvio non riuscito: Impossibile trovare il file specificato.");
    trascorre(3000);
    EXPECT_TRUE(guardiano.arreso());
    EXPECT_EQ(copie.avvii, kGuardianoRiavviiMassimi);
}

TEST_F(GuardianoTest, WithTheProgramFileGoneItEndsWithoutTrying) {
    copie.fileCiSono = false;
    finisce(0xC0000005);
    EXPECT_TRUE(guardiano.finito());
    EXPECT_FALSE(guardiano.arreso());
    EXPECT_EQ(copie.avvii, 0);
}

// The window asked every few seconds: silent for a minute, the copy is reported, ended with
// the hang's code and started again.
TEST_F(GuardianoTest, AWindowSilentForAMinuteIsAHang) {
    trascorre(3000);
    StatoCopia& copia = copie.ultima();
    copia.risponde = false;
    const std::int64_t muta = clock.now;
    while (!copia.terminata && clock.now < muta + 2 * kGuardianoSilenzioMassimo) trascorre(100);
    ASSERT_TRUE(copia.terminata.has_value());
    EXPECT_EQ(*copia.terminata, kCodiceBloccato);
    EXPECT_TRUE(copia.rapporto);
    // The last answer came at most one ping before it fell silent.
    EXPECT_GE(clock.now - muta, kGuardianoSilenzioMassimo - kGuardianoIntervalloPing);
    EXPECT_LE(clock.now - muta, kGuardianoSilenzioMassimo + 2 * kGuardianoIntervalloPing);
    EXPECT_EQ(copie.avvii, 1);
    EXPECT_EQ(log.back(), "Guardiano: Pontix bloccato: la finestra non risponde da 60 secondi, rapporto in "
                          "Rapporti\\Pontix 2026-12-18 09.05.07 bloccato.dmp, riavviato");
}

TEST_F(GuardianoTest, ASilenceShorterThanAMinuteIsNoHang) {
    StatoCopia& copia = copie.ultima();
    for (int i = 0; i < 10; ++i) {
        copia.risponde = false;
        trascorre(kGuardianoSilenzioMassimo - 2 * kGuardianoIntervalloPing);
        copia.risponde = true;
        trascorre(2 * kGuardianoIntervalloPing);
    }
    EXPECT_FALSE(copia.terminata.has_value());
    EXPECT_EQ(copie.avvii, 0);
}

// The machine asleep for a night: the clock jumps, and the first question after it may go
// unanswered while the machine wakes; that is no minute of silence.
TEST_F(GuardianoTest, AClockThatJumpsMakesNoHangOfOneQuestion) {
    trascorre(3000);
    StatoCopia& copia = copie.ultima();
    clock.now += std::int64_t{8} * 360000;
    copia.risponde = false;
    trascorre(kGuardianoIntervalloPing + 1);
    copia.risponde = true;
    trascorre(3000);
    EXPECT_FALSE(copia.terminata.has_value());
    EXPECT_EQ(copie.avvii, 0);
}

// A message box waiting for OK lets the window answer: an hour of it is no hang.
TEST_F(GuardianoTest, AWindowThatAnswersIsAskedEveryFewSecondsAndLeftAlone) {
    trascorre(360000);
    StatoCopia& copia = copie.ultima();
    EXPECT_FALSE(copia.terminata.has_value());
    EXPECT_NEAR(copia.domande, 360000.0 / static_cast<double>(kGuardianoIntervalloPing), 2);
}

// A copy whose window never comes (stuck before it made one) counts from when watching began.
TEST_F(GuardianoTest, ACopyWithoutAWindowForAMinuteIsAHang) {
    guardiano.sorveglia(copie.copia(8));
    copie.ultima().risponde = false;
    trascorre(kGuardianoSilenzioMassimo + 2 * kGuardianoIntervalloPing);
    EXPECT_EQ(copie.stati[1]->terminata, kCodiceBloccato);
}

TEST_F(GuardianoTest, HangsCountTowardsTheBound) {
    for (int i = 0; i <= kGuardianoRiavviiMassimi; ++i) {
        copie.ultima().risponde = false;
        trascorre(kGuardianoSilenzioMassimo + 2 * kGuardianoIntervalloPing);
    }
    EXPECT_TRUE(guardiano.arreso());
    EXPECT_EQ(copie.avvii, kGuardianoRiavviiMassimi);
}

TEST(GuardianoSenzaCopia, TheCopyItWasStartedForGoneAlreadyTheFolderIsLookedAt) {
    FakeClock clock;
    CopieFinte copie{clock};
    std::vector<std::string> log;
    Guardiano guardiano{clock, copie, [&](const std::string& riga) { log.push_back(riga); }};
    guardiano.sorveglia(nullptr);
    guardiano.esegui();
    EXPECT_EQ(copie.avvii, 1);
    ASSERT_NE(guardiano.sorvegliata(), nullptr);
}

}  // namespace
}  // namespace pontix::program
