/*
 * Turns a TCheckReport into German text in Windows-1252. CheckSummaryLines builds the summary as
 * separate lines without line ends, leaving out what the log has no data for. WriteCheckText puts
 * them under a heading, then adds the count of each kind that occurred, the findings kept and a
 * closing note if some were only counted. Numbers mostly pass through Count and Number, which
 * share the format settings, so the separators agree throughout.
 */
#include "check/check_text.h"

#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

// A double holds whole numbers exactly up to 2^53, far more than a log can count.
std::string Count(std::int64_t n) { return FormatNumber(static_cast<double>(n), 0, FormatSettings()); }

std::string Number(double value, int decimals) { return FormatNumber(value, decimals, FormatSettings()); }

// Only exactly 1 takes the singular; 0 takes the plural: "0 Warnungen".
std::string Plural(std::int64_t n, const char* one, const char* many) { return Count(n) + " " + (n == 1 ? one : many); }

std::string MomentText(double date, double seconds) {
    // Date 0 means the log gave none; the time of day then stands alone.
    std::string text = date != 0 ? DayText(date) + " " : std::string();
    return text + TimeOfDayText(seconds);
}

// "Positionen aus: GGA 18, RMC 1, GLL 1": the sentences that made the positions.
std::string PositionSentencesText(const TCheckReport& r) {
    // In the order of TCheckReport::PositionSentences, whose index picks the name.
    static constexpr const char* kNames[] = {"GGA", "RMC", "GNS", "GLL"};
    std::string text = "Positionen aus:";
    bool first = true;
    for (std::size_t k = 0; k < r.PositionSentences.size(); ++k) {
        if (r.PositionSentences[k] == 0) continue;
        text += std::string(first ? " " : ", ") + kNames[k] + " " + Count(r.PositionSentences[k]);
        first = false;
    }
    return text;
}

}  // namespace

