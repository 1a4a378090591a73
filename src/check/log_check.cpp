/*
 * Checks a log in two stages that fill one report. LinesRead notes where the lines lie and starts
 * the pass over their raw bytes, on a worker thread if the options say so; Finish waits for that
 * pass and then runs the checks that need the loaded positions. No lock guards the members they
 * share: Join is what hands them back, so it comes before anything else touches them.
 */
#include "check/log_check.h"

#include "check/fix_check.h"
#include "check/line_lookup.h"
#include "check/position_times.h"
#include "check/time_check.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace velomar {

TLogCheck::TLogCheck(const TCheckOptions& options) : options_(options) {
    report_.Findings = TFindings(options.KeptPerKind);
}

// Destroying a std::thread that is still joinable ends the program, and the worker uses the
// members until it is done.
TLogCheck::~TLogCheck() { Join(); }

void TLogCheck::Join() {
    if (worker_.joinable()) worker_.join();
}

void TLogCheck::LinesRead(const TLogLines& lines, TLogFormat format) {
    // A pass started by an earlier call may still be writing to what is reset below.
    Join();
    report_ = TCheckReport();
    report_.Findings = TFindings(options_.KeptPerKind);
    report_.MaxSpeedKmh = options_.MaxSpeedKmh;
    report_.Lines = lines.Count();
    positionLines_.clear();
    workerFailure_.clear();
    linesRead_ = true;

    const int count = lines.Count();
    spans_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A span packs the offset above the low 24 bits and the length into them, so a longer line
        // is cut to 16777215 bytes. Offset 100 with length 60 becomes 100 * 16777216 + 60 =
        // 1677721660.
        const std::size_t length = std::min<std::size_t>(lines[i].size(), (std::size_t{1} << 24) - 1);
        spans_[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(lines.Offset(i)) << 24 | length;
    }
    const std::string_view bytes = lines.RawBytes();
    if (!options_.Parallel) {
        CheckLines(bytes, format);
        return;
    }
    try {
        // The lambda copies a view, not the bytes: they must stay in place until Join. It reads
        // the spans rather than the lines, which the importer changes.
        worker_ = std::thread([this, bytes, format] {
            // An exception that leaves a thread's function ends the program, so its text is kept
            // for Finish to report after the join.
            try {
                CheckLines(bytes, format);
            } catch (const std::bad_alloc&) {
                workerFailure_ = "Zu wenig Arbeitsspeicher";
            } catch (const std::exception& e) {
                workerFailure_ = e.what();
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the pass runs here.
        CheckLines(bytes, format);
    }
}

void TLogCheck::CheckLines(std::string_view bytes, TLogFormat format) {
    editor_.Clear();
    sentences_.Clear();
    satellites_.Clear();
    // GPSU and PocketGPS logs hold no sentences; every other text is judged as NMEA.
    const bool nmea = format == TLogFormat::NMEA || format == TLogFormat::Unknown;
    report_.SentencesChecked = nmea;
    TFindings& findings = report_.Findings;
    const int count = static_cast<int>(spans_.size());
    for (int i = 0; i < count; ++i) {
        const std::uint64_t span = spans_[static_cast<std::size_t>(i)];
        const std::size_t start = static_cast<std::size_t>(span >> 24);
        const std::size_t length = static_cast<std::size_t>(span & 0xFFFFFF);
        // The editor's line count is needed for each format, so this stands before the test for
        // NMEA.
        const std::int32_t line = editor_.Take(bytes, start, length, i);
        if (!nmea) continue;
        const std::string_view raw = bytes.substr(start, length);
        sentences_.TakeLine(i, raw, line, findings);
        // Sound is asked after TakeLine has judged the line; the satellite check gets no other
        // sentences.
        for (const TSentence& s : sentences_.Sound()) satellites_.Take(s, raw, findings);
    }
    report_.EditorLines = editor_.Count(bytes);
    if (nmea) {
        sentences_.Finish(report_, findings);
        satellites_.Finish(report_, findings);
    }
    spans_.clear();
    spans_.shrink_to_fit();
}

void TLogCheck::Finish(const TLogLines& lines, const TGPSPosList* track, const TLoadResult& result) {
    Join();
    if (!linesRead_) report_ = TCheckReport();
    if (!workerFailure_.empty()) {
        // What the pass found before it stopped stays; the summary says it stopped.
        report_.Incomplete = "Pr\xFC" "fung der Zeilen abgebrochen: " + workerFailure_;
    }
    report_.Loaded = result.Ok;
    report_.LoadMessage = result.Ok ? std::string() : result.Message;
    report_.MaxSpeedKmh = options_.MaxSpeedKmh;
    const TLineLookup where(lines, editor_, positionLines_);
    TFindings& findings = report_.Findings;
    if (track != nullptr && track->Count() > 0 && linesRead_) {
        // Without the lines of every position the findings carry no line.
        if (positionLines_.size() != static_cast<std::size_t>(track->Count())) positionLines_.clear();
        // Fills seconds_, which the three checks below read by position index.
        PositionSeconds(*track, lines, where, seconds_);
        CheckTimes(*track, seconds_, where, report_, findings);
        CheckFix(*track, seconds_, where, report_, findings);
        CheckJumps(*track, seconds_, options_.MaxSpeedKmh, where, findings);
    }
    // The findings of lines stand at the position whose second the line belongs to.
    for (TCheckFinding& f : findings.List()) {
        // The pass over the lines ran without knowing the positions, so its findings get theirs
        // here.
        if (f.Position < 0) f.Position = where.PositionOfLine(f.LineIndex);
    }
    findings.Sort();
}

// The check goes into the load as its watch. Finish runs for a failed load too, and accepts a null
// track; if the load throws, the check's destructor does the joining.
TLoadResult LoadAndCheckLog(const std::string& fileName, TLogLines& lines, TVelomarList& tracks,
                            IProgress& progress, const TImportOptions& options, TLogCheck& check) {
    TLoadResult result = LoadLogFile(fileName, lines, tracks, progress, options, &check);
    check.Finish(lines, tracks.Get(0), result);
    return result;
}

}  // namespace velomar
