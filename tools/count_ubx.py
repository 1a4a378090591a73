#!/usr/bin/env python3
"""Count what a u-blox UBX log holds, independently of the viewer's code.

Written from u-blox's public protocol description (frame: sync B5 62, class,
id, little-endian length, payload, 8-bit Fletcher checksum over class to the
end of the payload). For each log given: the frames per class/id, checksum
failures, frames cut short at the end, lengths beyond the limit, NMEA lines,
RTCM 3 frames, stray bytes; the navigation epochs, the positions and the
satellite entries (and how many in use) over all positions.

The rules, as the viewer's reading has them:
- The stream is read byte by byte. B5 62 begins a UBX frame; a length above
  8192 is a bad length, a frame that runs past the end of the file is cut
  short, a wrong checksum a checksum failure; after any of these the reading
  goes on at the byte after the B5. '$' and '!' begin an NMEA line up to its
  LF (at most 1024 bytes), '#' at the start of a line a comment line; D3 with
  six zero bits and a length begins an RTCM 3 frame when its CRC-24Q holds.
  CR and LF between them are nothing; any other byte is stray.
- An epoch is the run of NAV messages with one iTOW (NAV-EOE ends it). It
  makes a position when NAV-PVT gives non-zero latitude or longitude, or else
  NAV-POSLLH does, or else NAV-SOL gives a non-zero ECEF position.
- Its satellites are those of its NAV-SAT, else its NAV-SVINFO; a position
  without either takes those of the next position that has some.
- MON-HW and MON-RF (jamming indicator, the highest of the RF blocks) hold
  from the position they belong to on: the open epoch's, or behind NAV-EOE
  the position just made.

Usage: tools/count_ubx.py [--positions] LOG...
"""

import math
import struct
import sys
from collections import Counter

MAX_PAYLOAD = 8192

NAMES = {
    (0x01, 0x01): "NAV-POSECEF", (0x01, 0x02): "NAV-POSLLH", (0x01, 0x03): "NAV-STATUS",
    (0x01, 0x04): "NAV-DOP", (0x01, 0x06): "NAV-SOL", (0x01, 0x07): "NAV-PVT",
    (0x01, 0x11): "NAV-VELECEF", (0x01, 0x12): "NAV-VELNED", (0x01, 0x20): "NAV-TIMEGPS",
    (0x01, 0x21): "NAV-TIMEUTC", (0x01, 0x22): "NAV-CLOCK", (0x01, 0x26): "NAV-TIMELS",
    (0x01, 0x30): "NAV-SVINFO", (0x01, 0x35): "NAV-SAT", (0x01, 0x43): "NAV-SIG",
    (0x01, 0x61): "NAV-EOE", (0x0A, 0x09): "MON-HW", (0x0A, 0x38): "MON-RF",
    (0x02, 0x10): "RXM-RAW", (0x02, 0x11): "RXM-SFRB",
}


def crc24q(data):
    crc = 0
    for b in data:
        crc ^= b << 16
        for _ in range(8):
            crc <<= 1
            if crc & 0x1000000:
                crc ^= 0x1864CFB
    return crc & 0xFFFFFF


def frames(data, stats):
    """Yields (class, id, payload, offset) of each good UBX frame."""
    i, n = 0, len(data)
    line_start = True
    while i < n:
        b = data[i]
        if b == 0xB5 and i + 1 < n and data[i + 1] == 0x62:
            if i + 6 > n:
                stats["cut"] += 1
                i += 1
                continue
            cls, mid, length = data[i + 2], data[i + 3], struct.unpack_from("<H", data, i + 4)[0]
            if length > MAX_PAYLOAD:
                stats["bad length"] += 1
                i += 1
                continue
            end = i + 6 + length + 2
            if end > n:
                stats["cut"] += 1
                i += 1
                continue
            a = c = 0
            for x in data[i + 2:i + 6 + length]:
                a = (a + x) & 0xFF
                c = (c + a) & 0xFF
            if a != data[end - 2] or c != data[end - 1]:
                stats["checksum"] += 1
                i += 1
                continue
            stats["frames"] += 1
            yield cls, mid, bytes(data[i + 6:i + 6 + length]), i
            i = end
            line_start = False
            continue
        if b in (0x24, 0x21) or (b == 0x23 and line_start):
            lf = data.find(b"\n", i, i + 1025)
            if lf >= 0 or n - i <= 1024:
                stats["nmea" if b != 0x23 else "comment"] += 1
                i = lf + 1 if lf >= 0 else n
                line_start = True
                continue
        if b == 0xD3 and i + 3 <= n and (data[i + 1] & 0xFC) == 0:
            length = ((data[i + 1] & 3) << 8) | data[i + 2]
            end = i + 3 + length + 3
            if end <= n and crc24q(data[i:end - 3]) == int.from_bytes(data[end - 3:end], "big"):
                stats["rtcm"] += 1
                i = end
                line_start = False
                continue
        if b in (0x0D, 0x0A):
            line_start = b == 0x0A
        else:
            stats["stray"] += 1
            line_start = False
        i += 1


