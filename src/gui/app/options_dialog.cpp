/*
 * Builds a dialog of fixed size from four stacked panels and keeps its values in the widgets
 * alone. The getters and setters read and write those widgets directly, so a caller fills them,
 * runs ShowModal and reads them back. Cancelling does not restore earlier values, which makes the
 * modal result decide whether the getters may be used. One shared method greys the geoid choice
 * whenever either of the two switches it depends on changes.
 */
#include "app/options_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "platform/numeric_field.h"
#include "platform/ui_fonts.h"

namespace velomar {

namespace {

constexpr int ClientWidth = 576;
// The sum of the panel heights: 21 + 140 + 25 + 41 = 227. A panel that grows moves the ones below
// it and this value.
constexpr int ClientHeight = 227;

// Returns the widget with its own type, so creating, naming and assigning fit into one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Places a control that sizes itself to its caption at (X, Y). A caption too
// wide for the rest of its parent is set in the condensed cut of the font,
// which the dialog's layout, made for a narrower face, needs for its longest
// captions.
template <typename T>
void PlaceFitted(T* widget, int x, int y) {
    // The hint depends on font and caption, so both must be final before the call, and the parent
    // must already have its width. At x = 12 in a panel 576 wide, 564 pixels are left.
    QSize size = widget->sizeHint();
    const int room = widget->parentWidget()->width() - x;
    if (size.width() > room) {
        QFont font = widget->font();
        font.setStretch(QFont::Condensed);
        widget->setFont(font);
        // Measured again, because the first hint belongs to the wider font. A caption that is
        // still too wide is cut to the room by the std::min below.
        size = widget->sizeHint();
    }
    widget->setGeometry(x, y, std::min(size.width(), room), size.height());
}

QFrame* Panel(QWidget* parent, const char* name, int y, int height, bool bevel) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setGeometry(0, y, ClientWidth, height);
    if (bevel) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
    }
    return panel;
}

TNumericField* Field(QWidget* parent, const char* name, int x, int y, double min, double max, double value) {
    auto* field = Named(new TNumericField(parent), name);
    field->setGeometry(x, y, 53, 21);
    field->SetDecimals(1);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetValue(value);
    return field;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(x, y, 75, 25);
    return button;
}

}  // namespace

