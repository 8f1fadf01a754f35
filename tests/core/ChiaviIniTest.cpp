// The key table that docs/keys.md is printed from, as the core makes it from the common keys and
// each device's rows.
#include "core/ChiaviIni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace pontix::core {
namespace {

// A device added to the list: its keys stand with the keys the load reads, after those of the
// devices before it; its hand-shake flag with the flags; the keys no load reads stay last.
TEST(ChiaviIni, ANewDevicesKeysTakeTheirPlaceInTheTable) {
    constexpr ChiaveIni primo[] = {{"A_Active", "", Lettura::Valore, "0", Finestra, "", "", false, ""},
                                   chiaveFlag("A_Vuoto", "")};
    constexpr ChiaveIni nuovo[] = {chiaveFlag("B_Vuoto", ""),
                                   {"B_Active", "", Lettura::Valore, "0", Finestra, "", "", false, ""}};
    const std::span<const ChiaveIni> dispositivi[] = {primo, nuovo};
    std::vector<std::string> names;
    for (const ChiaveIni& chiave : tabellaChiavi(dispositivi)) names.push_back(chiave.nome);
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_EQ(at("Gestaro_Directory"), 0);
    EXPECT_LT(at("Gestaro_Setting"), at("A_Active"));
    EXPECT_EQ(at("B_Active"), at("A_Active") + 1);
    EXPECT_EQ(at("A_Vuoto"), at("B_Active") + 1);
    EXPECT_EQ(at("B_Vuoto"), at("A_Vuoto") + 1);
    EXPECT_EQ(at("UltimiLavori_Finestra"), at("B_Vuoto") + 1);
    EXPECT_EQ(names.back(), "WEB_chkDial");
}

}  // namespace
}  // namespace pontix::core
