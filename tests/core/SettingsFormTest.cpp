// The window's fields as the settings see them: a drop-down list holds only its own entries, a
// drop-down field whatever is typed.
#include "core/SettingsForm.h"

#include <gtest/gtest.h>

namespace pontix::core {
namespace {

constexpr DescrizioneCampo kTipo{"Tipo", TipoCampo::Elenco, "Tipo", "", "", false, {0, 0, 0}};
constexpr DescrizioneCampo kPorta{"Porta", TipoCampo::ElencoLibero, "Porta", "", "", false, {1, 0, 0}};

TEST(SettingsForm, ListsRefuseTextsTheyDoNotHold) {
    SettingsForm form;
    form.addEntry(kTipo, "0 - NON PRESENTE");
    EXPECT_FALSE(form.setText(kTipo, "typed"));
    EXPECT_EQ(form.text(kTipo), "");
    EXPECT_TRUE(form.setText(kTipo, "0 - NON PRESENTE"));
    EXPECT_TRUE(form.setText(kPorta, "anything"));
    EXPECT_EQ(form.text(kPorta), "anything");
}

}  // namespace
}  // namespace pontix::core