TfrmOptionen::TfrmOptionen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptionen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    // Qt::CustomizeWindowHint turns off the default title bar hints, so just the title and the
    // close box named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before any child is placed: the children inherit this font, and PlaceFitted measures
    // their captions with it.
    setFont(UiFontPixels(11));
    setFixedSize(ClientWidth, ClientHeight);

    Panel1 = Panel(this, "Panel1", 0, 21, true);
    Profil = Named(new QLabel(QStringLiteral("Profil"), Panel1), "Profil");
    // The font has to change before PlaceFitted, or the label would be sized for the dialog's own
    // font.
    Profil->setFont(UiFontPixels(11, true));
    PlaceFitted(Profil, 4, 4);

    panOptProfil = Panel(this, "panOptProfil", 21, 140, false);
    cbGeoidUserKorr = Named(new QCheckBox(QStringLiteral(
        "Wenn im Logfile keine H\u00F6henkorrektur (Geoid) gefunden wurde, dann folgenden Wert zur Korrektur benutzen:"),
        panOptProfil), "cbGeoidUserKorr");
    PlaceFitted(cbGeoidUserKorr, 12, 8);
    // Matches the value field, which starts enabled; no signal is connected yet that would bring
    // the two into line.
    cbGeoidUserKorr->setChecked(true);
    dfGeoidUserKorr = Field(panOptProfil, "dfGeoidUserKorr", 40, 28, -9999, 9999, -48.0);
    dfGeoidUserKorr->setToolTip(QStringLiteral("Geoid-Korrektur in Metern"));
    Label1 = Named(new QLabel(QStringLiteral(
        "Meter (negative Wert um H\u00F6he vom Empf\u00E4nger nach unten zu korrigieren)"), panOptProfil), "Label1");
    PlaceFitted(Label1, 96, 32);
    Label2 = Named(new QLabel(QStringLiteral("Default Maximum-Wert f\u00FCr HDOP-Anzeige:"), panOptProfil), "Label2");
    PlaceFitted(Label2, 12, 60);
    dfHDOPMax = Field(panOptProfil, "dfHDOPMax", 40, 76, 0.1, 9999, 5.0);
    dfHDOPMax->setToolTip(QStringLiteral("Obergrenze der HDOP-Anzeige im Profil"));
    cbUseInvalid = Named(new QCheckBox(QStringLiteral(
        "Auch ung\u00FCltige NMEA-Positionen (GGA.Quality <> 1) auswerten/anzeigen"), panOptProfil), "cbUseInvalid");
    PlaceFitted(cbUseInvalid, 12, 108);
    cbUseInvalid->setChecked(false);
    labGeoidMode = Named(new QLabel(QStringLiteral("Korrekturwert f\u00FCr Logs aktueller Empf\u00E4nger:"),
                                    panOptProfil), "labGeoidMode");
    PlaceFitted(labGeoidMode, 300, 60);
    rbGeoidAuto = Named(new QRadioButton(QStringLiteral("automatisch"), panOptProfil), "rbGeoidAuto");
    rbGeoidAuto->setToolTip(QStringLiteral(
        "NMEA-Positionen ohne Geoid-Angabe: die Geoid-H\u00F6he des EGM96 an der Position "
        "(PROJ, egm96_15.gtx); GPSU- und PocketGPS-H\u00F6hen bleiben, wie sie sind"));
    PlaceFitted(rbGeoidAuto, 312, 78);
    rbGeoidFixed = Named(new QRadioButton(QStringLiteral("fester Wert"), panOptProfil), "rbGeoidFixed");
    rbGeoidFixed->setToolTip(QStringLiteral("NMEA-Positionen ohne Geoid-Angabe: der Wert links oben"));
    // Placed after the real end of its neighbour, whose width depends on the font. QRect::right()
    // is the last pixel inside: a button 80 wide at 312 ends at 391, so this one starts at 408,
    // leaving 16 pixels free.
    PlaceFitted(rbGeoidFixed, rbGeoidAuto->geometry().right() + 17, 78);
    // Both radio buttons have the same parent, so Qt makes them exclude each other and no button
    // group is needed.
    rbGeoidAuto->setChecked(true);

    panOptImport = Panel(this, "panOptImport", 161, 25, false);
    cbModernLogs = Named(new QCheckBox(QStringLiteral(
        "Logs aktueller Empf\u00E4nger lesen (alle Satellitensysteme, GPSU-Kopfangaben)"), panOptImport),
        "cbModernLogs");
    PlaceFitted(cbModernLogs, 12, 4);
    cbModernLogs->setChecked(true);

    // Counted from the bottom: 227 - 41 = 186, just where panOptImport ends (161 + 25).
    Panel2 = Panel(this, "Panel2", ClientHeight - 41, 41, false);
    pbOk = Button(Panel2, "pbOk", QStringLiteral("OK"), 196, 8);
    pbOk->setDefault(true);
    pbCancel = Button(Panel2, "pbCancel", QStringLiteral("Abbrechen"), 284, 8);
    // The correction value can be edited exactly while its switch is on.
    connect(cbGeoidUserKorr, &QCheckBox::toggled, dfGeoidUserKorr, &QWidget::setEnabled);
    // The choice counts while the correction is on and logs are read as today's.
    connect(cbGeoidUserKorr, &QCheckBox::toggled, this, &TfrmOptionen::EnableGeoidMode);
    // The slot takes no argument and reads both boxes itself, so it does not matter which of them
    // was toggled.
    connect(cbModernLogs, &QCheckBox::toggled, this, &TfrmOptionen::EnableGeoidMode);
    // The connections act only on later changes; this call sets the state to begin with.
    EnableGeoidMode();
    connect(pbOk, &QPushButton::clicked, this, &TfrmOptionen::pbOkClick);
    connect(pbCancel, &QPushButton::clicked, this, &TfrmOptionen::pbCancelClick);

    // Each call puts its second widget right after its first, so the chain must run from front to
    // back. Left to the order of creation, Tab would reach dfHDOPMax before the geoid buttons.
    setTabOrder(cbGeoidUserKorr, dfGeoidUserKorr);
    setTabOrder(dfGeoidUserKorr, rbGeoidAuto);
    setTabOrder(rbGeoidAuto, rbGeoidFixed);
    setTabOrder(rbGeoidFixed, dfHDOPMax);
    setTabOrder(dfHDOPMax, cbUseInvalid);
    setTabOrder(cbUseInvalid, cbModernLogs);
    setTabOrder(cbModernLogs, pbOk);
    setTabOrder(pbOk, pbCancel);
    cbGeoidUserKorr->setFocus();
}

