#!/usr/bin/env python3
"""Count what the log check should find in NMEA logs, apart from the viewer's code.

For each log given, one line of key=value counts. The expected values of the
real-log check tests come from here (tests/core/check/real_logs_check_test.cpp).
The rules, as README.md ("Logprüfung") states them:

Lines
- The bytes are cut at CR, LF and ESC (and Ctrl-Z, which ends only its line
  for today's receivers); empty pieces are no lines. An editor counts LF,
  CR LF and a lone CR as line ends.
- A line beginning with "#" is a comment. A line without "$" is text, or
  binary when it holds a byte below 32, DEL or above 127.
- Bytes before the first "$" of a line: one "data before the sentence".
- Each "$" begins a sentence up to the next "$" or the line's end; a line with
  several is one "joined" finding.
Sentences
- The address runs from "$" to the first ","; valid are five capitals, or "P"
  and three to seven capitals or digits.
- "*" and two hex digits at the sentence's end: the XOR of the bytes between
  "$" and "*" must match. Anything else after "*" is malformed; no "*" at
  all is missing (a finding only when the log has sentences with "*").
- A byte below 32, DEL or above 127 anywhere in the sentence: bad bytes.
- Field counts (split at "," before "*"): see LAYOUTS; GSV has 4 header
  fields, up to 4 blocks of 4 and perhaps a signal ID.
- A sentence is sound when its address is valid, its checksum matches (or is
  missing in a log that had no checksum before it), it holds no bad byte and
  its field count fits.
Satellites (sound sentences of the talkers GP GL GA GB BD GQ GI GN)
- A second runs from a GGA or RMC time to the next different one.
- GSV groups: a message continues the open group when its total is the same
  and its number higher; a message repeated at once counts once; a group ends
  at its last number, at a message that does not continue it, or at the end
  of its second. A group that misses a number is one finding, unless it
  began before the log's first time; a complete group whose in-view counts
  differ from each other or from its listed blocks is one finding. The end
  of the log ends the open group without a finding.
- GSA (15 fields or more) names used satellites: by the system ID in field
  18 of a 19-field GSA, else the talker's system; GP, GN and no talker system
  are told apart by number (33-64 SBAS, 65-96 GLONASS, 193-202 QZSS, else GPS).
- At the end of a second that listed a satellite in a GSV, every used one
  that no GSV of the second listed is counted, one finding per GSA line;
  not so in the seconds before the first time and in the last second.
Positions (as count_nmea.py makes them: GGA of 15 fields with a readable time
and satellite count and both coordinates non-zero; a second written by two
talkers is one position)
- The time: the GGA time with its fraction; the date: of the RMC of the same
  time, else the date last given by an RMC (positions before the first RMC
  take its date).
- Steps: dates differing by one day forward: midnight; by anything else: a
  date jump. Without a date on both sides: a backward step is midnight when
  adding a day makes it shorter than it is backwards.
- The interval is the median of the steps forward; a gap is a step of more
  than 2.5 intervals; a step of 0 ms is a repeated time, one below 0 a
  backward time.
- A stretch without fix is a run of positions of quality below 1.
- A jump: both positions valid, at least 50 m apart (flat earth, as the
  viewer measures), faster than 500 km/h, or, when any position has a
  speed, faster than 3 times the larger speed plus 50 km/h.

Usage: tools/check_counts.py LOG...
"""

import math
import re
import sys

# The systems and number forms are those of the satellite counter beside this file.
from count_nmea import FLOAT, ID_SYSTEM, INT, TALKER_SYSTEM as TALKERS, by_number

LAYOUTS = {"GGA": (15, 15), "RMC": (12, 14), "VTG": (9, 10), "GSA": (18, 19), "GLL": (7, 8), "GNS": (13, 14),
           "ZDA": (7, 7), "GST": (9, 9), "GBS": (9, 11), "DTM": (9, 9), "HDT": (3, 3), "TXT": (5, 5),
           "RMB": (14, 15), "BOD": (7, 7)}
