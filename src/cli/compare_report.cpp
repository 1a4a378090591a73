/*
 * Measures logs against a reference, which is another log, a fixed point or the mean of the first
 * log, and writes the errors as text, JSON or a table. RunComparison leads through it: parse the
 * arguments, load the files, build the reference, compute series and statistics, gather notes,
 * write. Series, statistics and notes are vectors parallel to the logs, index for index. The
 * result is the exit status: 2 for wrong arguments, a file error or lack of memory, 1 for a log
 * that cannot be used, else 0.
 */
#include "compare_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "compare/error_series.h"
#include "compare/error_stats.h"
#include "compare/reference.h"
#include "export/track_export.h"
#include "import/load_log.h"
#include "import/second_fractions.h"
#include "platform/convert.h"
#include "platform/cp1252.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"

namespace velomar {
namespace {

// The load's status and faulty lines are not shown: only their number.
class TQuietProgress : public IProgress {
public:
    void SetStatus(std::string_view, int, int, int) override {}
    void SetPosition(int) override {}
    // Keeps the latest count, which LoadOne reads when the load is over.
    void SetErrorCount(int count) override { errorCount_ = count; }
    void AddLogLine(std::string_view, TFaultPlace) override {}
    void ClickDetails() override {}
    int ErrorCount() const override { return errorCount_; }

private:
    int errorCount_ = 0;
};

// Notes the line that made each position.
class TPositionLineWatch : public ILoadWatch {
public:
    void LinesRead(const TLogLines&, TLogFormat) override {}
    // The load writes into this object's own vector, so the watch must outlive the load; LoadOne
    // then passes the lines on to find the fractions.
    std::vector<std::int32_t>* PositionLines() override { return &lines_; }
    const std::vector<std::int32_t>& Lines() const { return lines_; }

private:
    std::vector<std::int32_t> lines_;
};

// What is kept of a log once its lines are gone. The lines object serves the next file, so
// whatever depends on the text has to be taken out during LoadOne.
struct TLoadedLog {
    std::string FileName;  // as given
    TVelomarList Tracks;
    // The fractions of the seconds of its positions, as its sentences wrote them.
    std::vector<float> Fractions;
    int FaultyLines = 0;
    // Needs a first track, so it may be called only after the load has succeeded.
    const TGPSPosList& Track() const { return *Tracks.Get(0); }
};

// The command line as parsed. When ParseRequest has answered true, exactly one kind of reference
// is set: the file, the mean, or Lat and Lon together.
struct TComparisonRequest {
    std::string ReferenceFile;  // --compare
    bool ReferenceIsMean = false;  // --reference mean: the mean of the first log
    std::optional<double> Lat, Lon, Height;  // --reference LAT,LON[,HEIGHT]
    std::vector<std::string> Logs;
    // The filter serves the statistics; the list beside it serves the output.
    TQualityFilter Filter = TQualityFilter::All();
    std::vector<int> Qualities;  // as given to --quality
    bool Json = false;
    bool Errors = false;
    TImportOptions Reading;
};

void CompareUsage(std::ostream& err) {
    err << "Aufruf: velomar-info --compare REFERENZ [--quality Q[,Q...]] [--json | --errors] [--strict] LOGDATEI...\n"
           "       velomar-info --reference BREITE,L\u00c4NGE[,H\u00d6HE] | --reference mean  [...] LOGDATEI...\n";
}

// "48.1,11.5" or "48.1,11.5,512.3": degrees (north, east positive), metres above the ellipsoid.
bool ParsePoint(const std::string& text, TComparisonRequest& request) {
    std::vector<double> values;
    std::size_t from = 0;
    // With "<=" a comma at the end still yields a last, empty field, which goes to the number
    // parser instead of being dropped. After the last field From is the size plus 1 and the loop
    // ends.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        double v = 0;
        // NaN has to be refused here: it would pass the range tests below, since every comparison
        // with it is false.
        if (!TryStrToFloat(text.substr(from, comma - from), v, '.') || !std::isfinite(v)) return false;
        values.push_back(v);
        from = comma + 1;
    }
    if (values.size() < 2 || values.size() > 3 || std::fabs(values[0]) > 90 || std::fabs(values[1]) > 180) {
        return false;
    }
    // The request is written only after all values have passed, so a refused point leaves it as it
    // was.
    request.Lat = values[0];
    request.Lon = values[1];
    // With two values the height stays empty, and the reference is built without one.
    if (values.size() == 3) request.Height = values[2];
    return true;
}

bool ParseQualities(const std::string& text, TComparisonRequest& request) {
    std::size_t from = 0;
    bool first = true;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int q = 0;
        // One bad entry refuses the whole list; the caller then shows the usage.
        if (!TryStrToInt(text.substr(from, comma - from), q) || q < 0 || q > 31) return false;
        request.Qualities.push_back(q);
        // The first number replaces the filter instead of adding to it, because the default
        // already lets everything through. "4,5" gives Of(4), then Of(4) | Of(5).
        request.Filter = first ? TQualityFilter::Of(q) : request.Filter | TQualityFilter::Of(q);
        first = false;
        from = comma + 1;
    }
    return true;
}

