// The settings load and save over the devices of a list, whatever they are: the common keys
// first, then each device's part in the list's order; a part that fails is reported under its
// device's name and the others still run.
#include "core/Impostazioni.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Device.h"
#include "support/CoreWorld.h"
#include "support/DispositivoDiProva.h"

namespace pontix::core {
namespace {

using testing::DispositivoDiProva;

constexpr DescrizioneDispositivo kPrimo{"Primo", "Primo dispositivo"};
constexpr DescrizioneDispositivo kSecondo{"Secondo", "Secondo dispositivo"};

// Both devices note their calls in the one list `chiamate`, so a single comparison shows the order
// across devices as well as within each. `chiamate` is declared before `dispositivi` and so
// outlives the devices that write to it.
class ImpostazioniTest : public ::testing::Test {
protected:
    ImpostazioniTest() {
        auto a = std::make_unique<DispositivoDiProva>(chiamate, kPrimo);
        auto b = std::make_unique<DispositivoDiProva>(chiamate, kSecondo);
        // The plain pointers are taken before the moves, which leave `a` and `b` null. The devices
        // themselves stay where they are on the heap, so `primo` and `secondo` hold good as long
        // as `dispositivi` owns them.
        primo = a.get();
        secondo = b.get();
        dispositivi.push_back(std::move(a));
        dispositivi.push_back(std::move(b));
    }

    testing::CoreWorld world;
    std::vector<std::string> chiamate;
    DispositiviAlLavoro dispositivi;
    DispositivoDiProva* primo = nullptr;
    DispositivoDiProva* secondo = nullptr;
    // Built while `dispositivi` is still empty: the constructor's body adds the devices
    // afterwards, and the tests count on each load and save going through the list as it then
    // stands.
    Impostazioni settings{world.context, dispositivi};
};

TEST_F(ImpostazioniTest, ALoadReadsTheCommonKeysThenEachDeviceInTheListsOrder) {
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Directory=D:\\Cassa\r\nGestaro_Setting=0\r\n");
    primo->avvisoAlCarico = "primo: porta assente";
    secondo->avvisoAlCarico = "secondo: modello assente";
    settings.CaricaConfigurazione();
    EXPECT_EQ(chiamate, (std::vector<std::string>{"caricaPrimo", "caricaSecondo"}));
    EXPECT_EQ(world.cfg().GestaroFolder, "D:\\Cassa");
    EXPECT_EQ(world.cfg().GestaroIni, "D:\\Cassa\\_Local.ini");
    EXPECT_FALSE(world.cfg().Gestaro_Setting);
    EXPECT_EQ(settings.avvisi(), (std::vector<std::string>{"primo: porta assente", "secondo: modello assente"}));

    // The next load tells only what it finds itself.
    primo->avvisoAlCarico.reset();
    // `chiamate` still holds the first load's calls here, so only the warnings are compared: the
    // first device's has to be gone, not kept from the load before.
    settings.CaricaConfigurazione();
    EXPECT_EQ(settings.avvisi(), std::vector<std::string>{"secondo: modello assente"});
}

TEST_F(ImpostazioniTest, AFailingDevicesLoadIsReportedInItsNameAndTheNextStillLoads) {
    world.failures.expect();
    primo->caricaFallisce = true;
    secondo->avvisoAlCarico = "secondo: modello assente";
    settings.CaricaConfigurazione();
    // The reported step joins the load's name to the failing device's part, which tells the
    // maintainer of a log which device it was.
    EXPECT_EQ(world.failures.steps, std::vector<std::string>{"CaricaConfigurazione: caricaPrimo"});
    EXPECT_EQ(chiamate, (std::vector<std::string>{"caricaPrimo", "caricaSecondo"}));
    EXPECT_EQ(settings.avvisi(), std::vector<std::string>{"secondo: modello assente"});
}

TEST_F(ImpostazioniTest, ASaveWritesTheCommonKeysAndEachDeviceThenLoadsAgain) {
    world.form().setText(campi::GestaroDir, "E:\\Gestaro");
    world.form().setChecked(campi::chkGestaro, true);
    settings.SalvaConfigurazione();
    // Both devices are saved before either is loaded again; a load between the two saves would
    // show here as another order.
    EXPECT_EQ(chiamate, (std::vector<std::string>{"salvaPrimo", "salvaSecondo", "caricaPrimo", "caricaSecondo"}));
    EXPECT_EQ(world.store().LeggiIni("VARIE", "Gestaro_Directory", "", world.ini()), "E:\\Gestaro");
    EXPECT_EQ(world.store().LeggiIni("VARIE", "Gestaro_Setting", "", world.ini()), "1");
    // The test never calls the load itself, so these values can only have reached the
    // configuration through the load that ends the save.
    EXPECT_EQ(world.cfg().GestaroFolder, "E:\\Gestaro");
    EXPECT_TRUE(world.cfg().Gestaro_Setting);
}

}  // namespace
}  // namespace pontix::core
