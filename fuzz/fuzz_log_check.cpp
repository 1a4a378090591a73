// Feeds arbitrary bytes through the log check as a load sees them, read both
// as of old and as today's receivers write, beside the importer and alone,
// and writes both reports.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check/check_json.h"
#include "check/check_text.h"
#include "check/log_check.h"
#include "import/load_log.h"
#include "import/progress.h"

namespace {

// Loads the bytes as a log and runs the check along with the import. The importer gets a pointer
// to the check, and Finish then takes the lines, the track and the load result, so it has to come
// after the import and before the report is read. The track's length goes out through positions,
// because the track itself ends with this call.
velomar::TCheckReport Check(const std::string& bytes, bool modern, bool parallel, int& positions) {
    velomar::TImportOptions reading;
    reading.ModernLogs = modern;
    velomar::TCheckOptions options;
    options.Parallel = parallel;
    // A small limit lets even short inputs reach the case where findings are counted but no longer
    // kept.
    options.KeptPerKind = 5;
    velomar::TLogLines lines;
    lines.LoadFromBytes(bytes, !modern);
    velomar::TGPSPosList track;
    velomar::TSilentProgress progress;
    velomar::TLogCheck check(options);
    const velomar::TLoadResult result = velomar::ImportLogLines(lines, track, progress, reading, &check);
    check.Finish(lines, &track, result);
    positions = track.Count();
    if (check.Report().Lines != lines.Count()) __builtin_trap();
    return check.Report();
}

void Verify(const velomar::TCheckReport& r, int positions) {
    const velomar::TFindings& findings = r.Findings;
    int kept[velomar::kCheckKindCount] = {};
    std::int32_t lastLine = 0;
    for (const velomar::TCheckFinding& f : findings.List()) {
        if (f.Line < 0 || f.Line > r.EditorLines) __builtin_trap();
        // -1 passes as well as every index of the track; with an empty track only -1 does.
        if (f.Position < -1 || f.Position >= positions) __builtin_trap();
        if (f.Text.empty() || f.Raw.size() > velomar::TFindings::kRawLength) __builtin_trap();
        // In the order of the file; findings without a line come last.
        const std::int32_t line = f.Line == 0 ? INT32_MAX : f.Line;
        // Equal lines pass, so several findings may share one line.
        if (line < lastLine) __builtin_trap();
        lastLine = line;
        ++kept[static_cast<int>(f.Kind)];
    }
    for (int k = 0; k < velomar::kCheckKindCount; ++k) {
        const auto kind = static_cast<velomar::TCheckKind>(k);
        if (kept[k] > findings.KeptPerKind() || kept[k] > findings.Count(kind)) __builtin_trap();
        // Below the limit nothing may be missing: with a limit of 5, a count of 3 needs exactly 3
        // kept, while a count of 8 allows no more than 5.
        if (findings.Count(kind) < findings.KeptPerKind() && kept[k] != findings.Count(kind)) __builtin_trap();
    }
    if (r.Positions != 0 && r.Positions != positions) __builtin_trap();
    if (r.ValidPositions > r.Positions) __builtin_trap();
    // The four checksum outcomes must add up to the sentences, so none is left out or counted
    // twice.
    if (r.ChecksumOk + r.ChecksumWrong + r.ChecksumMalformed + r.ChecksumMissing != r.Sentences) __builtin_trap();
    std::size_t written = 0;
    velomar::TTextOut out([&written](const char*, std::size_t size) {
        written += size;
        return true;
    });
    velomar::WriteCheckText(r, "log", out);
    velomar::WriteCheckJson(r, "log", out);
    // Flushed before the count is read, as text still buffered would not have reached the
    // callback.
    out.Flush();
    if (written == 0) __builtin_trap();
}

bool Same(const velomar::TCheckReport& a, const velomar::TCheckReport& b) {
    // The totals are compared too, since findings beyond the limit do not show in the list.
    if (a.Findings.List().size() != b.Findings.List().size() || a.Findings.Total() != b.Findings.Total()) return false;
    for (std::size_t i = 0; i < a.Findings.List().size(); ++i) {
        const velomar::TCheckFinding& x = a.Findings.List()[i];
        const velomar::TCheckFinding& y = b.Findings.List()[i];
        if (x.Line != y.Line || x.Position != y.Position || x.Kind != y.Kind || x.Text != y.Text || x.Raw != y.Raw)
            return false;
    }
    return a.Sentences == b.Sentences && a.EditorLines == b.EditorLines && a.Satellites.size() == b.Satellites.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool modern : {false, true}) {
        int positions = 0, again = 0;
        const velomar::TCheckReport alone = Check(bytes, modern, false, positions);
        Verify(alone, positions);
        const velomar::TCheckReport beside = Check(bytes, modern, true, again);
        // Running beside the importer may change neither the track's length nor what Same
        // compares.
        if (again != positions || !Same(alone, beside)) __builtin_trap();
    }
    return 0;
}
