#pragma once
// The shape every log importer has: one object per load, reporting to Progress.

#include <memory>

#include "import/log_lines.h"
#include "import/scan_file_type.h"
#include "import/progress.h"
#include "track/gps.h"

namespace velomar {

class TImporter {
public:
    virtual ~TImporter() = default;
    // Reads all lines into Track. Throws EVelomarError with a German message when it gives up;
    // the positions added before stay in Track.
    virtual bool Import(TLogLines& lines, TGPSPosList& track) = 0;
    // The number (from 1) of the line being read; 0 before the first.
    int LineNumber() const { return lineNumber_; }

    IProgress* Progress = nullptr;

protected:
    IProgress& Report();
    int lineNumber_ = 0;
};

// The importer for a detected format; null for TLogFormat::Unknown.
std::unique_ptr<TImporter> CreateImporter(TLogFormat format);

}  // namespace velomar
