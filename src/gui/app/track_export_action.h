#pragma once
// "Datei > Track exportieren...": asks for a file through the dialog service
// and writes the loaded track as GPX, CSV or KML, by the chosen extension; the
// KML carries the map picture as a GroundOverlay when the picture is calibrated.

#include <QString>

#include <optional>

#include "platform/colour32.h"
#include "platform/dialog_service.h"
#include "platform/saved_file.h"
#include "track/gps.h"

class QWidget;

namespace velomar {

class TfrmMap;

// The save dialog's settings for a log LogFileName (its folder, its name with ".gpx").
TFileDialogOptions TrackExportDialogOptions(const QString& logFileName);

// Runs the command. LogFileName is the loaded log (empty when none is loaded);
// Map may be null; Settings choose the positions and correct the heights.
// What it wrote ("598 Positionen"), nothing when there was no track or the
// dialog was cancelled. Errors leave as exceptions (EInOutError).
std::optional<TSavedFile> ExportTrack(QWidget* parent, const TVelomarList& tracks, const TTrackSettings& settings,
                 const QString& logFileName, const TfrmMap* map, TColor32 lineColour);

}  // namespace velomar