def ecef_to_llh(x, y, z):
    a, f = 6378137.0, 1 / 298.257223563
    e2 = f * (2 - f)
    lon = math.atan2(y, x)
    p = math.hypot(x, y)
    lat = math.atan2(z, p * (1 - e2))
    for _ in range(10):
        nn = a / math.sqrt(1 - e2 * math.sin(lat) ** 2)
        h = p / math.cos(lat) - nn
        lat = math.atan2(z, p * (1 - e2 * nn / (nn + h)))
    return math.degrees(lat), math.degrees(lon), h


def count(path, show):
    data = open(path, "rb").read()
    stats = Counter()
    kinds = Counter()
    epochs = 0
    positions = []
    jams = []  # per position: the jamming indicator, or None
    monitor = [None]
    made_last = [False]
    cur = None

    def close(ep):
        made_last[0] = False
        if ep is None or ep["itow"] is None:
            return
        pos = None
        if "pvt" in ep and (ep["pvt"][0] or ep["pvt"][1]):
            pos = ep["pvt"]
        elif "llh" in ep and (ep["llh"][0] or ep["llh"][1]):
            pos = ep["llh"]
        elif "sol" in ep:
            pos = ep["sol"]
        if pos is None:
            return
        sats = ep.get("sat", ep.get("svinfo"))
        if sats is not None:
            # The list stands also for the positions before it that have none.
            for k in range(len(positions) - 1, -1, -1):
                if positions[k][2] is not None:
                    break
                positions[k] = positions[k][:2] + (sats, True)
        positions.append((ep["itow"], pos, sats, False))
        jams.append(monitor[0])
        made_last[0] = True

    for cls, mid, p, off in frames(data, stats):
        kinds[NAMES.get((cls, mid), "%02X-%02X" % (cls, mid))] += 1
        jam = None
        if (cls, mid) == (0x0A, 0x09) and len(p) >= 60:
            jam = p[45]
        elif (cls, mid) == (0x0A, 0x38) and len(p) >= 4 and p[1] > 0 and len(p) >= 4 + 24 * p[1]:
            jam = max(p[4 + 24 * k + 16] for k in range(p[1]))
        if jam is not None:
            monitor[0] = jam
            if (cur is None or cur["itow"] is None) and made_last[0]:
                jams[-1] = jam
            continue
        if cls != 0x01 or len(p) < 4:
            continue
        itow = struct.unpack_from("<I", p)[0]
        if cur is None or cur["itow"] != itow:
            close(cur)
            cur = {"itow": itow}
            epochs += 1
        if mid == 0x07 and len(p) >= 92:
            lon, lat = struct.unpack_from("<ii", p, 24)
            cur["pvt"] = (lat * 1e-7, lon * 1e-7)
        elif mid == 0x02 and len(p) >= 28:
            lon, lat = struct.unpack_from("<ii", p, 4)
            cur["llh"] = (lat * 1e-7, lon * 1e-7)
        elif mid == 0x06 and len(p) >= 52:
            x, y, z = struct.unpack_from("<iii", p, 12)
            if x or y or z:
                lat, lon, _ = ecef_to_llh(x / 100, y / 100, z / 100)
                cur["sol"] = (lat, lon)
        elif mid == 0x35 and len(p) >= 8:
            num = p[5]
            if len(p) < 8 + 12 * num:
                continue
            sats = []
            for k in range(num):
                o = 8 + 12 * k
                flags = struct.unpack_from("<I", p, o + 8)[0]
                sats.append(bool(flags & 8))
            cur["sat"] = sats
        elif mid == 0x30 and len(p) >= 8:
            num = p[4]
            if len(p) < 8 + 12 * num:
                continue
            cur.setdefault("svinfo", [bool(p[8 + 12 * k + 2] & 1) for k in range(num)])
        elif mid == 0x61:
            close(cur)
            made = made_last[0]
            cur = {"itow": None}
            made_last[0] = made
    close(cur)
    print(path)
    print("  frames %d  checksum %d  cut %d  bad length %d  nmea %d  rtcm %d  comment %d  stray %d" % (
        stats["frames"], stats["checksum"], stats["cut"], stats["bad length"], stats["nmea"], stats["rtcm"],
        stats["comment"], stats["stray"]))
    print("  " + "  ".join("%s %d" % kv for kv in sorted(kinds.items())))
    lists = [p[2] or [] for p in positions]
    print("  epochs %d  positions %d  satellites %d  in use %d" % (
        epochs, len(positions), sum(len(s) for s in lists), sum(sum(s) for s in lists)))
    known = [j for j in jams if j is not None]
    print("  jamming indicator at %d positions, sum %d, highest %s" % (
        len(known), sum(known), max(known) if known else "-"))
    if show:
        for (itow, (lat, lon), _, _), sats in zip(positions, lists):
            print("  %d %.7f %.7f %d %d" % (itow, lat, lon, len(sats), sum(sats)))


def main():
    args = sys.argv[1:]
    show = "--positions" in args
    for path in [a for a in args if a != "--positions"]:
        count(path, show)


if __name__ == "__main__":
    main()
