#pragma once
// The log check: what is wrong with a log, where, and how badly. It looks at
// a load as an ILoadWatch: the lines in one pass as they were read, before
// the importer rewrites any (sentences, checksums, cut and run-together
// sentences, satellites), then the positions the importer made (time, fix,
// jumps, the summary). The report names every finding by the line an editor
// shows and by the position the profile's point axis shows.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "check/check_report.h"
#include "check/editor_lines.h"
#include "check/jump_check.h"
#include "check/position_times.h"
#include "check/satellite_check.h"
#include "check/sentence_check.h"
#include "check/ubx_check.h"
#include "import/load_log.h"
#include "import/load_watch.h"

namespace velomar {

struct TCheckOptions {
    double MaxSpeedKmh = kDefaultMaxSpeedKmh;  // see jump_check.h
    int KeptPerKind = TFindings::kKeptPerKind;
    // The pass over the lines runs on a thread of its own while the importer
    // reads the same lines (the check keeps where each line lay as read).
    bool Parallel = true;
    // The pass over the lines waits for Finish: a caller that runs Finish on
    // a thread of its own after the load (the viewer) makes the load pay for
    // nothing but noting the positions' lines.
    bool Deferred = false;
    // The limits of the interference findings of binary logs.
    TInterferenceLimits Interference;
};

class TLogCheck : public ILoadWatch {
public:
    explicit TLogCheck(const TCheckOptions& options = {});
    ~TLogCheck() override;
    TLogCheck(const TLogCheck&) = delete;
    TLogCheck& operator=(const TLogCheck&) = delete;

    // ILoadWatch: the line pass, and where the importer notes its positions' lines.
    // The bytes of Lines must stay as they are until Finish (or the check's
    // end): the pass may still be reading them on its thread.
    void LinesRead(const TLogLines& lines, TLogFormat format) override;
    std::vector<std::int32_t>* PositionLines() override { return &positionLines_; }

    // After the load: the checks over the positions of Track (null when the
    // load made no track), with Lines as the importer left them; Result is
    // what the load answered. Sorts the findings into the order of the file.
    void Finish(const TLogLines& lines, const TGPSPosList* track, const TLoadResult& result);

    const TCheckReport& Report() const { return report_; }
    TCheckReport& Report() { return report_; }
    // The editor's numbers of the lines the pass took (after Finish), for
    // other reports that name lines by their index.
    const TEditorLines& EditorLines() const { return editor_; }

private:
    // The pass over the lines: Bytes as read, cut into lines again by the
    // reading's rule (the importer shortens the lines it was given while the
    // pass runs); Count is how many lines the reading found.
    void CheckLines(std::string_view bytes, int count, TLogFormat format);
    // The pass over the lines noted by LinesRead; a failure of its own ends
    // up in WorkerFailure_.
    void RunLinePass();
    void Join();

    TCheckOptions options_;
    std::thread worker_;
    std::string workerFailure_;  // why the pass over the lines stopped (German)
    TCheckReport report_;
    TEditorLines editor_;
    TSentenceCheck sentences_;
    TSatelliteCheck satellites_;
    std::vector<std::int32_t> positionLines_;
    TPositionColumns positions_;
    bool linesRead_ = false;
    bool passPending_ = false;  // the pass over the lines waits for Finish
    std::string_view passBytes_;
    // The lines whose mapped pages the pass gives back behind it (those read
    // only once, TLogLines::GivesPagesBack); null when it keeps them.
    const TLogLines* passGivesBack_ = nullptr;
    int passCount_ = 0;
    TLogFormat passFormat_ = TLogFormat::Unknown;
};

// The whole check of a file as velomar-info and the tests make it: loads
// FileName into Tracks (through Lines) with Options, checks it, answers the
// load's result (its status texts measured with the default track settings).
// Errors of reading the file leave as EInOutError.
TLoadResult LoadAndCheckLog(const std::string& fileName, TLogLines& lines, TVelomarList& tracks,
                            IProgress& progress, const TImportOptions& options, TLogCheck& check);

}  // namespace velomar
