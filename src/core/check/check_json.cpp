/*
 * Writes a finished TCheckReport as one indented JSON document, reading the report without
 * changing it. WriteCheckJson works from top to bottom straight into the TTextOut, with no tree in
 * memory, so the order of the calls is the order of the keys. Nested TJsonObject values share that
 * one output: a key of the outer object is written first, then the inner object from its opening
 * to its closing brace, and only then the next outer key. Texts from the report are Windows-1252
 * and become UTF-8 before they are escaped, whereas the file name arrives as UTF-8 and is only
 * checked for broken sequences.
 */
#include "check/check_json.h"

#include <cmath>
#include <cstdio>

#include "platform/cp1252.h"
#include "platform/date_time.h"

namespace velomar {
namespace {

// A value to the thousandth, in the shortest form that reads back.
void PutRounded(TTextOut& out, double value) { out.PutDecimal(std::round(value * 1000) / 1000); }

// Writes the enclosing quotes as well, so callers add none. Bytes from 0x80 up go through
// unchanged, which keeps multi-byte UTF-8 characters whole; that is why the decoding has to come
// before this step.
void PutEscaped(TTextOut& out, std::string_view utf8) {
    out.Put('"');
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.Put('\\');
            out.Put(c);
        } else if (c == '\n') {
            out.Put("\\n");
        } else if (c == '\r') {
            out.Put("\\r");
        } else if (c == '\t') {
            out.Put("\\t");
        } else if (b < 0x20 || b == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out.Put(buf);
        } else {
            out.Put(c);
        }
    }
    out.Put('"');
}

// "2019-04-07" or null; "00:03:43.03".
void PutMoment(TTextOut& out, double date, double seconds) {
    out.Put("{\"date\": ");
    // Date 0 means that the log gave no date; the time is still written.
    if (date == 0) {
        out.Put("null");
    } else {
        const TDateParts d = DecodeDate(date);
        char buf[16];
        std::snprintf(buf, sizeof buf, "\"%04d-%02d-%02d\"", d.Year, d.Month, d.Day);
        out.Put(buf);
    }
    // Rounding to whole milliseconds before splitting lets a carry reach seconds, minutes and
    // hours: 59.9996 s becomes 60000 ms and so 00:01:00, not 00:00:60.
    const long long ms = std::llround(seconds * 1000);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", ms / 3600000 % 100, ms / 60000 % 60, ms / 1000 % 60);
    std::string time = buf;
    // 223.03 s is 223030 ms: 00:03:43, then ".030", cut to ".03". As the remainder is not 0, a
    // digit other than 0 follows the point and stops the trimming before it gets there.
    if (ms % 1000 != 0) {
        std::snprintf(buf, sizeof buf, ".%03lld", ms % 1000);
        time += buf;
        while (time.back() == '0') time.pop_back();
    }
    out.Put(", \"time\": \"");
    out.Put(time);
    out.Put("\"}");
}

// "]" after an array's last element, on a line of its own when it has elements.
void CloseArray(TTextOut& out, bool elements, int indent) {
    // Without elements the bracket follows the opening one directly, giving "[]".
    if (elements) {
        out.Put('\n');
        out.Put(std::string(static_cast<std::size_t>(indent), ' '));
    }
    out.Put(']');
}

// One JSON object being written. The constructor puts the opening brace, but the closing one comes
// only from End(), as there is no destructor to do it. After Key() exactly one value must be
// written to the same output, by hand or by a nested object, before the next Key() or End().
class TJsonObject {
public:
    TJsonObject(TTextOut& out, int indent) : out_(out), indent_(indent) { out_.Put('{'); }
    void Key(std::string_view key) {
        // The comma goes before each key but the first, so no member needs to know whether another
        // follows. The key itself is not escaped: it must be plain text without quotes,
        // backslashes or control characters.
        out_.Put(first_ ? "\n" : ",\n");
        first_ = false;
        out_.Put(std::string(static_cast<std::size_t>(indent_ + 2), ' '));
        out_.Put('"');
        out_.Put(key);
        out_.Put("\": ");
    }
    void Int(std::string_view key, long long value) {
        Key(key);
        out_.PutInt(value);
    }
    void Real(std::string_view key, double value) {
        Key(key);
        PutRounded(out_, value);
    }
    void Bool(std::string_view key, bool value) {
        Key(key);
        out_.Put(value ? "true" : "false");
    }
    void Text(std::string_view key, std::string_view cp1252) {
        Key(key);
        PutJsonString(out_, cp1252);
    }
    void End() {
        // An object that never got a key closes on the same line, as "{}".
        if (!first_) {
            out_.Put('\n');
            out_.Put(std::string(static_cast<std::size_t>(indent_), ' '));
        }
        out_.Put('}');
    }
    // The indentation of this object's keys. Handed to a nested object as its indent, it puts the
    // closing brace of that object under the key it belongs to.
    int Inner() const { return indent_ + 2; }

private:
    TTextOut& out_;
    int indent_;
    bool first_ = true;
};

}  // namespace

