#pragma once
// GPSU text logs: track points are the lines beginning with "T ", in fixed
// columns; with the options for today's files in the columns that the file's
// header declares (gpsu_layout.h).

#include <string_view>
#include <vector>

#include "import/gpsu_layout.h"
#include "import/importer.h"

namespace velomar {

class TImportGPSU : public TImporter {
public:
    using TImporter::TImporter;
    bool Import(TLogLines& lines, TGPSPosList& track) override;
    TGPSPosList* Track = nullptr;

private:
    void ReadTrackPoint(std::string_view line, char decimalSeparator);
    void ReadDeclaredPoint(std::string_view line, const TGpsuLayout& layout, char decimalSeparator);
    std::vector<std::string_view> fields_;
};

}  // namespace velomar
