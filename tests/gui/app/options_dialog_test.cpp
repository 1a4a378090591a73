/*
 * Pins down the options dialog TfrmOptionen: its first values, look and layout, the rules that
 * enable its controls, and how it closes. Each test builds a dialog of its own and reaches it by
 * two routes, the setters and getters a caller uses and the clicks and keys a user makes, because
 * both have to lead to the same state. Tests that need the dialog open set TFakeDialogs::OnModal
 * first; ShowModal() then runs that callback in the user's place and answers how the dialog ended.
 * Expected texts carry a decimal comma except where a test switches the number format itself.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <vector>

#include "app/options_dialog.h"
#include "platform/format_settings.h"
#include "platform/numeric_field.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

TEST(OptionsDialog, FirstStartValuesInTheLocalesFormat) {
    struct Case {
        bool german;
        const char* geoid;
        const char* hdop;
    };
    // The same two numbers are expected in both formats and only their spelling differs: -48.0
    // reads "-48,0" in German and "-48.0" in English.
    for (const Case c : {Case{true, "-48,0", "5,0"}, Case{false, "-48.0", "5.0"}}) {
        SCOPED_TRACE(c.geoid);
        // Declared ahead of the dialog, so the format is already in force while the constructor
        // fills the fields, and is given back only after the dialog is gone.
        TScopedFormatSettings scope(c.german ? TFormatSettings::German() : TFormatSettings::English());
        TfrmOptionen d;
        EXPECT_TRUE(d.GeoidUserKorrJN());
        EXPECT_TRUE(d.dfGeoidUserKorr->isEnabled());
        EXPECT_EQ(d.dfGeoidUserKorr->text(), QString::fromLatin1(c.geoid));
        EXPECT_DOUBLE_EQ(d.GeoidUserKorrVal(), -48.0);
        EXPECT_EQ(d.dfHDOPMax->text(), QString::fromLatin1(c.hdop));
        EXPECT_DOUBLE_EQ(d.HDOPMax(), 5.0);
        EXPECT_FALSE(d.UseInvalid());
    }
}

TEST(OptionsDialog, WindowCaptionSizeFontAndFrame) {
    TfrmOptionen d;
    EXPECT_EQ(d.objectName(), QStringLiteral("frmOptionen"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(d.size(), QSize(576, 227));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    // QFontInfo tells which font Qt really found, whereas font().family() would only repeat the
    // one asked for. The test therefore needs DejaVu Sans installed.
    EXPECT_EQ(QFontInfo(d.font()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(d.font().pixelSize(), 11);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
    // The mask joins three flags, so a single one of them being set is enough to fail.
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(d.Profil->font().bold());
}

TEST(OptionsDialog, ControlsByNameWithPlacesAndCaptions) {
    TfrmOptionen d;
    struct Case {
        const char* name;
        const char* parent;
        QPoint at;
        QSize size;  // empty: sized to the caption
        QString caption;
    };
    // Places count from the parent's corner, not the dialog's. The panels stack downwards: Panel1
    // takes rows 0 to 20, panOptProfil starts at 21 and is 140 high, so it ends before 161, and
    // Panel2 runs from 186 to the dialog's height of 227. Captions given as {} belong to panels
    // and number fields, for which no text is compared.
    const Case cases[] = {
        {"Panel1", "frmOptionen", {0, 0}, {576, 21}, {}},
        {"Profil", "Panel1", {4, 4}, {}, QStringLiteral("Profil")},
        {"panOptProfil", "frmOptionen", {0, 21}, {576, 140}, {}},
        {"cbGeoidUserKorr", "panOptProfil", {12, 8}, {},
         QStringLiteral("Wenn im Logfile keine Höhenkorrektur (Geoid) gefunden wurde, dann folgenden Wert "
                        "zur Korrektur benutzen:")},
        {"dfGeoidUserKorr", "panOptProfil", {40, 28}, {53, 21}, {}},
        {"Label1", "panOptProfil", {96, 32}, {},
         QStringLiteral("Meter (negative Wert um Höhe vom Empfänger nach unten zu korrigieren)")},
        {"Label2", "panOptProfil", {12, 60}, {}, QStringLiteral("Default Maximum-Wert für HDOP-Anzeige:")},
        {"dfHDOPMax", "panOptProfil", {40, 76}, {53, 21}, {}},
        {"cbUseInvalid", "panOptProfil", {12, 108}, {},
         QStringLiteral("Auch ungültige NMEA-Positionen (GGA.Quality <> 1) auswerten/anzeigen")},
        {"Panel2", "frmOptionen", {0, 186}, {576, 41}, {}},
        {"pbOk", "Panel2", {196, 8}, {75, 25}, QStringLiteral("OK")},
        {"pbCancel", "Panel2", {284, 8}, {75, 25}, QStringLiteral("Abbrechen")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search goes through all levels of children, so the parent has to be checked
        // separately below.
        auto* w = d.findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(c.parent));
        EXPECT_EQ(w->pos(), c.at);
        // A QSize made from {} is -1 by -1 and counts as empty, which skips the size check for
        // controls whose width depends on the font.
        if (!c.size.isEmpty()) {
            EXPECT_EQ(w->size(), c.size);
        }
        // Every caption is shown whole and stays inside its panel.
        EXPECT_LE(w->geometry().right(), w->parentWidget()->width() - 1);
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width());
        }
        // Buttons have a fixed width, so the text itself is measured: with 12 pixels kept for the
        // border, a caption on a 75 pixel button may take up 63.
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 12, button->width());
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), c.caption);
        }
        // QAbstractButton is the common base of check boxes and push buttons, so this one cast
        // covers both kinds.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(button->text(), c.caption);
        }
    }
    // QDialog presses its default button on Enter, so this must be OK and not Cancel.
    EXPECT_TRUE(d.pbOk->isDefault());
    EXPECT_FALSE(d.pbCancel->isDefault());
    EXPECT_EQ(d.Panel1->frameShape(), QFrame::Panel);
    EXPECT_EQ(d.panOptProfil->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(d.Panel2->frameShape(), QFrame::NoFrame);
    // The geoid check box ends above its value field.
    EXPECT_LE(d.cbGeoidUserKorr->geometry().bottom(), d.dfGeoidUserKorr->geometry().top());
}

// The ranges describe the fields and are no promise about the getters: OutOfRangeHdopStaysAfterOk
// types 0, below the minimum of 0.1, and HDOPMax() answers 0.
TEST(OptionsDialog, FieldsHaveOneDecimalAndTheirRanges) {
    TfrmOptionen d;
    EXPECT_EQ(d.dfGeoidUserKorr->Decimals(), 1);
    EXPECT_DOUBLE_EQ(d.dfGeoidUserKorr->MinValue(), -9999);
    EXPECT_DOUBLE_EQ(d.dfGeoidUserKorr->MaxValue(), 9999);
    EXPECT_EQ(d.dfHDOPMax->Decimals(), 1);
    EXPECT_DOUBLE_EQ(d.dfHDOPMax->MinValue(), 0.1);
    EXPECT_DOUBLE_EQ(d.dfHDOPMax->MaxValue(), 9999);
}

TEST(OptionsDialog, SettersAndGetters) {
    TfrmOptionen d;
    d.SetGeoidUserKorrJN(false);
    d.SetGeoidUserKorrVal(12.5);
    d.SetHDOPMax(20);
    d.SetUseInvalid(true);
    EXPECT_FALSE(d.GeoidUserKorrJN());
    EXPECT_DOUBLE_EQ(d.GeoidUserKorrVal(), 12.5);
    EXPECT_EQ(d.dfGeoidUserKorr->text(), QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(d.HDOPMax(), 20.0);
    EXPECT_EQ(d.dfHDOPMax->text(), QStringLiteral("20,0"));
    EXPECT_TRUE(d.UseInvalid());
    // Values round to the field's one decimal.
    d.SetGeoidUserKorrVal(-47.96);
    // The getter answers the rounded number, not the one handed in: -47.96 is nearest to -48.0. A
    // setting finer than a tenth does not survive the way through the dialog.
    EXPECT_DOUBLE_EQ(d.GeoidUserKorrVal(), -48.0);
}

// The reading of today's receivers' logs: one check box in the free band between
// the profile options and the buttons; the dialog keeps its size and places.
TEST(OptionsDialog, ModernLogsCheckBox) {
    TfrmOptionen d;
    // Finding the control by name and comparing it with the member ties the two together, so
    // neither can be renamed or replaced alone.
    ASSERT_EQ(d.findChild<QCheckBox*>(QStringLiteral("cbModernLogs")), d.cbModernLogs);
    EXPECT_EQ(d.panOptImport->objectName(), QStringLiteral("panOptImport"));
    EXPECT_EQ(d.panOptImport->parentWidget(), &d);
    EXPECT_EQ(d.panOptImport->geometry(), QRect(0, 161, 576, 25));
    EXPECT_EQ(d.panOptImport->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(d.cbModernLogs->parentWidget(), d.panOptImport);
    EXPECT_EQ(d.cbModernLogs->pos(), QPoint(12, 4));
    EXPECT_EQ(d.cbModernLogs->text(),
              QStringLiteral("Logs aktueller Empfänger lesen (alle Satellitensysteme, GPSU-Kopfangaben)"));
    // Whole, inside its band, clear of the panels around it.
    EXPECT_GE(d.cbModernLogs->width(), d.cbModernLogs->sizeHint().width());
    // QRect's right() and bottom() name the last pixel inside, so 575 and 24 are the last column
    // and row of a band of 576 x 25.
    EXPECT_LE(d.cbModernLogs->geometry().right(), 575);
    EXPECT_LE(d.cbModernLogs->geometry().bottom(), 24);
    // The panels touch without gap or overlap: 21 + 140 = 161 is the band's first row, and 161 +
    // 25 = 186 is Panel2's.
    EXPECT_EQ(d.panOptProfil->geometry().bottom() + 1, d.panOptImport->geometry().top());
    EXPECT_EQ(d.panOptImport->geometry().bottom() + 1, d.Panel2->geometry().top());
    EXPECT_EQ(d.size(), QSize(576, 227));

    EXPECT_TRUE(d.ModernLogs());  // on at the first start
    d.SetModernLogs(false);
    EXPECT_FALSE(d.cbModernLogs->isChecked());
    EXPECT_FALSE(d.ModernLogs());
    d.cbModernLogs->click();
    EXPECT_TRUE(d.ModernLogs());

    // Tab goes from the invalid-positions switch to it, then to OK.
    TFakeDialogs dialogs;
    // Declared after the fake it refers to, and so destroyed before it.
    TScopedDialogs scope(dialogs);
    dialogs.OnModal = [&](QDialog&) {
        // Qt reports a focus widget only while one of the program's windows is active, so the Tab
        // checks have to wait for activation.
        d.activateWindow();
        // A failed ASSERT in a lambda leaves only the lambda; the test itself goes on after
        // ShowModal().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.cbUseInvalid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.cbUseInvalid, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.cbModernLogs);
        QTest::keyClick(d.cbModernLogs, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.pbOk);
        d.pbCancelClick();
    };
    EXPECT_EQ(d.ShowModal(), TModalResult::Cancel);
}

TEST(OptionsDialog, GeoidSwitchOffDisablesTheValueField) {
    TfrmOptionen d;
    d.SetGeoidUserKorrJN(false);
    EXPECT_FALSE(d.cbGeoidUserKorr->isChecked());
    EXPECT_FALSE(d.dfGeoidUserKorr->isEnabled());
    d.SetGeoidUserKorrJN(true);
    EXPECT_TRUE(d.dfGeoidUserKorr->isEnabled());
    // Ticking in the open dialog enables the field at once, unticking disables it.
    d.SetGeoidUserKorrJN(false);
    d.cbGeoidUserKorr->click();
    EXPECT_TRUE(d.GeoidUserKorrJN());
    EXPECT_TRUE(d.dfGeoidUserKorr->isEnabled());
    d.cbGeoidUserKorr->click();
    EXPECT_FALSE(d.dfGeoidUserKorr->isEnabled());
}

// Where the correction of today's NMEA logs takes its separation: automatic
// (EGM96) at the first start, the fixed value as the other choice; the choice
// counts, and can be made, while the correction and today's reading are on.
TEST(OptionsDialog, GeoidModeChoice) {
    TfrmOptionen d;
    for (const char* name : {"labGeoidMode", "rbGeoidAuto", "rbGeoidFixed"}) {
        SCOPED_TRACE(name);
        auto* w = d.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), d.panOptProfil);
        // Whole, inside the panel, right of the HDOP maximum and below the correction's row.
        EXPECT_GE(w->width(), w->sizeHint().width());
        EXPECT_LE(w->geometry().right(), d.panOptProfil->width() - 1);
        // The limits come from the neighbouring controls instead of fixed pixels, because label
        // widths follow the font.
        EXPECT_GT(w->x(), d.Label2->geometry().right());
        EXPECT_GT(w->y(), d.Label1->geometry().bottom());
        EXPECT_LT(w->geometry().bottom(), d.cbUseInvalid->y());
    }
    EXPECT_EQ(d.labGeoidMode->text(), QStringLiteral("Korrekturwert für Logs aktueller Empfänger:"));
    EXPECT_EQ(d.rbGeoidAuto->text(), QStringLiteral("automatisch"));
    EXPECT_EQ(d.rbGeoidFixed->text(), QStringLiteral("fester Wert"));
    EXPECT_LT(d.rbGeoidAuto->geometry().right(), d.rbGeoidFixed->x());

    EXPECT_EQ(d.GeoidMode(), TGeoidMode::Auto);
    EXPECT_TRUE(d.rbGeoidAuto->isChecked());
    // Radio buttons under one parent exclude each other by default, so choosing one must also
    // clear the other.
    d.rbGeoidFixed->click();
    EXPECT_EQ(d.GeoidMode(), TGeoidMode::Fixed);
    EXPECT_FALSE(d.rbGeoidAuto->isChecked());
    d.SetGeoidMode(TGeoidMode::Auto);
    EXPECT_EQ(d.GeoidMode(), TGeoidMode::Auto);

    struct Case {
        bool Correction, Modern, Enabled;
    };
    // All four combinations: the choice is open only with both switches on. Each case sets both,
    // so none depends on the one before.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.Correction << c.Modern);
        d.SetGeoidUserKorrJN(c.Correction);
        d.SetModernLogs(c.Modern);
        EXPECT_EQ(d.rbGeoidAuto->isEnabled(), c.Enabled);
        EXPECT_EQ(d.rbGeoidFixed->isEnabled(), c.Enabled);
        EXPECT_EQ(d.labGeoidMode->isEnabled(), c.Enabled);
        // Clicked in the open dialog as well.
        d.cbModernLogs->click();
        // Two clicks bring the switch back to where the setter left it, so the same state is
        // expected. With the correction on and c.Modern true, the buttons must be greyed and then
        // released again.
        d.cbModernLogs->click();
        EXPECT_EQ(d.rbGeoidAuto->isEnabled(), c.Enabled);
    }
    // The choice outlives being greyed out.
    d.SetGeoidMode(TGeoidMode::Fixed);
    // The last case above left the correction off, so the radio buttons stay greyed through both
    // calls. GeoidMode() must answer the choice whether or not the buttons are enabled.
    d.SetModernLogs(false);
    d.SetModernLogs(true);
    EXPECT_EQ(d.GeoidMode(), TGeoidMode::Fixed);
}

TEST(OptionsDialog, ModalResultByKeyButtonAndCloseBox) {
    struct Case {
        const char* name;
        std::function<void(TfrmOptionen&)> act;
        TModalResult result;
    };
    const Case cases[] = {
        {"Enter in the geoid field", [](TfrmOptionen& d) { QTest::keyClick(d.dfGeoidUserKorr, Qt::Key_Return); },
         TModalResult::OK},
        {"keypad Enter on the check box",
         [](TfrmOptionen& d) { QTest::keyClick(d.cbUseInvalid, Qt::Key_Enter, Qt::KeypadModifier); },
         TModalResult::OK},
        {"Escape in the HDOP field", [](TfrmOptionen& d) { QTest::keyClick(d.dfHDOPMax, Qt::Key_Escape); },
         TModalResult::Cancel},
        {"pbOk", [](TfrmOptionen& d) { QTest::mouseClick(d.pbOk, Qt::LeftButton); }, TModalResult::OK},
        {"pbCancel", [](TfrmOptionen& d) { QTest::mouseClick(d.pbCancel, Qt::LeftButton); },
         TModalResult::Cancel},
        {"close box", [](TfrmOptionen& d) { d.close(); }, TModalResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmOptionen d;
        TFakeDialogs dialogs;
        TScopedDialogs scope(dialogs);
        bool closed = false;
        dialogs.OnModal = [&](QDialog& shown) {
            ASSERT_EQ(&shown, &d);
            c.act(d);
            // Read while ShowModal() is still running, so the action itself must have hidden the
            // dialog. The flag also stays false if the callback never runs or its ASSERT fails.
            closed = !d.isVisible();
        };
        EXPECT_EQ(d.ShowModal(), c.result);
        EXPECT_TRUE(closed);
        // Comparing the whole list also proves that just one modal window was shown.
        EXPECT_EQ(dialogs.ModalWindows, std::vector<QString>{QStringLiteral("frmOptionen")});
    }
}

TEST(OptionsDialog, MinusFlipsTheGeoidValueAndIsIgnoredForHdop) {
    TfrmOptionen d;
    // With the cursor in front of "-48,0" a plain line edit would insert a second sign. Here the
    // key turns the value's sign wherever it stands: -48 to 48 and back.
    d.dfGeoidUserKorr->setCursorPosition(0);
    QTest::keyClick(d.dfGeoidUserKorr, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(d.GeoidUserKorrVal(), 48.0);
    QTest::keyClick(d.dfGeoidUserKorr, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(d.GeoidUserKorrVal(), -48.0);
    QTest::keyClick(d.dfHDOPMax, Qt::Key_Minus);
    EXPECT_EQ(d.dfHDOPMax->text(), QStringLiteral("5,0"));
    EXPECT_DOUBLE_EQ(d.HDOPMax(), 5.0);
}

// The user types 0 as the HDOP maximum, tabs on and confirms: the value below
// the field's minimum stays, and no message interrupts.
TEST(OptionsDialog, OutOfRangeHdopStaysAfterOk) {
    TfrmOptionen d;
    TFakeDialogs dialogs;
    TScopedDialogs scope(dialogs);
    dialogs.OnModal = [&](QDialog&) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.dfHDOPMax->setFocus(Qt::TabFocusReason);
        // Selected text is replaced by the typed 0; without this the digit would only be added to
        // "5,0".
        d.dfHDOPMax->selectAll();
        QTest::keyClicks(d.dfHDOPMax, QStringLiteral("0"));
        QTest::keyClick(d.dfHDOPMax, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.cbUseInvalid);
        QTest::keyClick(d.cbUseInvalid, Qt::Key_Return);
    };
    EXPECT_EQ(d.ShowModal(), TModalResult::OK);
    // The typed "0" has been brought to the field's one decimal but not raised to the minimum of
    // 0.1.
    EXPECT_EQ(d.dfHDOPMax->text(), QStringLiteral("0,0"));
    EXPECT_DOUBLE_EQ(d.HDOPMax(), 0.0);
    EXPECT_TRUE(dialogs.Messages.empty());
}

// Cancel does not roll the controls back, so the getters answer the typed values afterwards. A
// caller must look at the result of ShowModal() before taking anything over.
TEST(OptionsDialog, CancelKeepsWhatWasTyped) {
    TfrmOptionen d;
    TFakeDialogs dialogs;
    TScopedDialogs scope(dialogs);
    dialogs.OnModal = [&](QDialog&) {
        d.dfGeoidUserKorr->selectAll();
        QTest::keyClicks(d.dfGeoidUserKorr, QStringLiteral("12,3"));
        d.cbUseInvalid->click();
        QTest::keyClick(d.dfGeoidUserKorr, Qt::Key_Escape);
    };
    EXPECT_EQ(d.ShowModal(), TModalResult::Cancel);
    EXPECT_DOUBLE_EQ(d.GeoidUserKorrVal(), 12.3);
    EXPECT_TRUE(d.UseInvalid());
}

TEST(OptionsDialog, CentredOverItsParent) {
    QWidget main;
    main.setGeometry(60, 40, 700, 500);  // inside the offscreen screen of 800 × 600
    main.show();
    TfrmOptionen d(&main);
    TFakeDialogs dialogs;
    TScopedDialogs scope(dialogs);
    QPoint centre;
    // The place is read while the dialog is up, since centring is only expected once it is shown.
    dialogs.OnModal = [&](QDialog&) { centre = d.geometry().center(); };
    d.ShowModal();
    // Centres are whole pixels, (409, 289) for the main window, and the dialog's height of 227 is
    // odd, so halving may cost a pixel; the two directions together may be off by 2.
    EXPECT_LE((centre - main.geometry().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace velomar