bool TfrmOptionen::GeoidUserKorrJN() const { return cbGeoidUserKorr->isChecked(); }

// toggled is emitted only when the state changes. The explicit calls keep the field and the geoid
// choice right even when value equals the present state.
void TfrmOptionen::SetGeoidUserKorrJN(bool value) {
    cbGeoidUserKorr->setChecked(value);
    dfGeoidUserKorr->setEnabled(value);
    EnableGeoidMode();
}

// Returns the number even while the field is disabled; whether it applies is told by
// GeoidUserKorrJN.
double TfrmOptionen::GeoidUserKorrVal() const { return dfGeoidUserKorr->Value(); }

void TfrmOptionen::SetGeoidUserKorrVal(double value) { dfGeoidUserKorr->SetValue(value); }

double TfrmOptionen::HDOPMax() const { return dfHDOPMax->Value(); }

void TfrmOptionen::SetHDOPMax(double value) { dfHDOPMax->SetValue(value); }

bool TfrmOptionen::UseInvalid() const { return cbUseInvalid->isChecked(); }

void TfrmOptionen::SetUseInvalid(bool value) { cbUseInvalid->setChecked(value); }

bool TfrmOptionen::ModernLogs() const { return cbModernLogs->isChecked(); }

// As in SetGeoidUserKorrJN, the explicit call covers a value that changes nothing and so emits no
// signal.
void TfrmOptionen::SetModernLogs(bool value) {
    cbModernLogs->setChecked(value);
    EnableGeoidMode();
}

// Tells which button is chosen, also while both are greyed. Since they exclude each other, testing
// one is enough.
TGeoidMode TfrmOptionen::GeoidMode() const {
    return rbGeoidFixed->isChecked() ? TGeoidMode::Fixed : TGeoidMode::Auto;
}

// Checking one button unchecks the other, and this works while they are disabled, so the setters
// may be called in any order.
void TfrmOptionen::SetGeoidMode(TGeoidMode mode) {
    (mode == TGeoidMode::Fixed ? rbGeoidFixed : rbGeoidAuto)->setChecked(true);
}

// Changes only whether the choice can be made, never the choice itself: with "fester Wert" chosen,
// switching cbModernLogs off and on again brings it back unchanged.
void TfrmOptionen::EnableGeoidMode() {
    const bool counts = cbGeoidUserKorr->isChecked() && cbModernLogs->isChecked();
    labGeoidMode->setEnabled(counts);
    rbGeoidAuto->setEnabled(counts);
    rbGeoidFixed->setEnabled(counts);
}

TModalResult TfrmOptionen::ShowModal() { return Dialogs().ExecModal(*this); }

// Closes the dialog without copying anything; the widgets keep the values for the getters.
void TfrmOptionen::pbOkClick() { accept(); }

// Edited values stay in the widgets, so a dialog shown again has to be filled anew by its setters.
void TfrmOptionen::pbCancelClick() { reject(); }

}  // namespace velomar
