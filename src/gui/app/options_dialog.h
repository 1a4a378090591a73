#pragma once
// The options dialog: the four evaluation options of the settings, and how logs are read.

#include <QDialog>

#include "platform/dialog_service.h"
#include "track/track_settings.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velomar {

class TNumericField;

class TfrmOptionen : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOptionen(QWidget* parent = nullptr);

    // The settings' GeoidUserKorrJN: the check box; setting it also enables or
    // disables the correction value field.
    bool GeoidUserKorrJN() const;
    void SetGeoidUserKorrJN(bool value);
    double GeoidUserKorrVal() const;
    void SetGeoidUserKorrVal(double value);
    double HDOPMax() const;
    void SetHDOPMax(double value);
    bool UseInvalid() const;
    void SetUseInvalid(bool value);
    // The settings' ModernLogs: logs of today's receivers.
    bool ModernLogs() const;
    void SetModernLogs(bool value);
    // The settings' GeoidMode: where the correction of today's NMEA logs takes
    // its separation. The choice can be made while both switches above are on.
    TGeoidMode GeoidMode() const;
    void SetGeoidMode(TGeoidMode mode);

    // Shows the dialog modally: OK after pbOk or Enter, Cancel after pbCancel,
    // Escape or the close box.
    TModalResult ShowModal();

    void pbOkClick();
    void pbCancelClick();

private:
    void EnableGeoidMode();

public:

    QFrame* Panel1;
    QLabel* Profil;
    QFrame* panOptProfil;
    QCheckBox* cbGeoidUserKorr;
    TNumericField* dfGeoidUserKorr;
    QLabel* Label1;
    QLabel* Label2;
    TNumericField* dfHDOPMax;
    QCheckBox* cbUseInvalid;
    // Beside the HDOP maximum: the geoid's choice for today's logs.
    QLabel* labGeoidMode;
    QRadioButton* rbGeoidAuto;
    QRadioButton* rbGeoidFixed;
    // Between the profile options and the buttons.
    QFrame* panOptImport;
    QCheckBox* cbModernLogs;
    QFrame* Panel2;
    QPushButton* pbOk;
    QPushButton* pbCancel;
};

}  // namespace velomar
