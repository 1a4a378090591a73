#pragma once
// "Datei > Track exportieren...": asks for a file through the dialog service
// and writes the loaded track as GPX, CSV or KML, by the chosen extension; the
// KML carries the map picture as a GroundOverlay when the picture is calibrated.

#include <QString>

#include "platform/colour32.h"
#include "platform/dialog_service.h"
#include "track/gps.h"

class QWidget;

namespace velomar {

class TfrmMap;

// The save dialog's settings for a log LogFileName (its folder, its name with ".gpx").
TFileDialogOptions TrackExportDialogOptions(const QString& logFileName);

// Runs the command. LogFileName is the loaded log (empty when none is loaded);
// Map may be null; Settings choose the positions and correct the heights.
// Errors leave as exceptions (EInOutError).
void ExportTrack(QWidget* parent, const TVelomarList& tracks, const TTrackSettings& settings,
                 const QString& logFileName, const TfrmMap* map, TColor32 lineColour);

}  // namespace velomar