HEX = "0123456789ABCDEFabcdef"


def bad_byte(b):
    return b < 0x20 or b >= 0x7F


def number(text):
    return int(text) if INT.match(text) else None


def valid_address(a):
    if len(a) == 5 and all("A" <= c <= "Z" for c in a):
        return True
    return 4 <= len(a) <= 8 and a[0] == "P" and all("A" <= c <= "Z" or "0" <= c <= "9" for c in a[1:])


def split_lines(data, modern=True):
    ends = rb"[\r\n\x1b\x1a]" if modern else rb"[\r\n\x1b]"
    if not modern and b"\x1a" in data:
        data = data[:data.index(b"\x1a")]
    return [l for l in re.split(ends, data) if l]


def editor_lines(data):
    text = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n")
    return text.count(b"\n") + (0 if text.endswith(b"\n") or not text else 1)


class Counts(dict):
    def add(self, key, n=1):
        self[key] = self.get(key, 0) + n


def check_lines(lines, c):
    """The pass over the lines: sentences, checksums, satellites."""
    had_checksum = False
    sound = []  # (line number, text)
    for i, raw in enumerate(lines):
        if raw.startswith(b"#"):
            c.add("comment")
            continue
        first = raw.find(b"$")
        if first < 0:
            c.add("binary" if any(bad_byte(b) for b in raw) else "text")
            c.add("no_sentence")
            continue
        if first > 0:
            c.add("data_before_sentence")
        pieces = raw[first:].split(b"$")[1:]
        if len(pieces) > 1:
            c.add("joined_sentences")
        for piece in pieces:
            c.add("sentences")
            body, star, given = piece.partition(b"*")
            ok = True
            address = body.split(b",")[0].decode("latin-1")
            valid = valid_address(address)
            if valid:
                c.add("addr_" + address)
            else:
                c.add("bad_address")
                ok = False
            if not star:
                if had_checksum:
                    ok = False
                c.add("checksum_missing")
            else:
                g = given.decode("latin-1")
                if len(g) != 2 or g[0] not in HEX or g[1] not in HEX:
                    c.add("checksum_malformed")
                    ok = False
                else:
                    x = 0
                    for b in body:
                        x ^= b
                    if int(g, 16) == x:
                        c.add("checksum_ok")
                    else:
                        c.add("checksum_wrong")
                        ok = False
                had_checksum = True
            if any(bad_byte(b) for b in b"$" + piece):
                c.add("bad_bytes")
                ok = False
            fields = body.count(b",") + 1
            if valid and address[0] != "P":
                kind = address[2:]
                if kind == "GSV":
                    if fields < 4 or (fields - 4) % 4 > 1:
                        c.add("too_few_fields")
                        ok = False
                    elif (fields - 4) // 4 > 4:
                        c.add("too_many_fields")
                        ok = False
                elif kind in LAYOUTS:
                    lo, hi = LAYOUTS[kind]
                    if fields < lo:
                        c.add("too_few_fields")
                        ok = False
                    elif fields > hi:
                        c.add("too_many_fields")
                        ok = False
            if ok:
                sound.append((i, (b"$" + body).decode("latin-1")))
    if c.get("checksum_ok", 0) + c.get("checksum_wrong", 0) + c.get("checksum_malformed", 0) == 0:
        c["checksum_missing_findings"] = 0
    else:
        c["checksum_missing_findings"] = c.get("checksum_missing", 0)
    check_satellites(sound, c)


