#pragma once
// The about box: picture, version and web address.

#include <QDialog>

#include <string>

#include "platform/dialog_service.h"
#include "platform/version_record.h"

class QLabel;
class QPushButton;

namespace velomar {

// The maker's web address, shown under the version.
inline constexpr const char* AboutWebAddress = "velomar.example.org";

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    // Version is the file version string (Windows-1252) that the box shows.
    explicit TfrmAbout(QWidget* parent = nullptr, const std::string& version = FileVersionString());

    TModalResult ShowModal();

    // Sets the text of labVersion: "Version " and the version string.
    void FormCreate(const std::string& version);
    // Closes the box with the result OK.
    void Button1Click();

    QLabel* Image1;
    QLabel* labVersion;
    QLabel* Label1;
    QPushButton* Button1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velomar
