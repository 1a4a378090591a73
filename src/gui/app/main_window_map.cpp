// The main window's part in the map's calibration and picture: "Bearbeiten"
// with the undo and redo of calibration steps, the entries of "Karte" that
// edit, reset and close, and the status panel in which the map says where the
// track lies.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/main_window.h"
#include "map/map_window.h"

namespace velomar {

void TfrmGPSmain::CreateMapActions() {
    acUndo = NewAction("acUndo", "Edit", QStringLiteral("R\u00fcckg\u00e4ngig"), &TfrmGPSmain::acUndoExecute);
    acRedo = NewAction("acRedo", "Edit", QStringLiteral("Wiederholen"), &TfrmGPSmain::acRedoExecute);
    acEditCalibration = NewAction("acEditCalibration", "Karte", QStringLiteral("Kalibrierung bearbeiten"),
                                  &TfrmGPSmain::acEditCalibrationExecute, true);
    acResetCalibration = NewAction("acResetCalibration", "Karte", QStringLiteral("Kalibrierung zur\u00fccksetzen"),
                                   &TfrmGPSmain::acResetCalibrationExecute);
    acClosePicture =
        NewAction("acClosePicture", "Karte", QStringLiteral("Karte schlie\u00dfen"), &TfrmGPSmain::acClosePictureExecute);
    // The desktop's keys, also while a tool window has the focus (a text
    // being edited there keeps them for itself).
    acUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {acUndo, acRedo}) {
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }
    for (QAction* action : {acUndo, acRedo, acResetCalibration, acClosePicture}) action->setEnabled(false);
}

// After "Datei", where desktop programs have it.
void TfrmGPSmain::CreateEditMenu() {
    QMenu* edit = MainMenu1->addMenu(QStringLiteral("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("Bearbeiten1"));
    edit->addAction(acUndo);
    edit->addAction(acRedo);
}

void TfrmGPSmain::AddCalibrationEntries(QMenu* map) {
    map->addAction(acEditCalibration);
    map->addAction(acKarteReferenzpunkte);
    map->addAction(acResetCalibration);
    map->addSeparator();
    map->addAction(acClosePicture);
}

void TfrmGPSmain::ConnectMapWindow() {
    MapStatusPanel = new QLabel(StatusBar1);
    MapStatusPanel->setObjectName(QStringLiteral("StatusBar1PanelMap"));
    MapStatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MapStatusPanel->setContentsMargins(2, 0, 2, 0);
    // Gives way to a narrow window like the file name's panel beside it.
    MapStatusPanel->setMinimumWidth(1);
    StatusBar1->addPermanentWidget(MapStatusPanel);
    MapStatusPanel->hide();
    connect(frmMap, &TfrmMap::CalibrationStateChanged, this, [this] { UpdateMapActions(); });
    connect(frmMap, &TfrmMap::StatusTextChanged, this, [this](const QString& text) {
        MapStatusPanel->setText(text);
        MapStatusPanel->setToolTip(text);
        MapStatusPanel->setVisible(!text.isEmpty());
    });
    UpdateMapActions();
}

void TfrmGPSmain::UpdateMapActions() {
    if (frmMap == nullptr) return;
    // The calibration belongs to the picture: with a tile map it rests.
    const bool picture = !frmMap->HasTiles();
    acUndo->setEnabled(picture && frmMap->CanUndoCalibration());
    acRedo->setEnabled(picture && frmMap->CanRedoCalibration());
    acEditCalibration->setEnabled(picture);
    acEditCalibration->setChecked(frmMap->EditingCalibration());
    acResetCalibration->setEnabled(picture && !frmMap->CalibrationIsLoaded());
    acClosePicture->setEnabled(picture && frmMap->HasPicture());
}

void TfrmGPSmain::acUndoExecute() { frmMap->UndoCalibration(); }

void TfrmGPSmain::acRedoExecute() { frmMap->RedoCalibration(); }

void TfrmGPSmain::acEditCalibrationExecute() { frmMap->SetEditCalibration(!acEditCalibration->isChecked()); }

void TfrmGPSmain::acResetCalibrationExecute() { frmMap->ResetCalibration(); }

void TfrmGPSmain::acClosePictureExecute() { frmMap->ClosePicture(); }

}  // namespace velomar