def check_satellites(sound, c):
    state = {"time": None, "saw_time": False, "group": None, "listed_any": False, "data": False,
             "listed": set(), "used": []}
    snr = {}
    per_sat = {}  # (system, prn) -> [listed seconds, used seconds]
    seconds = [0]

    def end_group():
        g = state["group"]
        state["group"] = None
        if g is None or g["at_start"]:
            return
        if g["present"] != set(range(1, g["total"] + 1)):
            c.add("gsv_incomplete")
        elif min(g["in_view"]) != max(g["in_view"]) or g["in_view"][0] != g["listed"]:
            c.add("in_view_mismatch")

    def end_second(judge):
        if state["group"] is not None:
            end_group()
        if state["data"]:
            seconds[0] += 1
        if judge and state["listed_any"]:
            missing_lines = set()
            for line, key in state["used"]:
                if key not in state["listed"]:
                    missing_lines.add(line)
            c.add("used_not_listed", len(missing_lines))
        for key in state["listed"]:
            per_sat.setdefault(key, [0, 0])[0] += 1
        for _, key in state["used"]:
            per_sat.setdefault(key, [0, 0])[1] += 1
        state.update(listed=set(), used=[], listed_any=False, data=False)

    for line, text in sound:
        if len(text) < 6 or text[1:3] not in TALKERS:
            continue
        talker, kind = text[1:3], text[3:6]
        f = text.split(",")
        if kind in ("GGA", "RMC"):
            t = f[1] if len(f) > 1 else ""
            if t != "" and t[:16] != state["time"]:
                end_second(state["saw_time"])
                state["saw_time"] = True
                state["time"] = t[:16]
        elif kind == "GSV":
            g = state["group"]
            if g is not None and text == g["last_text"]:
                continue
            total, num, in_view = (number(f[k]) if len(f) > k and f[k] != "" else None for k in (1, 2, 3))
            if len(f) < 4 or None in (total, num, in_view) or not (1 <= total <= 63 and 1 <= num <= total):
                end_group()
                c.add("gsv_incomplete")
                continue
            state["data"] = True
            if not (g is not None and total == g["total"] and num > g["last"]):
                end_group()
                g = {"total": total, "present": set(), "in_view": [], "listed": 0,
                     "at_start": not state["saw_time"]}
                state["group"] = g
            g["last"] = num
            g["last_text"] = text
            g["present"].add(num)
            g["in_view"].append(in_view)
            system = TALKERS[talker]
            first = 4
            while first + 4 <= len(f) and first <= 16:
                block = f[first:first + 4]
                first += 4
                if block == ["", "", "", ""]:
                    continue
                g["listed"] += 1
                prn = number(block[0]) if block[0] != "" else None
                if prn is None or not 1 <= prn < 1024:
                    continue
                s = by_number(prn) if system in (None, "G") else system
                entry = snr.setdefault(s, [0, 0, 0, 0])  # listings, with snr, sum, max
                entry[0] += 1
                value = number(block[3]) if block[3] != "" else None
                if value is not None:
                    entry[1] += 1
                    entry[2] += value
                    entry[3] = max(entry[3], value)
                state["listed"].add((s, prn))
                state["listed_any"] = True
            if num == g["total"]:
                end_group()
        elif kind == "GSA":
            if len(f) < 15:
                continue
            state["data"] = True
            system = None
            if len(f) >= 19:
                sid = number(f[18]) if f[18] != "" else None
                system = ID_SYSTEM.get(sid)
            if system is None:
                system = TALKERS[talker]
            for j in range(3, 15):
                prn = number(f[j]) if f[j] != "" else None
                if prn is None or not 1 <= prn < 1024:
                    continue
                s = by_number(prn) if system in (None, "G") else system
                if all(key != (s, prn) for _, key in state["used"]):
                    state["used"].append((line, (s, prn)))
    state["group"] = None
    end_second(False)
    c["satellite_seconds"] = seconds[0]
    for s, (n, m, total, top) in sorted(snr.items()):
        c["snr_%s" % s] = "%d/%d/%d/%d" % (n, m, total, top)
    c["satellites"] = len(per_sat)
    c["satellite_uses"] = sum(u for _, u in per_sat.values())


def to_float(text):
    return float(text) if text != "" and FLOAT.match(text) else 0.0


def degrees(text):
    """ddmm.mmmm as the viewer turns it into degrees."""
    v = to_float(text)
    d = int(v / 100)
    return d + (v - d * 100) / 60


