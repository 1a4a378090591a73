#pragma once
// PocketGPS logs: a semicolon-separated table of fixes under a fixed header line.

#include "import/importer.h"
#include "import/string_op.h"

namespace velomar {

class TImportPocketGPS : public TImporter {
public:
    using TImporter::TImporter;
    bool Import(TLogLines& lines, TGPSPosList& track) override;
    TGPSPosList* Track = nullptr;

private:
    void ReadRecord(std::string_view line, char decimalSeparator);
    TFieldList fields_;
};

// Hemisphere letter, three-digit degrees, a separator, minutes: N048 07.5 is 48.125.
// The sign is not applied. Throws EConvertError.
double PocketGPSCoordinate(std::string_view text, char decimalSeparator);

}  // namespace velomar
