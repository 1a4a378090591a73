#include "app/about_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/about_picture.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr int ClientWidth = 240;
constexpr int ClientHeight = 220;

// Light text for the labels over the dark sky of the picture.
const QColor TextOverPicture(232, 240, 255);

QLabel* PictureLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TextOverPicture);
    label->setPalette(palette);
    return label;
}

// Sizes Label to its text and places its right edge RightGap pixels from the
// window's right edge.
void PlaceRightAligned(QLabel* label, int rightGap, int top) {
    const QSize size = label->sizeHint();
    label->setGeometry(ClientWidth - rightGap - size.width(), top, size.width(), size.height());
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent, const std::string& version) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(UiFontPixels(11));
    setFixedSize(ClientWidth, ClientHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, AboutPictureWidth, AboutPictureHeight);
    Image1->setPixmap(QPixmap::fromImage(AboutPicture()));

    labVersion = PictureLabel(this, "labVersion");
    Label1 = PictureLabel(this, "Label1");
    Label1->setText(QString::fromLatin1(AboutWebAddress));
    PlaceRightAligned(Label1, 5, 32);

    Button1 = new QPushButton(QStringLiteral("Schlie\u00DFen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(80, 188, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);
    Button1->setFocus();

    FormCreate(version);
}

void TfrmAbout::FormCreate(const std::string& version) {
    // Plain text: an "&" in the version is shown as itself.
    labVersion->setText(QStringLiteral("Version ") + UiText(version));
    PlaceRightAligned(labVersion, 3, 12);
}

void TfrmAbout::Button1Click() { done(Accepted); }

TModalResult TfrmAbout::ShowModal() { return Dialogs().ExecModal(*this); }

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    // Button1 is the cancel button as well: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace velomar