def days(ddmmyy):
    """Days since 1899-12-30 of an NMEA date; None without one."""
    if len(ddmmyy) < 6 or not ddmmyy[:6].isdigit():
        return None
    import datetime
    d, m, y = int(ddmmyy[0:2]), int(ddmmyy[2:4]), int(ddmmyy[4:6])
    y += 1900 if y >= 80 else 2000
    try:
        return (datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days
    except ValueError:
        return None


MODE_QUALITY = {"A": 1, "D": 2, "P": 3, "R": 4, "F": 5, "E": 6, "M": 7, "S": 8}
FIX_RANK = {"RMC": 1, "GNS": 2, "GLL": 3}
DAY_MS = 86400000


def time_ms(t):
    """Milliseconds of the day of a time field (fraction to the millisecond), None for none."""
    if len(t) < 6 or not t[:6].isdigit() or int(t[0:2]) > 23 or int(t[2:4]) > 59 or int(t[4:6]) > 59:
        return None
    digits = re.match(r"[0-9]*", t[7:]).group(0) if len(t) > 6 and t[6] == "." else ""
    return (int(t[0:2]) * 3600 + int(t[2:4]) * 60 + int(t[4:6])) * 1000 + int((digits[:3] or "0").ljust(3, "0"))


def fix_position(f, last_date, vtg_speed):
    """The position an RMC, GNS or GLL of a second without GGA makes (see count_nmea.py), or None."""
    kind = f[0][3:6]
    if len(f) not in {"RMC": (12, 13, 14), "GNS": (13, 14), "GLL": (7, 8)}[kind]:
        return None
    lat, t = {"RMC": (3, 1), "GNS": (2, 1), "GLL": (1, 5)}[kind]
    if to_float(f[lat]) == 0 or to_float(f[lat + 2]) == 0:
        return None
    date, speed = last_date, 0.0
    if kind == "GNS":
        quality = next((MODE_QUALITY[c] for c in f[6] if c in MODE_QUALITY), 0)
    else:
        status, mode = (f[2], f[12] if len(f) > 12 else "") if kind == "RMC" else (f[6], f[7] if len(f) > 7 else "")
        quality = 0 if status != "A" else MODE_QUALITY.get(mode[:1], 0) if mode else 1
    if kind == "RMC":
        speed = to_float(f[7]) * 1.852
        if f[9] != "":
            date = days(f[9])
    if vtg_speed is not None:
        speed = vtg_speed
    return {"seconds": time_ms(f[t]) // 1000 + (time_ms(f[t]) % 1000) / 1000.0, "date": date, "quality": quality,
            "lat": degrees(f[lat]) * (-1 if f[lat + 1] == "S" else 1),
            "lon": degrees(f[lat + 2]) * (-1 if f[lat + 3] == "W" else 1), "speed": speed, "time": "", "made": kind}


def read_positions(lines):
    """The positions of today's receivers' reading, with time, date, quality, place and speed.

    Seconds without GGA make positions from their RMC, else GNS, else GLL, by
    the rule count_nmea.py describes."""
    positions = []
    cur = None
    cur_talker = None
    cur_time = ""
    cur_ms = None
    last_date = None
    pending = None  # [rank, ms, fields, vtg speed]

    def earlier(a, b):
        return 0 < (b - a) % DAY_MS < DAY_MS // 2

    def settle():
        nonlocal pending, cur, cur_time, cur_ms, last_date
        if pending is None:
            return
        p = fix_position(pending[2], last_date, pending[3])
        ms = pending[1]
        pending = None
        if p is None:
            return
        if p["made"] == "RMC" and p["date"] is not None and p["date"] != last_date:
            if last_date is None:
                for q in positions:
                    q["date"] = p["date"]
            last_date = p["date"]
        positions.append(p)
        cur, cur_time, cur_ms = p, "", ms

    for raw in lines:
        at = raw.rfind(b"$")
        if at < 0:
            continue
        s = raw[at:].split(b"*", 1)[0].decode("latin-1")
        if len(s) < 6 or not re.match(r"^[A-OQ-Z][A-Z]$", s[1:3]):
            continue
        talker, kind = s[1:3], s[3:6]
        f = s.split(",")
        if kind in FIX_RANK:
            ms = time_ms(f[5] if kind == "GLL" and len(f) > 5 else f[1] if kind != "GLL" and len(f) > 1 else "")
            if ms is not None:
                if pending is not None and ms == pending[1]:
                    if FIX_RANK[kind] < pending[0]:
                        pending[0], pending[2] = FIX_RANK[kind], f
                elif pending is not None and earlier(ms, pending[1]):
                    pass
                else:
                    settle()
                    if not (cur_ms is not None and (ms == cur_ms or earlier(ms, cur_ms))):
                        pending = [FIX_RANK[kind], ms, f, None]
            if kind != "RMC" or (cur is not None and cur.get("made", "GGA") != "GGA"):
                continue
        if kind == "GGA" and pending is not None:
            ms = time_ms(f[1]) if len(f) > 1 else None
            if ms == pending[1]:
                pending = None
            elif ms is None or not earlier(ms, pending[1]):
                settle()
        if kind == "VTG" and pending is not None and len(f) in (9, 10):
            pending[3] = to_float(f[7])
            if cur is not None and cur.get("made", "GGA") == "GGA":
                cur["speed"] = to_float(f[7])
            continue
        if kind == "VTG" and cur is not None and cur.get("made", "GGA") != "GGA":
            continue
        if kind == "GGA":
            cur_ms = time_ms(f[1]) if len(f) > 1 else None
            if cur is not None and len(f) == 15 and cur_time != "" and f[1] == cur_time and talker != cur_talker:
                if talker == "GN" and to_float(f[2]) != 0 and to_float(f[4]) != 0:
                    cur.update(lat=degrees(f[2]) * (-1 if f[3] == "S" else 1),
                               lon=degrees(f[4]) * (-1 if f[5] == "W" else 1), quality=to_float(f[6]))
                    cur_talker = talker
                continue
            cur_talker = talker
            cur, cur_time = None, ""
            if len(f) != 15:
                continue
            t = f[1]
            if t != "" and (len(t) < 6 or not t[:6].isdigit() or int(t[0:2]) > 23 or int(t[2:4]) > 59
                            or int(t[4:6]) > 59):
                continue
            if f[7] != "" and number(f[7]) is None:
                continue
            if to_float(f[2]) == 0 or to_float(f[4]) == 0:
                continue
            seconds = 0.0
            if t != "":
                seconds = int(t[0:2]) * 3600 + int(t[2:4]) * 60 + int(t[4:6])
                if "." in t:
                    seconds += float("0." + t.split(".", 1)[1]) if t.split(".", 1)[1].isdigit() else 0
            cur = {"seconds": seconds, "date": last_date, "quality": to_float(f[6]),
                   "lat": degrees(f[2]) * (-1 if f[3] == "S" else 1),
                   "lon": degrees(f[4]) * (-1 if f[5] == "W" else 1), "speed": 0.0, "time": t}
            positions.append(cur)
            cur_time = t
        elif kind == "RMC" and len(f) in (12, 13, 14):
            date = days(f[9]) if f[9] != "" else 0
            if date is None:
                continue
            if last_date is None:
                for p in positions:
                    p["date"] = date
            if cur is not None and (f[1] == "" or f[1][:6] == cur["time"][:6] or last_date is None):
                cur["date"] = date
                cur["speed"] = to_float(f[7]) * 1.852
            last_date = date
        elif kind == "VTG" and len(f) in (9, 10) and cur is not None:
            cur["speed"] = to_float(f[7])
    settle()
    for p in positions:
        if p["date"] is None:
            p["date"] = 0
    return positions


def distance_km(a, b):
    lon = b["lon"]
    if a["lon"] - lon > 180:
        lon += 360
    elif lon - a["lon"] > 180:
        lon -= 360
    mean = (a["lat"] + b["lat"]) / 2
    dx = abs(math.cos(mean * math.pi / 180) * 111.31954 * (a["lon"] - lon))
    dy = abs(a["lat"] * 111.12 - b["lat"] * 111.12)
    return math.hypot(dx, dy)


def check_positions(positions, c, max_speed=500.0):
    c["positions"] = len(positions)
    c["valid"] = sum(1 for p in positions if p["quality"] >= 1)
    steps = []
    kinds = []
    for a, b in zip(positions, positions[1:]):
        if a["date"] and b["date"] and a["date"] != b["date"]:
            if b["date"] - a["date"] == 1:
                kinds.append("midnight")
                steps.append(b["seconds"] + 86400 - a["seconds"])
            else:
                kinds.append("date_jump")
                steps.append(None)
            continue
        d = b["seconds"] - a["seconds"]
        same = a["date"] and a["date"] == b["date"]
        if d < 0 and not same and d + 86400 < -d:
            kinds.append("midnight")
            d += 86400
        else:
            kinds.append("plain")
        steps.append(d)
    forward = sorted(s for s in steps if s is not None and s > 0)
    interval = 0.0
    if forward:
        n = len(forward)
        interval = forward[n // 2] if n % 2 else (forward[n // 2 - 1] + forward[n // 2]) / 2
        interval = round(interval * 1000) / 1000
    c["interval_ms"] = int(round(interval * 1000))
    for k in ("time_gap", "time_backwards", "time_repeated", "midnight", "date_jump", "no_fix", "jump"):
        c.setdefault(k, 0)
    for kind, step in zip(kinds, steps):
        if kind == "date_jump":
            c.add("date_jump")
            continue
        if kind == "midnight":
            c.add("midnight")
        ms = round(step * 1000)
        if ms < 0:
            c.add("time_backwards")
        elif ms == 0:
            c.add("time_repeated")
        elif interval > 0 and step > 2.5 * interval:
            c.add("time_gap")
    stretch = False
    for p in positions:
        if p["quality"] < 1 and not stretch:
            c.add("no_fix")
        stretch = p["quality"] < 1
    has_speed = any(p["speed"] > 0 for p in positions)
    for (a, b), kind, step in zip(zip(positions, positions[1:]), kinds, steps):
        if a["quality"] < 1 or b["quality"] < 1 or kind == "date_jump" or not step or step <= 0:
            continue
        metres = distance_km(a, b) * 1000
        if metres < 50:
            continue
        kmh = metres / 1000 / (step / 3600)
        if kmh > max_speed or (has_speed and kmh > 3 * max(a["speed"], b["speed"]) + 50):
            c.add("jump")


def count(data):
    c = Counts()
    lines = split_lines(data)
    c["lines"] = len(lines)
    c["editor_lines"] = editor_lines(data)
    check_lines(lines, c)
    check_positions(read_positions(lines), c)
    return c


KEYS = ["lines", "editor_lines", "comment", "text", "binary", "sentences", "checksum_ok", "checksum_wrong",
        "checksum_malformed", "checksum_missing", "checksum_missing_findings", "no_sentence",
        "data_before_sentence", "bad_address", "too_few_fields", "too_many_fields", "joined_sentences",
        "bad_bytes", "gsv_incomplete", "in_view_mismatch", "used_not_listed", "satellite_seconds", "satellites",
        "satellite_uses", "positions", "valid", "interval_ms", "time_gap", "time_backwards", "time_repeated",
        "midnight", "date_jump", "no_fix", "jump"]


def main():
    for name in sys.argv[1:]:
        with open(name, "rb") as fh:
            c = count(fh.read())
        fields = ["%s=%s" % (k, c.get(k, 0)) for k in KEYS]
        fields += ["%s=%s" % (k, v) for k, v in sorted(c.items()) if k.startswith("snr_")]
        fields += ["%s=%s" % (k, v) for k, v in sorted(c.items()) if k.startswith("addr_")]
        print(name.rsplit("/", 1)[-1] + "\t" + " ".join(fields))


if __name__ == "__main__":
    main()