// Parses the arguments; false on a wrong one.
bool ParseRequest(const std::vector<std::string>& args, TComparisonRequest& r) {
    bool haveReference = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that lacks its value, or a second reference, matches none of the branches for
        // options and ends in the last one, which refuses it.
        const bool hasNext = i + 1 < args.size() && !args[i + 1].empty();
        if (arg == "--compare" && hasNext && !haveReference) {
            r.ReferenceFile = args[++i];
            haveReference = true;
        } else if (arg == "--reference" && hasNext && !haveReference) {
            ++i;
            haveReference = true;
            if (args[i] == "mean") {
                r.ReferenceIsMean = true;
            } else if (!ParsePoint(args[i], r)) {
                return false;
            }
        } else if (arg == "--quality" && hasNext) {
            if (!ParseQualities(args[++i], r)) return false;
        } else if (arg == "--json") {
            r.Json = true;
        } else if (arg == "--errors") {
            r.Errors = true;
        } else if (arg == "--strict") {
            r.Reading = TImportOptions::Strict();
        } else if (!arg.empty() && (arg[0] != '-' || arg == "-")) {
            // A lone "-" is taken as a file name; other arguments that begin with "-" and are not
            // known are refused, as are empty ones.
            r.Logs.push_back(arg);
        } else {
            return false;
        }
    }
    // JSON and the error table both claim standard output, so they exclude each other.
    return haveReference && !r.Logs.empty() && !(r.Json && r.Errors);
}

// Loads one log; false with the message on Err (Status set to the exit status).
bool LoadOne(const std::string& fileName, const TImportOptions& reading, TLogLines& lines, TLoadedLog& log,
             std::ostream& err, int& status) {
    log.FileName = fileName;
    // Both settings steer how the file is read and so are made before the load.
    lines.MapFile = true;
    // The positions' lines are read again for their fractions of a second.
    lines.LinesReadAgain = true;
    TPositionLineWatch watch;
    // The message names the file, so it is set anew for each load, before reading starts.
    EndProgramOnLostMappedBytes("velomar-info: " + fileName +
                                ": Die Datei wurde w\u00e4hrend des Lesens gek\u00fcrzt oder ist nicht mehr lesbar.\n");
    TQuietProgress progress;
    TLoadResult result;
    try {
        result = LoadLogFile(fileName, lines, log.Tracks, progress, reading, &watch);
    } catch (const EInOutError& e) {
        // The exception's text is in code page 1252, while the console output is written in UTF-8.
        err << "velomar-info: " << fileName << ": " << Cp1252ToUtf8(WithFullStop(e.what())) << '\n';
        status = 2;
        return false;
    } catch (const std::bad_alloc&) {
        err << "velomar-info: " << fileName << ": Zu wenig Arbeitsspeicher.\n";
        status = 2;
        return false;
    }
    if (!result.Ok) {
        std::string message = Cp1252ToUtf8(result.Message);
        // A bare carriage return would send the terminal back to the start of the line and
        // overwrite the message.
        std::replace(message.begin(), message.end(), '\r', '\n');
        err << "velomar-info: " << fileName << ": " << message << '\n';
        status = 1;
        return false;
    }
    log.FaultyLines = progress.ErrorCount();
    // Has to happen here, while Lines still holds this file: the next call loads another one into
    // the same object.
    log.Fractions = SecondFractions(lines, watch.Lines(), log.Track().Count());
    return true;
}

