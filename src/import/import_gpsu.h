#pragma once
// GPSU text logs: track points are the lines beginning with "T ", in fixed columns.

#include "import/importer.h"

namespace velomar {

class TImportGPSU : public TImporter {
public:
    bool Import(TLogLines& lines, TGPSPosList& track) override;
    TGPSPosList* Track = nullptr;

private:
    void ReadTrackPoint(std::string_view line, char decimalSeparator);
};

}  // namespace velomar
