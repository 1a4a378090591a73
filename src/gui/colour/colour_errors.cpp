// The colour window's errors against a reference: while a comparison has
// errors, a right click into the window offers "Abweichung horizontal",
// "Abweichung Höhe", "Abweichung längs" and "Abweichung quer" as the value the
// tracks are coloured by. Without errors the window is as it always was.
#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include <string>

#include "colour/colour_window.h"
#include "platform/ui_text.h"

namespace velomar {

// Switches the context menu on or off and does nothing when the state is unchanged. The menu is
// built on first need and then kept, so its signals are connected once however often errors come
// and go.
void TfrmFarbenType::SetErrorKindsAvailable(bool available) {
    if (available == errorsAvailable_) return;
    errorsAvailable_ = available;
    if (available) {
        if (pmAbweichung == nullptr) {
            pmAbweichung = new QMenu(this);
            pmAbweichung->setObjectName(QStringLiteral("pmAbweichung"));
            for (TValueKind kind : kErrorKinds) {
                QAction* action = pmAbweichung->addAction(UiText(std::string(ValueKindText(kind).Caption)));
                action->setObjectName(QStringLiteral("acFarbeAbweichung%1").arg(kind));
                action->setCheckable(true);
                connect(action, &QAction::triggered, this, [this, kind] { SetErrorKind(kind); });
            }
            connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
                // Ticks are set anew at each opening, because a radio button may have ended the
                // error kind since. The action is found by the kind's number in its object name.
                for (QAction* action : pmAbweichung->actions())
                    action->setChecked(action->objectName() == QStringLiteral("acFarbeAbweichung%1").arg(errorKind_));
                pmAbweichung->popup(mapToGlobal(pos));
            });
        }
        setContextMenuPolicy(Qt::CustomContextMenu);
        return;
    }
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Errors are gone, so the radio button chosen before them takes effect again.
    if (errorKind_ != vk::None) SetErrorKind(vk::None);
}

void TfrmFarbenType::SetErrorKind(TValueKind kind) {
    if (kind != vk::None && !IsErrorKind(kind)) return;
    const QList<QRadioButton*> radios = findChildren<QRadioButton*>();
    // Remembers the radio buttons only on entering an error kind. On a change from one error kind
    // to another they are all unchecked already, and the memory would be lost.
    if (kind != vk::None && errorKind_ == vk::None) {
        radioKindBeforeError_ = vk::None;
        for (QRadioButton* radio : radios) {
            if (radio->isChecked()) radio->setProperty("checkedBeforeError", true);
            else radio->setProperty("checkedBeforeError", false);
        }
    }
    // Without the block, restoring a button would run rbHDOPClick through its toggled signal and
    // announce the change twice.
    for (QRadioButton* radio : radios) radio->blockSignals(true);
    if (kind != vk::None) {
        for (QRadioButton* radio : radios) {
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // for a moment.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    } else {
        for (QRadioButton* radio : radios) {
            if (radio->property("checkedBeforeError").toBool()) radio->setChecked(true);
        }
    }
    for (QRadioButton* radio : radios) radio->blockSignals(false);
    errorKind_ = kind;
    // SelectedKind reads errorKind_, so this has to follow the assignment.
    const bool single = SelectedKind() == vk::SingleColour;
    imgSingle->setVisible(single);
    imgMin->setVisible(!single);
    imgMid->setVisible(!single);
    imgMax->setVisible(!single);
    PaintSamples();
    ShowScaleValues();
    if (OnColoursChanged) OnColoursChanged(this);
}

}  // namespace velomar
