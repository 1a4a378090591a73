#include "check/log_check.h"

#include "check/fix_check.h"
#include "check/line_lookup.h"
#include "check/position_times.h"
#include "check/time_check.h"

namespace velomar {

TLogCheck::TLogCheck(const TCheckOptions& options) : options_(options) {
    report_.Findings = TFindings(options.KeptPerKind);
}

void TLogCheck::LinesRead(const TLogLines& lines, TLogFormat format) {
    report_ = TCheckReport();
    report_.Findings = TFindings(options_.KeptPerKind);
    report_.MaxSpeedKmh = options_.MaxSpeedKmh;
    editor_.Clear();
    sentences_.Clear();
    satellites_.Clear();
    positionLines_.clear();
    linesRead_ = true;

    // GPSU and PocketGPS logs hold no sentences; every other text is judged as NMEA.
    const bool nmea = format == TLogFormat::NMEA || format == TLogFormat::Unknown;
    report_.SentencesChecked = nmea;
    report_.Lines = lines.Count();
    TFindings& findings = report_.Findings;
    const int count = lines.Count();
    for (int i = 0; i < count; ++i) {
        const std::int32_t line = editor_.Take(lines, i);
        if (!nmea) continue;
        const std::string_view raw = lines[i];
        sentences_.TakeLine(i, raw, line, findings);
        for (const TSentence& s : sentences_.Sound()) satellites_.Take(s, raw, findings);
    }
    report_.EditorLines = editor_.Count(lines);
    if (nmea) {
        sentences_.Finish(report_, findings);
        satellites_.Finish(report_, findings);
    }
}

void TLogCheck::Finish(const TLogLines& lines, const TGPSPosList* track, const TLoadResult& result) {
    if (!linesRead_) report_ = TCheckReport();
    report_.Loaded = result.Ok;
    report_.LoadMessage = result.Ok ? std::string() : result.Message;
    report_.MaxSpeedKmh = options_.MaxSpeedKmh;
    const TLineLookup where(lines, editor_, positionLines_);
    TFindings& findings = report_.Findings;
    if (track != nullptr && track->Count() > 0 && linesRead_) {
        // Without the lines of every position the findings carry no line.
        if (positionLines_.size() != static_cast<std::size_t>(track->Count())) positionLines_.clear();
        PositionSeconds(*track, lines, where, seconds_);
        CheckTimes(*track, seconds_, where, report_, findings);
        CheckFix(*track, seconds_, where, report_, findings);
        CheckJumps(*track, seconds_, options_.MaxSpeedKmh, where, findings);
    }
    // The findings of lines stand at the position whose second the line belongs to.
    for (TCheckFinding& f : findings.List()) {
        if (f.Position < 0) f.Position = where.PositionOfLine(f.LineIndex);
    }
    findings.Sort();
}

TLoadResult LoadAndCheckLog(const std::string& fileName, TLogLines& lines, TVelomarList& tracks,
                            IProgress& progress, const TImportOptions& options, TLogCheck& check) {
    TLoadResult result = LoadLogFile(fileName, lines, tracks, progress, options, &check);
    check.Finish(lines, tracks.Get(0), result);
    return result;
}

}  // namespace velomar
