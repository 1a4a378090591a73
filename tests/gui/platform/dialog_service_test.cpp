/*
 * Checks how texts reach the user: decoding from Windows-1252, the form of the message box, and
 * the guard that turns an escaping exception into such a box. Tests that would open a dialog first
 * put a fake in place through a scope object; the fake records each message and returns prepared
 * answers. The last test shows that scopes nest and give back the service they found.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <new>

#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/ui_language.h"
#include "platform/ui_text.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

TEST(UiText, DecodesWindows1252AndBreaksLinesAtCarriageReturns) {
    EXPECT_EQ(UiText("Fehler beim lesen NMEA-Datei:\r'x' ist kein g\xFCltiger Integerwert"),
              QStringLiteral("Fehler beim lesen NMEA-Datei:\n'x' ist kein gültiger Integerwert"));
    // A carriage return with a line feed counts as one break, not two.
    EXPECT_EQ(UiText("a\r\nb\rc"), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(UiText("48\xB0 7'"), QStringLiteral("48° 7'"));
    // The way back to bytes. The euro sign is 0x80 in Windows-1252 and does not exist in Latin-1,
    // so it tells the two apart.
    EXPECT_EQ(CoreText(QStringLiteral("Höhe €")), std::string("H\xF6he \x80"));
}

TEST(ErrorDisplay, ErrorIconTitleCaptionAndFullStop) {
    struct Case {
        QString text, shown;
    };
    // A full stop is added unless the text ends in one or in a blank; an empty text becomes a lone
    // full stop.
    const Case cases[] = {
        {QStringLiteral("Datei nicht gefunden"), QStringLiteral("Datei nicht gefunden.")},
        {QStringLiteral("Schon zu Ende."), QStringLiteral("Schon zu Ende.")},
        {QStringLiteral("Endet mit Leerzeichen "), QStringLiteral("Endet mit Leerzeichen ")},
        {QStringLiteral("Zeile:\n12"), QStringLiteral("Zeile:\n12.")},
        {QString(), QStringLiteral(".")},
    };
    for (const Case& c : cases) {
        test::TFakeDialogs dialogs;
        TScopedDialogs scope(dialogs);
        ShowErrorMessage(nullptr, c.text);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
        EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Velomar"));
        EXPECT_EQ(dialogs.Messages[0].Text, c.shown);
        EXPECT_EQ(dialogs.Messages[0].Buttons, unsigned{mbOK});
    }
}

TEST(ErrorDisplay, RunGuardedShowsWhatEscapesAndSkipsTheRest) {
    test::TFakeDialogs dialogs;
    TScopedDialogs scope(dialogs);
    bool rest = false;
    EXPECT_FALSE(RunGuarded(nullptr, [&] {
        throw EConvertError("'x' ist kein g\xFCltiger Integerwert");
        rest = true;
    }));
    EXPECT_FALSE(rest);
    // The text shown for this exception is the program's own German wording, not what the standard
    // library reports.
    EXPECT_FALSE(RunGuarded(nullptr, [] { throw std::bad_alloc(); }));
    EXPECT_TRUE(RunGuarded(nullptr, [&] { rest = true; }));
    EXPECT_TRUE(rest);
    // Two failures, two messages: the successful run in between the checks adds none.
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("'x' ist kein gültiger Integerwert."));
    EXPECT_EQ(dialogs.Messages[1].Text, QStringLiteral("Zu wenig Arbeitsspeicher."));
}

TEST(MessageDlg, CaptionIsVelomarAndTheAnswerComesBack) {
    test::TFakeDialogs dialogs;
    TScopedDialogs scope(dialogs);
    dialogs.MessageAnswers = {TModalResult::No};
    EXPECT_EQ(MessageDlg(nullptr, QStringLiteral("Speichern?"), TMsgKind::Question, mbYes | mbNo | mbCancel),
              TModalResult::No);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Velomar"));
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);
}

TEST(UiLanguage, QtsOwnDialogsSpeakGerman) {
    // The application object is dereferenced here, so the test program must have created it before
    // the tests run.
    ASSERT_TRUE(InstallGermanTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
}

TEST(DialogService, ScopesNestAndRestore) {
    test::TFakeDialogs outer;
    test::TFakeDialogs inner;
    // Compared by address only, to see that the outermost scope restores the very same object.
    IDialogService* real = &Dialogs();
    {
        TScopedDialogs a(outer);
        {
            TScopedDialogs b(inner);
            EXPECT_EQ(&Dialogs(), &inner);
        }
        EXPECT_EQ(&Dialogs(), &outer);
    }
    EXPECT_EQ(&Dialogs(), real);
}

}  // namespace
}  // namespace velomar