// ---- numbers ----

std::string Fixed(double value, int decimals, char point) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text = buf;
    // With three decimals -0.0004 prints as "-0.000" and loses its sign. "-0.012" begins the same
    // way but holds other digits, so it keeps it.
    if (text == "-0" || text.rfind("-0.", 0) == 0) {
        // -0.000 is written as 0.000.
        if (text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    }
    if (point != '.') std::replace(text.begin(), text.end(), '.', point);
    return text;
}

// German metres: "1,234 m"; "–" for a figure that cannot be had.
std::string Metres(double value) { return value == value ? Fixed(value, 3, ',') + " m" : "\u2013"; }

// JSON: the number, null for none.
std::string JsonNumber(double value, int decimals) {
    // JSON has no way to write NaN or infinity. The first test catches NaN, the one value that
    // differs from itself.
    if (!(value == value) || !std::isfinite(value)) return "null";
    return Fixed(value, decimals, '.');
}

std::string JsonString(std::string_view utf8) {
    std::string s = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (b < 0x20 || b == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            s += buf;
        } else {
            s += c;
        }
    }
    return s + '"';
}

// A moment of the UTC axis: "2023-06-30T12:00:00.000Z", or only the time of
// day ("12:00:00.000") on an axis without dates.
std::string MomentText(double seconds, bool dated) {
    // Floor, not truncation, so that the time of day stays at 0 or above for moments before day 0
    // too.
    const double days = std::floor(seconds / SecsPerDay);
    long long ms = std::llround((seconds - days * SecsPerDay) * 1000);
    double day = days;
    // Rounding can reach the full day: 86399.9996 s gives 86400000 ms, which must be written as
    // 00:00:00.000 of the next day and not as 24:00:00.000.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += 1;
    }
    char buf[64];
    if (dated) {
        const TDateParts d = DecodeDate(day);
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02lld:%02lld:%02lld.%03lldZ", d.Year, d.Month, d.Day,
                      ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    } else {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                      ms % 1000);
    }
    return buf;
}

// Makes sense only for a moment on an axis with dates; NotesOf calls it where one side has
// supplied them.
std::string GermanDate(double seconds) {
    const TDateParts d = DecodeDate(std::floor(seconds / SecsPerDay));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.Day, d.Month, d.Year);
    return buf;
}