// The text has to be decoded first: escaping looks at single bytes, and a Windows-1252 byte such
// as 0xFC alone would make the output invalid UTF-8.
void PutJsonString(TTextOut& out, std::string_view cp1252) { PutEscaped(out, Cp1252ToUtf8(cp1252)); }

void PutJsonUtf8(TTextOut& out, std::string_view utf8) {
    // Bytes that are no UTF-8 are taken as Windows-1252, which every byte decodes from.
    std::string text;
    // Goes from character to character. A byte that begins no complete sequence is replaced by
    // U+FFFD, and the scan resumes at the very next byte, so one bad byte does not swallow the
    // good text after it: 0xFC followed by "b" gives U+FFFD and "b".
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length: 0xC3 & 0xE0 is 0xC0, so two bytes. Continuation bytes
        // (0x80 to 0xBF) and bytes from 0xF8 up cannot begin a character and get 0.
        std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // The length is compared with the rest of the text before the continuation bytes are read,
        // so a sequence cut off at the end is never read past it.
        bool valid = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (valid) {
            text.append(utf8.substr(i, length));
            i += length;
        } else {
            text += "\xEF\xBF\xBD";
            ++i;
        }
    }
    PutEscaped(out, text);
}

void WriteCheckJson(const TCheckReport& r, const std::string& fileName, TTextOut& out) {
    TJsonObject top(out, 0);
    top.Key("file");
    PutJsonUtf8(out, fileName);
    top.Key("load");
    {
        TJsonObject load(out, top.Inner());
        load.Bool("ok", r.Loaded);
        // Only the first line of the message is kept. Without a '\r' find answers npos, and substr
        // then takes the whole text.
        load.Text("message", r.LoadMessage.substr(0, r.LoadMessage.find('\r')));
        load.End();
    }
    top.Key("incomplete");
    if (r.Incomplete.empty()) {
        out.Put("null");
    } else {
        PutJsonString(out, r.Incomplete);
    }
    top.Key("lines");
    {
        TJsonObject lines(out, top.Inner());
        lines.Int("read", r.Lines);
        lines.Int("editor", r.EditorLines);
        lines.End();
    }
    top.Key("positions");
    {
        TJsonObject p(out, top.Inner());
        p.Int("count", r.Positions);
        p.Int("valid", r.ValidPositions);
        p.Real("valid_share", r.ValidShare());
        // With no positions the keys "first" and "last" are missing altogether, while the figures
        // around them are still written.
        if (r.Positions > 0) {
            p.Key("first");
            PutMoment(out, r.FirstDate, r.FirstSeconds);
            p.Key("last");
            PutMoment(out, r.LastDate, r.LastSeconds);
        }
        p.Real("duration_s", r.DurationSeconds);
        p.Real("interval_s", r.IntervalSeconds);
        p.Real("mean_sats_in_use", r.MeanSatsInUse);
        p.Key("mean_hdop");
        // Null tells "no position had an HDOP" apart from a mean that really is 0.
        if (r.HdopPositions > 0) {
            PutRounded(out, r.MeanHdop);
        } else {
            out.Put("null");
        }
        p.Key("fix_quality");
        {
            TJsonObject q(out, p.Inner());
            for (int i = 0; i < kQualityCount; ++i) q.Int(QualityId(i), r.Quality[static_cast<std::size_t>(i)]);
            q.End();
        }
        p.Real("max_speed_kmh", r.MaxSpeedKmh);
        if (r.PositionsBesidesGga()) {
            // Only where a sentence besides GGA made positions: the report of other logs stays as it was.
            p.Key("made_by");
            TJsonObject m(out, p.Inner());
            // The indexes follow the fixed order of PositionSentences: GGA, RMC, GNS, GLL.
            m.Int("gga", r.PositionSentences[0]);
            m.Int("rmc", r.PositionSentences[1]);
            m.Int("gns", r.PositionSentences[2]);
            m.Int("gll", r.PositionSentences[3]);
            m.End();
        }
        p.End();
    }
    top.Bool("sentences_checked", r.SentencesChecked);
    top.Key("sentences");
    {
        TJsonObject s(out, top.Inner());
        s.Int("count", r.Sentences);
        s.Int("comment_lines", r.CommentLines);
        s.Int("text_lines", r.TextLines);
        s.Int("binary_lines", r.BinaryLines);
        s.Key("by_address");
        TJsonObject a(out, s.Inner());
        // Keys are written without decoding or escaping, so the address that holds a Windows-1252
        // byte is swapped for the plain "other" here.
        for (const TSentenceCount& c : r.SentenceTypes) a.Int(c.Address == "\xFC" "brige" ? "other" : c.Address, c.Count);
        a.End();
        s.End();
    }
    top.Key("checksums");
    {
        TJsonObject c(out, top.Inner());
        c.Int("ok", r.ChecksumOk);
        c.Int("wrong", r.ChecksumWrong);
        c.Int("malformed", r.ChecksumMalformed);
        c.Int("missing", r.ChecksumMissing);
        c.End();
    }
    if (r.Ubx.Checked) {
        // Only for a binary log: the JSON of a text log stays as it was.
        const TUbxSummary& u = r.Ubx;
        top.Key("ubx");
        TJsonObject b(out, top.Inner());
        b.Int("frames", u.Frames);
        b.Int("checksum_wrong", u.ChecksumWrong);
        b.Int("cut", u.Cut);
        // The two kinds of wrong length stay apart here; the text report adds them into one
        // figure.
        b.Int("bad_length", u.BadLength);
        b.Int("beyond_layout", u.BeyondLayout);
        b.Int("stray_bytes", u.StrayBytes);
        b.Int("nmea_lines", u.NmeaLines);
        b.Int("rtcm_frames", u.RtcmFrames);
        b.Key("by_message");
        TJsonObject m(out, b.Inner());
        for (const TSentenceCount& c : u.Messages) m.Int(c.Address, c.Count);
        m.End();
        b.End();
    }
    top.Key("satellites");
    {
        TJsonObject s(out, top.Inner());
        s.Int("seconds", r.SatelliteSeconds);
        s.Key("systems");
        out.Put('[');
        for (std::size_t i = 0; i < r.Systems.size(); ++i) {
            const TSystemSignal& sys = r.Systems[i];
            out.Put(i == 0 ? "\n" : ",\n");
            // Elements stand two columns deeper than the keys of "satellites": those are at 4, the
            // elements at 6 and the keys inside each system at 8.
            out.Put(std::string(static_cast<std::size_t>(s.Inner() + 2), ' '));
            TJsonObject o(out, s.Inner() + 2);
            o.Text("system", SystemName(sys.System));
            o.Int("listings", sys.Listings);
            o.Int("snr_count", sys.SnrCount);
            o.Key("snr_mean");
            // SnrMean() answers 0 when there is no SNR, which would read like a measured value,
            // hence null.
            if (sys.SnrCount > 0) {
                PutRounded(out, sys.SnrMean());
            } else {
                out.Put("null");
            }
            o.Int("snr_max", sys.SnrMax);
            o.End();
        }
        CloseArray(out, !r.Systems.empty(), s.Inner());
        s.Key("satellites");
        out.Put('[');
        for (std::size_t i = 0; i < r.Satellites.size(); ++i) {
            const TSatelliteUse& sat = r.Satellites[i];
            out.Put(i == 0 ? "\n" : ",\n");
            out.Put(std::string(static_cast<std::size_t>(s.Inner() + 2), ' '));
            // Each satellite is put on a single line by hand, as TJsonObject would start a new
            // line for every key.
            out.Put("{\"id\": ");
            PutJsonString(out, SatelliteName(sat.System, sat.Number));
            out.Put(", \"listed\": ");
            out.PutInt(sat.Listed);
            out.Put(", \"used\": ");
            out.PutInt(sat.Used);
            out.Put('}');
        }
        CloseArray(out, !r.Satellites.empty(), s.Inner());
        s.End();
    }
    top.Key("counts");
    {
        TJsonObject c(out, top.Inner());
        // These counts include findings that were not kept, so they can exceed the length of the
        // "findings" array; "findings_left_out" gives the difference.
        c.Int("error", r.Findings.Count(TCheckSeverity::Error));
        c.Int("warning", r.Findings.Count(TCheckSeverity::Warning));
        c.Int("note", r.Findings.Count(TCheckSeverity::Note));
        c.Key("by_kind");
        TJsonObject k(out, c.Inner());
        for (int i = 0; i < kCheckKindCount; ++i) {
            const auto kind = static_cast<TCheckKind>(i);
            // The kinds of binary logs only where they can be.
            if (kind >= kFirstBinaryKind && !r.Ubx.Checked && r.Findings.Count(kind) == 0) continue;
            k.Int(KindId(kind), r.Findings.Count(kind));
        }
        k.End();
        c.End();
    }
    top.Key("findings");
    out.Put('[');
    const auto& list = r.Findings.List();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TCheckFinding& f = list[i];
        out.Put(i == 0 ? "\n    " : ",\n    ");
        out.Put("{\"line\": ");
        // Lines count from 1 and use 0 for none, while positions count from 0 and use -1 for none.
        // Hence the two different tests: position 0 is a real one.
        if (f.Line > 0) {
            out.PutInt(f.Line);
        } else {
            out.Put("null");
        }
        out.Put(", \"position\": ");
        if (f.Position >= 0) {
            out.PutInt(f.Position);
        } else {
            out.Put("null");
        }
        out.Put(", \"kind\": \"");
        out.Put(KindId(f.Kind));
        out.Put("\", \"severity\": \"");
        out.Put(SeverityId(KindSeverity(f.Kind)));
        out.Put("\", \"text\": ");
        PutJsonString(out, f.Text);
        out.Put(", \"raw\": ");
        PutJsonString(out, f.Raw);
        out.Put('}');
    }
    // The two spaces match the indentation of the top object's keys.
    out.Put(list.empty() ? "]" : "\n  ]");
    top.Int("findings_left_out", r.Findings.LeftOut());
    top.End();
    out.Put('\n');
}

}  // namespace velomar
