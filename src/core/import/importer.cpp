/*
 * Picks the importer class for a detected log format and gives importers a progress target that is
 * never null.
 */
#include "import/importer.h"

#include "import/import_gpsu.h"
#include "import/import_nmea.h"
#include "import/import_pocketgps.h"
#include "import/import_ubx.h"

namespace velomar {

IProgress& TImporter::Report() {
    // Static because a reference to it is returned; importers without Progress share it.
    static TSilentProgress silent;
    return Progress != nullptr ? *Progress : silent;
}

std::unique_ptr<TImporter> CreateImporter(TLogFormat format, const TImportOptions& options) {
    switch (format) {
    case TLogFormat::NMEA: return std::make_unique<TImportNMEA>(options);
    case TLogFormat::GPSU: return std::make_unique<TImportGPSU>(options);
    // Takes no options, so it runs with the default TImportOptions.
    case TLogFormat::PocketGPS: return std::make_unique<TImportPocketGPS>();
    case TLogFormat::UBX: return std::make_unique<TImportUBX>(options);
    case TLogFormat::Unknown: break;
    }
    return nullptr;
}

}  // namespace velomar
