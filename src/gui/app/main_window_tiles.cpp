// The main window's part in the map's background: "Karte > Kartenquelle"
// with the picture, an MBTiles file, a folder of tiles or a tile server, and
// what Velomar.ini keeps of them in its section [Tiles].
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>

#include <memory>

#include "app/main_window.h"
#include "map/map_window.h"
#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/ui_text.h"
#include "tiles/mbtiles_source.h"
#include "tiles/tile_folder_source.h"
#include "tiles/tile_server_source.h"

namespace velomar {

namespace {

// The preset first, then the servers of Velomar.ini.
std::vector<TTileServer> KnownServers(const TTileSettings& settings) {
    // Entries of the settings follow the preset in their stored order, so the vector is never
    // empty and front() is a valid fallback for OpenTileServer.
    std::vector<TTileServer> servers{TTileServer::OpenStreetMap()};
    for (const TTileServerEntry& entry : settings.Servers) {
        TTileServer server;
        server.Name = QString::fromUtf8(entry.Name);
        server.Template = QString::fromUtf8(entry.Url);
        server.Attribution = QString::fromUtf8(entry.Attribution);
        server.MaxZoom = entry.MaxZoom;
        servers.push_back(server);
    }
    return servers;
}

}  // namespace

// Needs acSaveKalibrierung and acKarteReferenzpunkte to exist already, because the closing
// UpdateMapSourceActions switches them too. The map window itself may still be null at that point.
void TfrmGPSmain::CreateTileMenu(QMenu* map) {
    map->addSeparator();
    mnuKartenquelle = map->addMenu(QStringLiteral("Kartenquelle"));
    mnuKartenquelle->setObjectName(QStringLiteral("mnuKartenquelle"));
    acKartenquelleBild = NewAction("acKartenquelleBild", "Karte", QStringLiteral("Kartenbild"),
                                   &TfrmGPSmain::acKartenquelleBildExecute, true);
    acKartenquelleMbTiles = NewAction("acKartenquelleMbTiles", "Karte", QStringLiteral("Kachelkarte (MBTiles)..."),
                                      &TfrmGPSmain::acKartenquelleMbTilesExecute, true);
    acKartenquelleOrdner = NewAction("acKartenquelleOrdner", "Karte", QStringLiteral("Kachelordner..."),
                                     &TfrmGPSmain::acKartenquelleOrdnerExecute, true);
    acKartenquelleServer = NewAction("acKartenquelleServer", "Karte", QStringLiteral("Kachelserver"),
                                     &TfrmGPSmain::acKartenquelleServerExecute, true);
    for (QAction* action : {acKartenquelleBild, acKartenquelleMbTiles, acKartenquelleOrdner, acKartenquelleServer})
        mnuKartenquelle->addAction(action);
    UpdateMapSourceActions();
}

// Derives the four check marks from the state instead of from the last click, so exactly one is
// set after a call. Whoever changes the tile source or tiles_.Source has to call this afterwards.
void TfrmGPSmain::UpdateMapSourceActions() {
    // tiles_.Source counts only while the map really holds tiles. With a null map window or no
    // tiles the picture is marked, even if tiles_.Source still says Server.
    const TMapSource source = frmMap != nullptr && frmMap->HasTiles() ? tiles_.Source : TMapSource::Picture;
    acKartenquelleBild->setChecked(source == TMapSource::Picture);
    acKartenquelleMbTiles->setChecked(source == TMapSource::MbTiles);
    acKartenquelleOrdner->setChecked(source == TMapSource::Folder);
    acKartenquelleServer->setChecked(source == TMapSource::Server);
    // The calibration belongs to map pictures.
    const bool picture = source == TMapSource::Picture;
    acSaveKalibrierung->setEnabled(picture);
    acKarteReferenzpunkte->setEnabled(picture);
}

// Only the kind of source is reset. The remembered file, folder and server name stay in tiles_, so
// the dialogs and OpenTileServer can start from them again.
void TfrmGPSmain::ShowPictureMap() {
    if (frmMap->HasTiles()) frmMap->SetTileSource(nullptr);
    tiles_.Source = TMapSource::Picture;
    UpdateMapSourceActions();
}

// The source is built before anything is changed: if its constructor throws, the map, tiles_ and
// the check marks stay as they were. The exception goes on to the caller.
void TfrmGPSmain::OpenMbTilesFile(const QString& fileName) {
    auto source = std::make_shared<TMbTilesSource>(fileName);
    frmMap->SetTileSource(std::move(source));
    tiles_.Source = TMapSource::MbTiles;
    // Kept as an absolute path, since a relative one would point elsewhere when a later run starts
    // in another directory.
    tiles_.MbTilesFile = FileNameBytes(QFileInfo(fileName).absoluteFilePath());
    UpdateMapSourceActions();
}

// Same order as OpenMbTilesFile: build, hand over, then remember, so a folder that fails to open
// is not recorded as the current source.
void TfrmGPSmain::OpenTileFolder(const QString& folder) {
    auto source = std::make_shared<TTileFolderSource>(folder);
    frmMap->SetTileSource(std::move(source));
    tiles_.Source = TMapSource::Folder;
    tiles_.Folder = FileNameBytes(QDir(folder).absolutePath());
    UpdateMapSourceActions();
}

// An empty name stands for the server remembered in tiles_. A name that no known server bears
// leads to the preset instead of an error.
void TfrmGPSmain::OpenTileServer(const QString& name) {
    const std::vector<TTileServer> servers = KnownServers(tiles_);
    const QString wanted = name.isEmpty() ? QString::fromUtf8(tiles_.Server) : name;
    const TTileServer* chosen = &servers.front();
    // The loop runs on after a hit, so the last server of a name wins and an entry can replace the
    // preset by bearing its name. With the preset, A and B known, "B" picks the third and "C"
    // stays with the preset.
    for (const TTileServer& server : servers)
        if (server.Name == wanted) chosen = &server;
    auto source = std::make_shared<TTileServerSource>(*chosen);
    frmMap->SetTileSource(std::move(source));
    tiles_.Source = TMapSource::Server;
    // Stores the name of the server actually used, not the one asked for: after a fallback the
    // preset's name replaces the unknown one.
    tiles_.Server = chosen->Name.toStdString();
    UpdateMapSourceActions();
}

void TfrmGPSmain::acKartenquelleBildExecute() { ShowPictureMap(); }

void TfrmGPSmain::acKartenquelleMbTilesExecute() {
    TFileDialogOptions options;
    options.Title = QStringLiteral("\u00D6ffnen");
    options.Filter = QStringLiteral("MBTiles (*.mbtiles);;Alle Dateien (*)");
    // Starts in the directory of the last file; without one, InitialDir keeps its default.
    if (!tiles_.MbTilesFile.empty())
        options.InitialDir = QFileInfo(FileNameFromBytes(tiles_.MbTilesFile)).absolutePath();
    QString fileName;
    // Cancelling leaves the map and the remembered file untouched.
    if (!Dialogs().OpenFile(this, options, fileName)) return;
    OpenMbTilesFile(fileName);
}

void TfrmGPSmain::acKartenquelleOrdnerExecute() {
    TFileDialogOptions options;
    options.Title = QStringLiteral("Kachelordner w\u00e4hlen");
    options.Folder = true;
    // Unlike the file dialog, this one starts in the remembered folder itself, not in its parent.
    if (!tiles_.Folder.empty()) options.InitialDir = FileNameFromBytes(tiles_.Folder);
    QString folder;
    if (!Dialogs().OpenFile(this, options, folder)) return;
    OpenTileFolder(folder);
}

// Asks nothing: without a name, OpenTileServer takes the remembered server or the preset.
void TfrmGPSmain::acKartenquelleServerExecute() { OpenTileServer(); }

// Copies the whole struct, the server list included. It must run after ApplyTileSettings has
// filled tiles_, or the loaded settings would be overwritten with the initial ones.
void TfrmGPSmain::CollectTileSettings() { options_->Tiles = tiles_; }

void TfrmGPSmain::ApplyTileSettings() {
    // Once, at the start: the background the last run ended with.
    if (tilesApplied_) return;
    // Set before the opening is tried, so a source that fails is not tried again, and reported
    // again, by a later call.
    tilesApplied_ = true;
    tiles_ = options_->Tiles;
    const TMapSource wanted = tiles_.Source;
    // The picture is the truth until an Open function succeeds and sets its own kind. An empty
    // file name, an empty folder name or an exception therefore leaves Picture here.
    tiles_.Source = TMapSource::Picture;
    try {
        switch (wanted) {
        case TMapSource::Picture:
            break;
        case TMapSource::MbTiles:
            if (!tiles_.MbTilesFile.empty()) OpenMbTilesFile(FileNameFromBytes(tiles_.MbTilesFile));
            break;
        case TMapSource::Folder:
            if (!tiles_.Folder.empty()) OpenTileFolder(FileNameFromBytes(tiles_.Folder));
            break;
        case TMapSource::Server:
            OpenTileServer();
            break;
        }
    } catch (...) {
        // The picture map then; the user learns why once the window is up.
        const std::string& name = wanted == TMapSource::MbTiles ? tiles_.MbTilesFile : tiles_.Folder;
        QString text = QStringLiteral("Die Kartenquelle des letzten Laufs kann nicht ge\u00f6ffnet werden");
        // A server has no path to show, so name is used only for the file and the folder.
        if (wanted != TMapSource::Server) text += QStringLiteral(":\n") + QDir::toNativeSeparators(FileNameFromBytes(name));
        // The exception is turned into text here because std::current_exception() yields it only
        // while the handler runs.
        text += QStringLiteral("\n") + ErrorText(std::current_exception());
        // Queued, so the message waits for the event loop instead of blocking the start. The text
        // is captured by value, as this function has returned by then.
        QMetaObject::invokeMethod(this, [this, text] { ShowErrorMessage(this, text); }, Qt::QueuedConnection);
    }
    // Needed for the paths on which no Open function got as far as updating the actions itself.
    UpdateMapSourceActions();
}

}  // namespace velomar