// The usual step between a log's compared moments (the median), s; 0 for fewer than two.
double UsualStep(const TErrorSeries& series) {
    std::vector<double> steps;
    const auto& entries = series.Entries();
    for (std::size_t k = 1; k < entries.size(); ++k) {
        const double d = entries[k].Moment - entries[k - 1].Moment;
        // Entries that count as the same moment would pull the median towards 0.
        if (d > kSameMoment) steps.push_back(d);
    }
    if (steps.empty()) return 0;
    // For an even number of steps this is the upper of the two middle ones, without a mean: 1, 1,
    // 2, 2 gives 2.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

// What is to be said about one log's comparison, in German and as JSON keys.
struct TNote {
    std::string Key;
    std::string Text;
};

// Collects the notes in a fixed order and returns early where a note makes the later ones
// pointless: without a valid fix or a common time there are no rates or counts worth a remark.
std::vector<TNote> NotesOf(std::size_t l, const TComparisonRequest& request, const std::vector<TLoadedLog>& logs,
                           const TLoadedLog* referenceLog, const TReference& reference, const TErrorSeries& series,
                           const TErrorStats& stats) {
    std::vector<TNote> notes;
    const TLoadedLog& log = logs[l];
    // The pointer is null when the reference is a point or a mean, as neither is a file of its
    // own.
    if (referenceLog != nullptr && !request.ReferenceIsMean && IsSameFile(log.FileName, referenceLog->FileName)) {
        notes.push_back({"same_file_as_reference", "Das Log ist dieselbe Datei wie die Referenz."});
    }
    // Looks back only, so a pair of equal files is noted once, at the later log, which names the
    // first match.
    for (std::size_t k = 0; k < l; ++k) {
        if (IsSameFile(log.FileName, logs[k].FileName)) {
            notes.push_back({"same_file_as_other_log", "Das Log ist dieselbe Datei wie " + logs[k].FileName + "."});
            break;
        }
    }
    if (series.Entries().empty()) {
        notes.push_back({"no_valid_fix", "Das Log hat keine Position mit g\u00fcltigem Fix."});
        return notes;
    }
    // Asked before the overlap, so that the note names the cause and not just the missing common
    // time.
    if (reference.IsLog() && reference.Moments().empty()) {
        notes.push_back({"reference_without_valid_fix", "Die Referenz hat keine Position mit g\u00fcltigem Fix."});
        return notes;
    }
    if (!series.Overlaps()) {
        notes.push_back({"no_overlap",
                         "Das Log und die Referenz haben keine gemeinsame Zeit: keine Abweichungen."});
        return notes;
    }
    if (series.Alignment() == TDayAlignment::LogOntoDates) {
        notes.push_back({"log_aligned_by_time_of_day",
                         "Das Log hat kein Datum: nach der Uhrzeit auf den " +
                             GermanDate(series.Entries().front().Moment) + " der Referenz gelegt."});
    } else if (series.Alignment() == TDayAlignment::ReferenceOntoDates) {
        // The entries lie on the reference's axis; taking off the shift leads back to the log's
        // own days, whose date is wanted here.
        notes.push_back({"reference_aligned_by_time_of_day",
                         "Die Referenz hat kein Datum: nach der Uhrzeit auf den " +
                             GermanDate(series.Entries().front().Moment - series.Shift()) + " des Logs gelegt."});
    }
    if (reference.IsLog()) {
        const double own = UsualStep(series);
        const double ref = reference.UsualInterval();
        // The rates differ when they are more than a tenth of the longer one apart: 1 s and 0.95 s
        // pass, 1 s and 0.2 s give a note. A value of 0 means that no usual step is known.
        if (own > 0 && ref > 0 && std::fabs(own - ref) > 0.1 * std::max(own, ref)) {
            notes.push_back({"different_rates", "Das Log hat alle " + Fixed(own, 3, ',') +
                                                    " s eine Position, die Referenz alle " + Fixed(ref, 3, ',') +
                                                    " s."});
        }
    }
    if (stats.WithoutReference > 0) {
        notes.push_back({"positions_without_reference",
                         IntToStr(stats.WithoutReference) +
                             " Positionen ohne Referenz (vor, nach oder in einer L\u00fccke der Referenz von mehr als "
                             "2 s)."});
    }
    // The series has entries at this point, so a count of 0 comes from the quality filter.
    if (stats.Valid == 0) {
        notes.push_back({"no_position_of_the_quality", "Keine Position der gew\u00e4hlten Fix-Qualit\u00e4t."});
    }
    return notes;
}

// An empty list means that --quality was not given. Otherwise the numbers stand in the order of
// the command line.
std::string FilterText(const TComparisonRequest& r) {
    if (r.Qualities.empty()) return "alle g\u00fcltigen";
    std::string text;
    for (int q : r.Qualities) text += (text.empty() ? "" : ", ") + IntToStr(q);
    return text;
}

// Writes one block of figures per log. The stream is the caller's choice: standard output, or
// standard error when the table takes the former.
void WriteText(const TComparisonRequest& request, const std::string& referenceText, const std::vector<TLoadedLog>& logs,
               const std::vector<TErrorStats>& stats, const std::vector<std::vector<TNote>>& notes, std::ostream& out) {
    out << "Referenz: " << referenceText << '\n' << "Fix-Qualit\u00e4t: " << FilterText(request) << '\n';
    const auto line = [&out](std::string_view label, const std::string& value) {
        // The values in one column: the label's width in characters, not bytes.
        const auto width = static_cast<std::size_t>(
            std::count_if(label.begin(), label.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        out << "  " << label << ':' << std::string(width < 30 ? 30 - width : 1, ' ') << value << '\n';
    };
    for (std::size_t l = 0; l < logs.size(); ++l) {
        const TErrorStats& s = stats[l];
        out << '\n' << "Log: " << logs[l].FileName << '\n';
        line("Positionen mit g\u00fcltigem Fix", IntToStr(s.Valid));
        line("Verglichen", IntToStr(s.Compared));
        // The share is kept from 0 to 1: 0.985 is shown as "98,5 %".
        line("Verf\u00fcgbarkeit", Fixed(s.Availability * 100, 1, ',') + " %");
        line("Mittlere Abweichung O/N/H", Metres(s.MeanEast) + "  " + Metres(s.MeanNorth) + "  " + Metres(s.MeanUp));
        line("Standardabweichung O/N/H", Metres(s.StdEast) + "  " + Metres(s.StdNorth) + "  " + Metres(s.StdUp));
        line("CEP50", Metres(s.Cep50));
        line("CEP95", Metres(s.Cep95));
        line("R95", Metres(s.R95));
        line("2DRMS", Metres(s.Drms2));
        line("Gr\u00f6\u00dfte Abweichung horizontal", Metres(s.MaxHorizontal));
        line("Abweichung H\u00f6he 95 %", Metres(s.Vertical95));
        line("RMS 3D", Metres(s.Rms3D));
        if (logs[l].FaultyLines > 0) line("Fehlerhafte Zeilen", IntToStr(logs[l].FaultyLines));
        for (const TNote& note : notes[l]) out << "  Hinweis: " << note.Text << '\n';
    }
}

// Puts the JSON together by hand, so each text from outside has to go through JsonString, and each
// figure that may be missing through JsonNumber, which writes null for it.
void WriteJson(const TComparisonRequest& request, const TReference& reference, const std::vector<TLoadedLog>& logs,
               const std::vector<TErrorSeries>& series, const std::vector<TErrorStats>& stats,
               const std::vector<std::vector<TNote>>& notes, std::ostream& out) {
    out << "{\n  \"reference\": {";
    if (reference.IsLog()) {
        out << "\"kind\": \"log\", \"file\": " << JsonString(request.ReferenceFile)
            << ", \"moments\": " << reference.Moments().size()
            << ", \"interval\": " << JsonNumber(reference.UsualInterval(), 3);
    } else {
        out << "\"kind\": \"point\", ";
        if (request.ReferenceIsMean) out << "\"mean_of\": " << JsonString(request.Logs.front()) << ", ";
        // Nine decimals of a degree of latitude are about 0.1 mm on the ground, which matches the
        // four decimals of the height in metres.
        out << "\"latitude\": " << JsonNumber(reference.Lat(), 9) << ", \"longitude\": "
            << JsonNumber(reference.Lon(), 9)
            << ", \"height\": " << (reference.HasHeight() ? JsonNumber(reference.Height(), 4) : "null");
    }
    out << "},\n  \"quality_filter\": ";
    // The type changes with the choice: the string "all" without --quality, otherwise an array of
    // numbers. Readers of the output have to expect both.
    if (request.Qualities.empty()) {
        out << "\"all\"";
    } else {
        out << '[';
        for (std::size_t i = 0; i < request.Qualities.size(); ++i) out << (i ? ", " : "") << request.Qualities[i];
        out << ']';
    }
    out << ",\n  \"logs\": [";
    for (std::size_t l = 0; l < logs.size(); ++l) {
        const TErrorStats& s = stats[l];
        const auto m = [](double v) { return JsonNumber(v, 4); };
        // The comma goes before each entry but the first, as JSON allows none after the last.
        out << (l ? "," : "") << "\n    {\"file\": " << JsonString(logs[l].FileName)
            << ", \"positions\": " << series[l].PositionCount() << ", \"valid\": " << s.Valid
            << ", \"compared\": " << s.Compared << ", \"without_reference\": " << s.WithoutReference
            << ", \"availability\": " << JsonNumber(s.Availability, 6) << ",\n     \"mean\": {\"east\": "
            << m(s.MeanEast) << ", \"north\": " << m(s.MeanNorth) << ", \"up\": " << m(s.MeanUp)
            << "}, \"std\": {\"east\": " << m(s.StdEast) << ", \"north\": " << m(s.StdNorth) << ", \"up\": "
            << m(s.StdUp) << "},\n     \"cep50\": " << m(s.Cep50) << ", \"cep95\": " << m(s.Cep95)
            << ", \"r95\": " << m(s.R95) << ", \"2drms\": " << m(s.Drms2)
            << ", \"max_horizontal\": " << m(s.MaxHorizontal) << ", \"vertical95\": " << m(s.Vertical95)
            << ", \"rms3d\": " << m(s.Rms3D) << ",\n     \"notes\": [";
        // Only the keys are written; the German sentences are left to the text output.
        for (std::size_t k = 0; k < notes[l].size(); ++k) out << (k ? ", " : "") << JsonString(notes[l][k].Key);
        out << "]}";
    }
    out << "\n  ]\n}\n";
}

// Every position's errors, tab-separated; a missing error is an empty field.
void WriteErrorTable(const std::vector<TLoadedLog>& logs, const std::vector<TErrorSeries>& series,
                     const TReference& reference, std::ostream& out) {
    // The columns must keep the order of the put calls below.
    out << "Log\tTime\tEast\tNorth\tUp\tHorizontal\tAlong\tCross\n";
    // One string for all rows, so its memory is used again instead of being allocated for each
    // position.
    std::string row;
    for (std::size_t l = 0; l < logs.size(); ++l) {
        // Dates from either side are enough, as an alignment other than Dates means that one of
        // them had some. With none at all the moments are mere times of day and are written
        // without a date.
        const bool dated = (reference.IsLog() && reference.LogMoments().HasDates) ||
                           series[l].Alignment() != TDayAlignment::Dates || MomentsOf(logs[l].Track()).HasDates;
        // The log's own moments; those of a log without dates on the reference's days.
        const double own = series[l].Alignment() == TDayAlignment::ReferenceOntoDates ? series[l].Shift() : 0;
        for (const TPositionError& e : series[l].Entries()) {
            row = logs[l].FileName;
            row += '\t';
            row += MomentText(e.Moment - own, dated);
            const auto put = [&row](double v) {
                // The tab is written even for a missing value, so that later fields stay in their
                // columns.
                row += '\t';
                if (v == v) row += Fixed(v, 3, '.');
            };
            put(e.East);
            put(e.North);
            put(e.Up);
            // Without a reference there is nothing to measure, so NaN is passed on and leaves the
            // field empty.
            put(e.HasReference() ? e.Horizontal() : std::numeric_limits<double>::quiet_NaN());
            put(e.Along);
            put(e.Cross);
            row += '\n';
            out << row;
        }
    }
}

}  // namespace

// Looks at the whole command line, as the option may stand anywhere. Whether its value is right is
// for ParseRequest to decide.
bool AsksForComparison(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "--compare" || a == "--reference"; });
}

