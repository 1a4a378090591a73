#!/usr/bin/env python3
"""Count what a multi-system NMEA log holds, independently of the viewer's code.

For each log given: the lines, the positions, the faulty-line entries, and per
satellite system the satellite entries over all positions and how many of them
are in use. The expected values of the real-log tests come from here
(tests/core/import/real_logs_test.cpp, reading of today's receivers).

The rules, as the viewer's reading of today's receivers has them:
- Lines end at CR, LF, ESC and Ctrl-Z; empty lines do not count. A UTF-16
  file with a byte-order mark is read as its characters. A sentence is
  the text from a line's last '$' to its first '*'.
- Talkers GP GN GL GA GB BD GQ GI; GGA with 15 fields makes a position when its
  time and satellite count read and both coordinates are non-zero. A GGA of
  another talker with the same time text as the current position's GGA is the
  same second (a GN one replaces the coordinates); any other GGA starts a new
  second.
- All GSV messages between two seconds' GGA give their satellites (known by
  system and number, each once, strongest SNR) to the current position and
  every earlier position without satellites. The system is the talker's, or by
  number for GP/GN (33-64 SBAS, 65-96 GLONASS, 193-202 QZSS, else GPS).
- GSA (18 or 19 fields) lists used satellites per system (system ID, talker,
  or number); a system's list is begun anew by its first GSA in a second.
- GSV groups: a message must continue the open group (number + 1, same
  total); a message repeated at once is passed over; a group broken off by
  another message or by a GGA is one faulty-line entry ("GSV-Gruppe
  unvollstaendig"), unless one of its messages was faulty already.

- Positions also from a second without GGA (a second: one time of day, to the
  millisecond): GGA, RMC, GNS and GLL of any talker (two capital letters, the
  first not P) count, GSV and GSA only of the talkers above. Of an RMC, GNS or
  GLL (RMC best, GLL last) the best of its second is kept while the second is
  neither the current position's (its GGA's time, also of a GGA that made no
  position) nor before it (less than half a day); a GGA of its second drops
  it; a GGA or RMC/GNS/GLL of a later second, or the end of the log, makes its
  position (RMC 12-14 fields, GNS 13-14, GLL 7-8; coordinates non-zero), which
  takes the satellites gathered up to then. GSV before a log's first position
  count when such a sentence is kept.

Usage: tools/count_nmea.py [--strict-gga] LOG...
(--strict-gga: without the positions of seconds without GGA, as before.)
"""

import re
import sys

TALKER_SYSTEM = {"GP": "G", "GL": "R", "GA": "E", "GB": "C", "BD": "C", "GQ": "J", "GI": "I", "GN": None}
ID_SYSTEM = {1: "G", 2: "R", 3: "E", 4: "C", 5: "J", 6: "I"}
INT = re.compile(r"^ *[+-]?[0-9]+$")
FLOAT = re.compile(r"^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)? *$")
ANY_TALKER = re.compile(r"^[A-OQ-Z][A-Z]$")
FIX_RANK = {"RMC": 1, "GNS": 2, "GLL": 3}
FIX_FIELDS = {"RMC": (12, 13, 14), "GNS": (13, 14), "GLL": (7, 8)}
DAY = 86400000


class Fault(Exception):
    pass


def to_int(text):
    if text == "":
        return 0
    if not INT.match(text) or not -2**31 <= int(text) < 2**31:
        raise Fault(text)
    return int(text)


def to_float(text):
    if text == "" or not FLOAT.match(text):
        return 0.0  # a bad number is reported but reads as 0
    return float(text)


def float_fault(text):
    return text != "" and not FLOAT.match(text)


def to_time(text):
    if text == "":
        return 0
    parts = [text[0:2], text[2:4], text[4:6]]
    if any(p == "" for p in parts):
        raise Fault(text)
    h, m, s = (to_int(p) for p in parts)
    if not (0 <= h <= 23 and 0 <= m <= 59 and 0 <= s <= 59):
        raise Fault(text)
    return h * 3600 + m * 60 + s


def decode_gga(f):
    """Whether a GGA's fields read, and how many faulty-line entries they give."""
    faults = 0
    try:
        to_time(f[1])
        faults += sum(float_fault(f[i]) for i in (2, 4, 2, 4, 6))
        to_int(f[7])
        faults += sum(float_fault(f[i]) for i in (8, 9, 11))
    except Fault:
        return False, faults + 1
    return True, faults