// Satellites asks for the table of single satellites as well; the figures per system come either
// way, provided the sentences were checked.
std::vector<std::string> CheckSummaryLines(const TCheckReport& r, bool satellites) {
    std::vector<std::string> lines;
    std::string text = "Zeilen: " + Count(r.Lines);
    if (r.EditorLines != r.Lines) text += " (im Editor " + Count(r.EditorLines) + " mit Leerzeilen)";
    lines.push_back(text);
    if (!r.Incomplete.empty()) lines.push_back(r.Incomplete);
    if (!r.Loaded && !r.LoadMessage.empty()) {
        // Only the part before the first '\r' is used, as each entry here has to stay a single
        // line.
        std::string message = r.LoadMessage.substr(0, r.LoadMessage.find('\r'));
        lines.push_back("Nicht geladen: " + message);
    }

    text = "Positionen: " + Count(r.Positions);
    if (r.Positions > 0) {
        text += ", davon g\xFCltig " + Count(r.ValidPositions) + " (" + Number(r.ValidShare() * 100, 1) + " %)";
    }
    lines.push_back(text);
    // Everything in this block needs a position: there is no first or last moment without one, and
    // the fix shares divide by their number.
    if (r.Positions > 0) {
        text = "Zeit: " + MomentText(r.FirstDate, r.FirstSeconds) + " bis " + MomentText(r.LastDate, r.LastSeconds) +
               " UTC, Dauer " + SpanText(r.DurationSeconds);
        if (r.IntervalSeconds > 0) text += ", \xFC" "bliches Intervall " + SpanText(r.IntervalSeconds);
        lines.push_back(text);
        if (r.PositionsBesidesGga()) lines.push_back(PositionSentencesText(r));
        text = "Mittel: " + Number(r.MeanSatsInUse, 1) + " Satelliten benutzt";
        if (r.HdopPositions > 0) text += ", HDOP " + Number(r.MeanHdop, 2);
        lines.push_back(text);
        text = "Fix:";
        bool first = true;
        for (int q = 0; q < kQualityCount; ++q) {
            const std::int32_t n = r.Quality[static_cast<std::size_t>(q)];
            if (n == 0) continue;
            // Share of all positions, not just of the valid ones: 18 of 20 gives 90 %. The factor
            // 100.0 also makes this a floating-point division; with whole numbers the decimals
            // would be lost.
            text += (first ? " " : ", ") + std::string(QualityName(q)) + " " + Count(n) + " (" +
                    Number(100.0 * n / r.Positions, 1) + " %)";
            first = false;
        }
        lines.push_back(text);
    }

    // For such a log a single line stands in for sentences, checksums and satellites, as their
    // zeros would look like a result.
    if (!r.SentencesChecked) {
        lines.push_back("S\xE4tze: keine Pr\xFC" "fung, das Log ist kein NMEA-Log");
    } else {
        text = "S\xE4tze: " + Count(r.Sentences) + " in " + Plural(static_cast<std::int64_t>(r.SentenceTypes.size()), "Art", "Arten");
        text += "; " + Plural(r.TextLines, "Textzeile", "Textzeilen") + ", " +
                Plural(r.BinaryLines, "Zeile", "Zeilen") + " mit Bin\xE4rdaten, " +
                Plural(r.CommentLines, "Kommentarzeile", "Kommentarzeilen");
        lines.push_back(text);
        // This space and the one before the first entry together make the indentation of two;
        // later entries get a comma instead.
        text = " ";
        for (std::size_t i = 0; i < r.SentenceTypes.size(); ++i) {
            text += (i == 0 ? " " : ", ") + r.SentenceTypes[i].Address + " " + Count(r.SentenceTypes[i].Count);
        }
        if (!r.SentenceTypes.empty()) lines.push_back(text);
        text = "Pr\xFC" "fsummen: " + Count(r.ChecksumOk) + " richtig, " + Count(r.ChecksumWrong) + " falsch, " +
               Count(r.ChecksumMalformed) + " verst\xFCmmelt, " + Count(r.ChecksumMissing) + " fehlen";
        // Added only when not one sentence has a checksum in any form, right, wrong or malformed.
        // The missing ones are then a trait of the log, not single damaged sentences.
        if (r.ChecksumMissing > 0 && r.ChecksumOk + r.ChecksumWrong + r.ChecksumMalformed == 0) {
            text += " (das Log schreibt keine)";
        }
        lines.push_back(text);
        lines.push_back("Satelliten: " + Plural(r.SatelliteSeconds, "Sekunde", "Sekunden") + " mit GSV oder GSA");
        for (const TSystemSignal& s : r.Systems) {
            text = "  " + std::string(SystemName(s.System)) + ": " + Count(s.Listings) + " Eintr\xE4ge";
            if (s.SnrCount > 0) {
                text += ", SNR im Mittel " + Number(s.SnrMean(), 1) + " dB, h\xF6" "chstens " + Count(s.SnrMax) + " dB";
            } else {
                text += ", kein SNR";
            }
            lines.push_back(text);
        }
        if (satellites && !r.Satellites.empty()) {
            lines.push_back("  gelistet/benutzt in Sekunden:");
            // Eight satellites to a line: 20 of them give lines of 8, 8 and 4. The inner loop also
            // tests the size, for the last line may be shorter. An entry reads "G07 120/95":
            // listed in 120 seconds, used in 95.
            for (std::size_t i = 0; i < r.Satellites.size(); i += 8) {
                text = "   ";
                for (std::size_t j = i; j < r.Satellites.size() && j < i + 8; ++j) {
                    const TSatelliteUse& s = r.Satellites[j];
                    text += ' ';
                    text += SatelliteName(s.System, s.Number);
                    text += ' ';
                    text += Count(s.Listed);
                    text += '/';
                    text += Count(s.Used);
                }
                lines.push_back(text);
            }
        }
    }
    if (r.Ubx.Checked) {
        const TUbxSummary& u = r.Ubx;
        // Lengths that no message has and lengths beyond a message's layout are added into one
        // figure here; the JSON lists them separately.
        lines.push_back("UBX: " + Count(u.Frames) + " Frames, " + Count(u.ChecksumWrong) + " mit falscher Pr\xFC" "fsumme, " +
                        Count(u.Cut) + " abgeschnitten, " + Count(u.BadLength + u.BeyondLayout) + " mit falscher L\xE4nge, " +
                        Count(u.StrayBytes) + " Bytes ohne Protokoll; " + Plural(u.NmeaLines, "NMEA-Satz", "NMEA-S\xE4tze") +
                        ", " + Plural(u.RtcmFrames, "RTCM-3-Frame", "RTCM-3-Frames"));
        text = " ";
        for (std::size_t i = 0; i < u.Messages.size(); ++i) {
            text += (i == 0 ? " " : ", ") + u.Messages[i].Address + " " + Count(u.Messages[i].Count);
        }
        if (!u.Messages.empty()) lines.push_back(text);
    }
    const TFindings& f = r.Findings;
    // "Fehler" is the same in singular and plural, so it needs no Plural.
    lines.push_back("Befunde: " + Count(f.Count(TCheckSeverity::Error)) + " Fehler, " +
                    Plural(f.Count(TCheckSeverity::Warning), "Warnung", "Warnungen") + ", " +
                    Plural(f.Count(TCheckSeverity::Note), "Hinweis", "Hinweise"));
    return lines;
}

std::string FindingLine(const TCheckFinding& finding) {
    std::string text;
    if (finding.Line > 0) text = "Zeile " + IntToStr(finding.Line) + ", ";
    if (finding.Position >= 0) text += "Position " + IntToStr(finding.Position) + ", ";
    text += std::string(KindName(finding.Kind)) + ": " + finding.Text;
    return text;
}

void WriteCheckText(const TCheckReport& report, const std::string& fileName, TTextOut& out) {
    out.Put("Logpr\xFC" "fung: ");
    out.Put(fileName);
    out.Put('\n');
    for (const std::string& line : CheckSummaryLines(report, true)) {
        out.Put(line);
        out.Put('\n');
    }
    const TFindings& findings = report.Findings;
    // One line for each kind that occurred, in the order of the enum, with the full count even
    // where fewer findings are listed below.
    for (int k = 0; k < kCheckKindCount; ++k) {
        const auto kind = static_cast<TCheckKind>(k);
        if (findings.Count(kind) == 0) continue;
        out.Put("  ");
        out.Put(KindName(kind));
        out.Put(" (");
        out.Put(SeverityName(KindSeverity(kind)));
        out.Put("): ");
        out.Put(Count(findings.Count(kind)));
        out.Put('\n');
    }
    // The findings come in the order in which the list holds them; nothing is sorted here.
    for (const TCheckFinding& finding : findings.List()) {
        out.Put(FindingLine(finding));
        out.Put('\n');
    }
    // With 1000 kept per kind, 1500 findings of one kind leave 500 to this note.
    if (findings.LeftOut() > 0) {
        out.Put("Weitere " + Count(findings.LeftOut()) + " Befunde sind nur gez\xE4hlt (je Art die ersten " +
                Count(findings.KeptPerKind()) + " gelistet).\n");
    }
}

}  // namespace velomar