// The first failure ends the run with its status. Nothing is written to Out before all logs are
// loaded and computed, so a failed run leaves no half-finished result there.
int RunComparison(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TComparisonRequest request;
    if (!ParseRequest(args, request)) {
        CompareUsage(err);
        return 2;
    }
    // One object for all files, loaded one after the other.
    TLogLines lines;
    int status = 0;
    std::unique_ptr<TLoadedLog> referenceLog;
    if (!request.ReferenceFile.empty()) {
        referenceLog = std::make_unique<TLoadedLog>();
        if (!LoadOne(request.ReferenceFile, request.Reading, lines, *referenceLog, err, status)) return status;
    }
    // Made in full size at once, and it must not grow later on: pointers to the tracks inside are
    // handed out below.
    std::vector<TLoadedLog> logs(request.Logs.size());
    for (std::size_t l = 0; l < logs.size(); ++l) {
        if (!LoadOne(request.Logs[l], request.Reading, lines, logs[l], err, status)) return status;
    }
    // All fractions have been taken out by now, so the text of the last file can go before the
    // computing starts.
    lines.Clear();

    std::string referenceText;
    std::optional<TReference> reference;
    if (referenceLog) {
        reference = TReference::OfLog(referenceLog->Track(), referenceLog->Fractions);
        referenceText = referenceLog->FileName + " (" + IntToStr(static_cast<int>(reference->Moments().size())) +
                        " Positionen mit g\u00fcltigem Fix";
        // An interval of 0 means that there is none to name.
        if (reference->UsualInterval() > 0) referenceText += ", alle " + Fixed(reference->UsualInterval(), 3, ',') + " s";
        referenceText += ")";
    } else {
        if (request.ReferenceIsMean) {
            reference = TReference::MeanOf(logs.front().Track());
            // The mean comes back empty when the log has no valid position, and no comparison is
            // possible then.
            if (!reference) {
                err << "velomar-info: " << logs.front().FileName
                    << ": Das Log hat keine Position mit g\u00fcltigem Fix, kein Mittel als Referenz.\n";
                return 1;
            }
        } else {
            // Lat and Lon are set here: ParseRequest accepts a reference that is neither file nor
            // mean only after ParsePoint has filled both.
            reference = TReference::FixedPoint(*request.Lat, *request.Lon, request.Height);
        }
        referenceText = (request.ReferenceIsMean ? "Mittel von " + logs.front().FileName + ": " : "Festpunkt ") +
                        Fixed(reference->Lat(), 8, ',') + "\u00b0 " + Fixed(reference->Lon(), 8, ',') + "\u00b0";
        referenceText += reference->HasHeight() ? ", H\u00f6he " + Fixed(reference->Height(), 3, ',') +
                                                      " m (Ellipsoid)"
                                                : ", ohne H\u00f6he";
    }
    std::vector<TLogToCompare> tracks;
    // Holds the address of each track, so the logs must stay where they are until the errors are
    // computed.
    for (const TLoadedLog& log : logs) tracks.push_back({&log.Track(), log.Fractions});
    const std::vector<TErrorSeries> series = ComputeErrorsOfLogs(*reference, tracks);
    std::vector<TErrorStats> stats;
    std::vector<std::vector<TNote>> notes;
    for (std::size_t l = 0; l < logs.size(); ++l) {
        stats.push_back(ErrorStatsOf(series[l], *reference, request.Filter));
        // Reads the statistics just added, so the line above has to come first.
        notes.push_back(NotesOf(l, request, logs, referenceLog.get(), *reference, series[l], stats.back()));
    }
    if (request.Json) {
        WriteJson(request, *reference, logs, series, stats, notes, out);
    } else if (request.Errors) {
        // Standard output holds the table alone, the figures go to standard error.
        WriteText(request, referenceText, logs, stats, notes, err);
        WriteErrorTable(logs, series, *reference, out);
    } else {
        WriteText(request, referenceText, logs, stats, notes, out);
    }
    out.flush();
    return 0;
}

}  // namespace velomar