def millis(text):
    """Milliseconds of the day of a time field, None when it is none."""
    m = re.match(r"^([0-9]{2})([0-9]{2})([0-9]{2})(\.[0-9]*)?", text)
    if not m:
        return None
    h, mi, se = int(m.group(1)), int(m.group(2)), int(m.group(3))
    if h > 23 or mi > 59 or se > 59:
        return None
    frac = (m.group(4) or ".")[1:4].ljust(3, "0")
    return ((h * 60 + mi) * 60 + se) * 1000 + int(frac)


def earlier(a, b):
    return 0 < (b - a) % DAY < DAY // 2


def decode_fix(f):
    """Whether an RMC, GNS or GLL makes a position, and its faulty-line entries."""
    tag = f[0][3:6]
    if len(f) not in FIX_FIELDS[tag]:
        return False, 0
    lat = {"RMC": 3, "GNS": 2, "GLL": 1}[tag]
    time = {"RMC": 1, "GNS": 1, "GLL": 5}[tag]
    faults = 0
    try:
        to_time(f[time])
        faults += sum(float_fault(f[i]) for i in (lat, lat + 2, lat, lat + 2))
        if tag == "RMC":
            faults += float_fault(f[7])
        if tag == "GNS":
            to_int(f[7])
            faults += sum(float_fault(f[i]) for i in (8, 9, 10))
    except Fault:
        return False, faults + 1
    return to_float(f[lat]) != 0 and to_float(f[lat + 2]) != 0, faults


def by_number(n):
    if 33 <= n <= 64:
        return "S"
    if 65 <= n <= 96:
        return "R"
    if 193 <= n <= 202:
        return "J"
    return "G"


def lines_of(data):
    # A UTF-16 file with a byte-order mark is read as its characters (Latin-1, else "?").
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        data = data.decode("utf-16").encode("latin-1", "replace")
    return [l for l in re.split(rb"[\r\n\x1b\x1a]", data) if l]


