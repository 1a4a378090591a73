#include "check/log_check.h"

#include "check/fix_check.h"
#include "check/line_lookup.h"
#include "check/position_times.h"
#include "check/time_check.h"
#include "import/byte_scan.h"
#include "import/import_nmea.h"
#include "platform/errors.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>

namespace velomar {

namespace {

// Which sentence made each of Count positions: the line that made it, from its "$".
void CountPositionSentences(const TLogLines& lines, const TLineLookup& where, int count, TCheckReport& report) {
    report.PositionSentences.fill(0);
    for (int i = 0; i < count; ++i) {
        const std::int32_t index = where.LineIndexOfPosition(i);
        if (index < 0 || index >= lines.Count()) continue;
        const TFixSentence fix = FixSentenceOf(NmeaSentenceOf(lines[index]));
        if (fix != TFixSentence::None) ++report.PositionSentences[static_cast<std::size_t>(fix) - 1];
    }
}

}  // namespace

TLogCheck::TLogCheck(const TCheckOptions& options) : options_(options) {
    report_.Findings = TFindings(options.KeptPerKind);
}

TLogCheck::~TLogCheck() { Join(); }

void TLogCheck::Join() {
    if (worker_.joinable()) worker_.join();
}

void TLogCheck::LinesRead(const TLogLines& lines, TLogFormat format) {
    Join();
    report_ = TCheckReport();
    report_.Findings = TFindings(options_.KeptPerKind);
    report_.MaxSpeedKmh = options_.MaxSpeedKmh;
    report_.Lines = lines.Count();
    positionLines_.clear();
    workerFailure_.clear();
    linesRead_ = true;
    passPending_ = false;

    passBytes_ = lines.RawBytes();
    passGivesBack_ = lines.GivesPagesBack() ? &lines : nullptr;
    passCount_ = lines.Count();
    passFormat_ = format;
    if (options_.Deferred) {
        passPending_ = true;
        return;
    }
    if (!options_.Parallel) {
        RunLinePass();
        return;
    }
    try {
        worker_ = std::thread([this] { RunLinePass(); });
    } catch (const std::system_error&) {
        // No thread to be had: the pass runs here.
        RunLinePass();
    }
}

void TLogCheck::RunLinePass() {
    // The check never stops a load: a failure of its own is noted in the report.
    try {
        CheckLines(passBytes_, passCount_, passFormat_);
    } catch (const std::bad_alloc&) {
        workerFailure_ = "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& e) {
        workerFailure_ = ExceptionText(e);
    }
}

void TLogCheck::CheckLines(std::string_view bytes, int count, TLogFormat format) {
    editor_.Clear();
    sentences_.Clear();
    satellites_.Clear();
    // GPSU and PocketGPS logs hold no sentences; every other text is judged as NMEA.
    const bool nmea = format == TLogFormat::NMEA || format == TLogFormat::Unknown;
    report_.SentencesChecked = nmea;
    TFindings& findings = report_.Findings;
    // The reading's rule (TLogLines): CR, LF and ESC end a line, and so does a
    // Ctrl-Z of today's receivers (in the old reading no Ctrl-Z is left in the
    // bytes); empty lines are no lines.
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    // Of a mapped file read once the pass gives back what it has passed, a
    // step at a time: the program's memory never holds the whole file.
    constexpr std::ptrdiff_t kGiveBackStep = std::ptrdiff_t{4} << 20;
    const char* givenBack = data;
    const char* nextGiveBack = passGivesBack_ != nullptr ? data + kGiveBackStep : end;
    int i = 0;
    for (const char* p = data; p < end;) {
        if (p >= nextGiveBack) {
            passGivesBack_->GiveBack(static_cast<std::size_t>(givenBack - data), static_cast<std::size_t>(p - data));
            givenBack = p;
            nextGiveBack = end - p > kGiveBackStep ? p + kGiveBackStep : end;
        }
        if (*p == '\n' || *p == '\r' || *p == 27 || *p == 26) {
            ++p;
            continue;
        }
        if (i == count) break;
        const auto start = static_cast<std::size_t>(p - data);
        const std::int32_t line = editor_.Begin(bytes, start, i);
        const char* stop = nullptr;
        if (!nmea) {
            stop = FindFirstOf4(p, end, '\n', '\r', 27, 26);
        } else if (!sentences_.TakePlainLineAt(i, line, p, end, stop)) {
            // Not the common line: where it ends, then the careful checks.
            stop = FindFirstOf4(p, end, '\n', '\r', 27, 26);
            sentences_.TakeLine(i, std::string_view(p, static_cast<std::size_t>(stop - p)), line, findings);
        }
        const std::string_view raw(p, static_cast<std::size_t>(stop - p));
        for (const TSentence& s : sentences_.Sound()) satellites_.Take(s, raw, findings);
        editor_.End(static_cast<std::size_t>(stop - data));
        ++i;
        p = stop;
    }
    if (i != count) throw std::logic_error("Die Zeilen passen nicht zu den gelesenen");
    report_.EditorLines = editor_.Count(bytes);
    if (nmea) {
        sentences_.Finish(report_, findings);
        satellites_.Finish(report_, findings);
    }
}

void TLogCheck::Finish(const TLogLines& lines, const TGPSPosList* track, const TLoadResult& result) {
    Join();
    if (passPending_) {
        passPending_ = false;
        passBytes_ = lines.RawBytes();
        passGivesBack_ = lines.GivesPagesBack() ? &lines : nullptr;
        RunLinePass();
    }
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
        // Without a whole pass over the lines any GGA may hold a fraction.
        const bool fractions =
            !report_.SentencesChecked || !workerFailure_.empty() || sentences_.TimeFractions();
        GatherPositions(*track, lines, where, positions_, fractions);
        if (report_.SentencesChecked) CountPositionSentences(lines, where, track->Count(), report_);
        CheckTimes(positions_, where, report_, findings);
        CheckFix(positions_, where, report_, findings);
        CheckJumps(positions_, options_.MaxSpeedKmh, where, findings);
        positions_ = TPositionColumns();  // the memory goes back at once
        CheckInterference(*track, where, options_.Interference, findings);
    }
    if (linesRead_ && passFormat_ == TLogFormat::UBX) CheckUbxFrames(lines, where, report_, findings);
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
