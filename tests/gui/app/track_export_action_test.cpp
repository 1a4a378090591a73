// "Datei > Track exportieren..." when the chosen file cannot be written: the
// general error display names the file and says what is wrong with it, as
// velomar-info does, and nothing is left beside the file.
#include "app/track_export_action.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "program_test.h"

namespace velomar {
namespace {

class TrackExportAction : public test::TProgramTest {};

TEST_F(TrackExportAction, AFileThatCannotBeWrittenIsNamedWithItsReason) {
    TfrmGPSmain& w = Start();
    OpenLog(QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/bu353s4.log"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner.gpx")));
    const QString readOnly = WriteFile(QStringLiteral("alt.gpx"), "alt");
    ASSERT_EQ(::chmod(readOnly.toLocal8Bit().constData(), 0444), 0);
    struct Case {
        QString FileName;
        QString Reason;
    };
    const Case cases[] = {
        {dir.filePath("ordner.gpx"), QStringLiteral("Unter diesem Namen steht ein Ordner.")},
        {QStringLiteral("/dev/null"), QStringLiteral("Das ist keine gew\u00f6hnliche Datei, sondern ein Ger\u00e4t.")},
        {dir.filePath("fehlt/aus.kml"), "Der Ordner \"" + dir.filePath("fehlt") + "\" existiert nicht."},
        {readOnly, QStringLiteral("Die Datei ist schreibgesch\u00fctzt.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName.toStdString());
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(c.FileName);
        w.acExportTrack->trigger();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
        EXPECT_EQ(dialogs.Messages[0].Text,
                  "Datei \"" + c.FileName + "\" kann nicht erstellt werden.\n" + c.Reason);
    }
    QFile file(readOnly);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"alt.gpx", "ordner.gpx"}));
}

}  // namespace
}  // namespace velomar