def count(data, fallback=True):
    lines = lines_of(data)
    pending = None  # [rank, millis, fields] of the kept RMC/GNS/GLL
    cur_ms = None
    positions = []  # each: dict of (system, prn) -> in use, in order
    faults = 0
    cur = None
    cur_talker = None
    cur_time = ""
    second = {}  # (system, prn) -> snr, in order of first sight
    taken = False
    used = {}  # system -> set
    begun = {}  # system -> second number
    second_no = 1
    group = None  # [total, last, faulted, last_line]

    def begin(system):
        if begun.get(system) != second_no:
            used[system] = set()
            begun[system] = second_no

    def end_second():
        nonlocal second, taken, second_no, group
        if taken and cur is not None:
            sats = [(k, k[1] in used.get(k[0], set())) for k in second]
            for p in reversed(positions):
                if p["sats"]:
                    break
                p["sats"] = list(sats)
        second = {}
        taken = False
        second_no += 1
        group = None

    def settle():
        nonlocal pending, cur, cur_time, cur_ms, cur_talker, faults, group
        if pending is None:
            return
        ok, n = decode_fix(pending[2])
        faults += n
        ms = pending[1]
        pending = None
        if not ok:
            return
        cur = {"sats": []}
        positions.append(cur)
        cur_time, cur_ms = "", ms
        if group is not None and not group[2]:
            faults += 1
        group = None
        end_second()

    for raw in lines:
        at = raw.rfind(b"$")
        if at < 0:
            continue
        sentence = raw[at:].split(b"*", 1)[0].decode("latin-1")
        if len(sentence) < 6:
            continue
        talker, tag = sentence[1:3], sentence[3:6]
        f = sentence.split(",")
        if fallback and tag in FIX_RANK and ANY_TALKER.match(talker):
            ms = millis(f[5] if tag == "GLL" and len(f) > 5 else f[1] if tag != "GLL" and len(f) > 1 else "")
            if ms is None:
                continue
            if pending is not None:
                if ms == pending[1]:
                    if FIX_RANK[tag] < pending[0]:
                        pending = [FIX_RANK[tag], ms, f]
                    continue
                if earlier(ms, pending[1]):
                    continue
                settle()
            if cur_ms is not None and (ms == cur_ms or earlier(ms, cur_ms)):
                continue
            pending = [FIX_RANK[tag], ms, f]
            continue
        if tag == "GGA" and fallback and pending is not None and ANY_TALKER.match(talker):
            ms = millis(f[1]) if len(f) > 1 else None
            if ms == pending[1]:
                pending = None
            elif ms is None or not earlier(ms, pending[1]):
                settle()
        if sentence[1:3] not in TALKER_SYSTEM and not (fallback and tag == "GGA" and ANY_TALKER.match(talker)):
            continue
        if tag == "GGA":
            if group is not None and not group[2]:
                faults += 1
            group = None
            if cur is not None and len(f) == 15 and cur_time != "" and f[1] == cur_time and talker != cur_talker:
                if talker == "GN":
                    ok, n = decode_gga(f)
                    faults += n
                    if ok and to_float(f[2]) != 0 and to_float(f[4]) != 0:
                        cur_talker = talker
                continue
            end_second()
            cur_talker = talker
            cur, cur_time = None, ""
            cur_ms = millis(f[1]) if len(f) > 1 else None
            if len(f) != 15:
                continue
            ok, n = decode_gga(f)
            faults += n
            if not ok:
                continue
            if to_float(f[2]) != 0 and to_float(f[4]) != 0:
                cur = {"sats": []}
                positions.append(cur)
                cur_time = f[1]
        elif tag == "GSV":
            if cur is None and pending is None:
                continue
            try:
                if len(f) < 4:
                    raise Fault("fields")
                total, number, _ = to_int(f[1]), to_int(f[2]), to_int(f[3])
                ts = TALKER_SYSTEM[talker]
                sats = []
                first = 4
                while first + 4 <= len(f) and first <= 16:
                    b = f[first:first + 4]
                    first += 4
                    if b == ["", "", "", ""]:
                        continue
                    prn = to_int(b[0])
                    faults += float_fault(b[1]) + float_fault(b[2])
                    snr = -1 if b[3] == "" else to_int(b[3])
                    system = by_number(prn) if ts in (None, "G") else ts
                    sats.append(((system, prn), snr))
            except Fault:
                faults += 1
                if group is not None:
                    group[2] = True
                continue
            if group is not None and sentence == group[3]:
                pass  # repeated at once
            else:
                if group is not None and (number != group[1] + 1 or total != group[0]):
                    if not group[2]:
                        faults += 1
                    group = None
                if group is None:
                    group = [total, number, False, sentence]
                else:
                    group[1] = number
                    group[3] = sentence
                if group[1] >= group[0]:
                    group = None
            taken = True
            for key, snr in sats:
                if key not in second or snr > second[key]:
                    second[key] = snr
        elif tag == "GSA":
            if len(f) not in (18, 19):
                continue
            try:
                numbers = [to_int(f[j]) for j in range(3, 15)]
                system = ID_SYSTEM.get(to_int(f[18])) if len(f) == 19 else None
            except Fault:
                faults += 1
                continue
            if system is None:
                system = TALKER_SYSTEM[talker]
            numbered = system in (None, "G")
            if system == "G":
                for s in ("G", "S", "J"):
                    begin(s)
            elif system is not None:
                begin(system)
            for n in numbers:
                if 0 < n < 1024:
                    s = by_number(n) if numbered else system
                    begin(s)
                    used[s].add(n)
        elif tag in ("RMC", "VTG"):
            pass  # dates and speeds: not counted here
    # the last second: a group cut by the end of the log is no fault
    group = None
    settle()
    group = None
    end_second()

    per_system = {}
    for p in positions:
        for (system, _), in_use in p["sats"]:
            total, used_count = per_system.get(system, (0, 0))
            per_system[system] = (total + 1, used_count + (1 if in_use else 0))
    return len(lines), len(positions), faults, per_system


def main():
    args = sys.argv[1:]
    fallback = "--strict-gga" not in args
    for name in [a for a in args if a != "--strict-gga"]:
        with open(name, "rb") as fh:
            n_lines, n_pos, n_faults, per_system = count(fh.read(), fallback)
        systems = " ".join("%s:%d/%d" % (s, t, u) for s, (t, u) in sorted(per_system.items()))
        print("%s\tlines %d\tpositions %d\tfaults %d\t%s" % (name, n_lines, n_pos, n_faults, systems))


if __name__ == "__main__":
    main()
