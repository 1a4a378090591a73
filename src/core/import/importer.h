#pragma once
// The shape every log importer has: one object per load, reporting to Progress.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_options.h"
#include "import/log_lines.h"
#include "import/scan_file_type.h"
#include "platform/errors.h"
#include "import/progress.h"
#include "track/gps.h"

namespace velomar {

class TImporter {
public:
    explicit TImporter(const TImportOptions& options = {}) : importOptions_(options) {}
    virtual ~TImporter() = default;
    // Reads all lines into Track. Throws EVelomarError with a German message when it gives up;
    // the positions added before stay in Track.
    virtual bool Import(TLogLines& lines, TGPSPosList& track) = 0;
    // The number (from 1) of the line being read; 0 before the first.
    int LineNumber() const { return lineNumber_; }

    IProgress* Progress = nullptr;
    // When set, the index of the line that made each position of the track
    // (one entry per position, in track order).
    std::vector<std::int32_t>* PositionLines = nullptr;

protected:
    IProgress& Report();
    // After line Index was read: the positions Track gained since the last
    // call were made by that line.
    void NotePositions(const TGPSPosList& track, int index) {
        if (PositionLines != nullptr && static_cast<int>(PositionLines->size()) < track.Count()) {
            PositionLines->resize(static_cast<std::size_t>(track.Count()), index);
        }
    }
    // The loop of importers that read line by line and give up at the first
    // faulty line: reports Status over the lines, calls ReadLine(line) for each,
    // and turns a failure into FailurePrefix + CR + its message.
    template <typename F>
    void ReadLines(const TLogLines& lines, const TGPSPosList& track, std::string_view status,
                   std::string_view failurePrefix, F&& readLine);

    int lineNumber_ = 0;
    const TImportOptions importOptions_;
};

template <typename F>
void TImporter::ReadLines(const TLogLines& lines, const TGPSPosList& track, std::string_view status,
                          std::string_view failurePrefix, F&& readLine) {
    IProgress& progress = Report();
    progress.SetStatus(status, 0, lines.Count(), 0);
    try {
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) {
            lineNumber_ = i + 1;
            progress.SetPosition(i + 1);
            readLine(lines[i]);
            NotePositions(track, i);
        }
    } catch (const EVelomarError& e) {
        throw EVelomarError(std::string(failurePrefix) + '\r' + e.Message());
    }
}

// The importer for a detected format; null for TLogFormat::Unknown.
std::unique_ptr<TImporter> CreateImporter(TLogFormat format, const TImportOptions& options = {});

}  // namespace velomar
