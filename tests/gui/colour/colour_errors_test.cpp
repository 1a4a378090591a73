// The colour window's error kinds: offered by its menu only while errors are
// available, chosen in place of the radio buttons, given back when they go.
#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "colour/colour_window.h"

namespace velomar {
namespace {

TEST(ColourErrors, TheErrorKindsStandInForTheRadioButtonsWhileThereAreErrors) {
    TfrmFarbenType window;
    window.rbHDOP->setChecked(true);
    int changes = 0;
    window.OnColoursChanged = [&](QWidget*) { ++changes; };
    // Without errors: no menu, the radio buttons' kind.
    EXPECT_EQ(window.pmAbweichung, nullptr);
    EXPECT_EQ(window.contextMenuPolicy(), Qt::DefaultContextMenu);
    window.SetErrorKindsAvailable(true);
    ASSERT_NE(window.pmAbweichung, nullptr);
    EXPECT_EQ(window.contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList captions;
    for (QAction* a : window.pmAbweichung->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"Abweichung horizontal", "Abweichung H\u00f6he", "Abweichung l\u00e4ngs",
                                     "Abweichung quer"}));
    changes = 0;
    window.pmAbweichung->actions()[3]->trigger();
    EXPECT_EQ(window.SelectedKind(), vk::ErrorCross);
    EXPECT_FALSE(window.rbHDOP->isChecked());
    EXPECT_EQ(changes, 1);
    // A radio button takes over again.
    window.rbSpeed->setChecked(true);
    EXPECT_EQ(window.SelectedKind(), vk::Speed);
    window.SetErrorKind(vk::ErrorHorizontal);
    EXPECT_EQ(window.SelectedKind(), vk::ErrorHorizontal);
    // The errors gone: the radio button of before.
    window.SetErrorKindsAvailable(false);
    EXPECT_EQ(window.SelectedKind(), vk::Speed);
    EXPECT_TRUE(window.rbSpeed->isChecked());
    EXPECT_EQ(window.contextMenuPolicy(), Qt::DefaultContextMenu);
    // Other kinds are refused.
    window.SetErrorKind(vk::Height);
    EXPECT_EQ(window.SelectedKind(), vk::Speed);
}

}  // namespace
}  // namespace velomar
