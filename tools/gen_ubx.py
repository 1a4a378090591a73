#!/usr/bin/env python3
"""Write a synthetic u-blox UBX log of a moving receiver, and optionally the
NMEA log of the same epochs.

One epoch per second: NAV-PVT, NAV-DOP, NAV-SAT (12 GPS + 6 Galileo
satellites), MON-RF (one RF block), each frame laid out as u-blox's protocol
description has it (B5 62, class, id, length, payload, Fletcher-8). Options
add NAV-SIG (two signals per satellite), NAV-STATUS, NAV-TIMEGPS, a jamming
stretch, a spoofing stretch, a leap second, a frame claiming 65,535 bytes and
the receiver's own GGA/GSA/GSV of each second between the frames.

--nmea-out writes the same epochs as an NMEA log (GGA, GSA, GSV, RMC), for
comparing the loading of both.

Standard library only.
"""

import argparse
import datetime as dt
import math
import random
import struct
import sys


def frame(cls, mid, payload):
    body = struct.pack("<BBH", cls, mid, len(payload)) + payload
    a = b = 0
    for x in body:
        a = (a + x) & 0xFF
        b = (b + a) & 0xFF
    return b"\xb5\x62" + body + bytes((a, b))


def nmea(text):
    c = 0
    for ch in text:
        c ^= ord(ch)
    return ("$%s*%02X\r\n" % (text, c)).encode()


def ddmm(value, lat):
    hemi = ("N" if value >= 0 else "S") if lat else ("E" if value >= 0 else "W")
    v = abs(value)
    deg = int(v)
    minutes = (v - deg) * 60
    return ("%02d%09.6f" if lat else "%03d%09.6f") % (deg, minutes), hemi


def stretch(text):
    if not text:
        return None
    parts = text.split(":")
    return tuple(int(p) for p in parts)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=int, default=600)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="-")
    ap.add_argument("--nmea-out", help="also write the NMEA log of the same epochs here")
    ap.add_argument("--date", default="2024-03-28T12:00:00", help="UTC of the first epoch")
    ap.add_argument("--start", default="48.1371540,11.5753820")
    ap.add_argument("--header", action="store_true", help="begin with '#' comment lines")
    ap.add_argument("--sig", action="store_true", help="NAV-SIG with L1 and L5 / E1 and E5a each epoch")
    ap.add_argument("--status", action="store_true", help="NAV-STATUS each epoch")
    ap.add_argument("--jam", help="FROM:TO:LEVEL: jamming indicator LEVEL (else 8-14) in epochs FROM to TO-1")
    ap.add_argument("--spoof", help="FROM:TO: NAV-STATUS spoofDetState 2 in epochs FROM to TO-1 (implies --status)")
    ap.add_argument("--leap-at", type=int, help="epoch at which NAV-TIMEGPS's leap seconds go from 17 to 18")
    ap.add_argument("--claim-65535", type=int, help="before this epoch, a frame header claiming 65,535 bytes")
    ap.add_argument("--mixed", action="store_true", help="the receiver's GGA of each second between the frames")
    args = ap.parse_args(argv)

    rnd = random.Random(args.seed)
    lat, lon = (float(x) for x in args.start.split(","))
    start = dt.datetime.fromisoformat(args.date)
    gps0 = dt.datetime(1980, 1, 6)
    jam = stretch(args.jam)
    spoof = stretch(args.spoof)
    status = args.status or spoof is not None
    speed, heading, height = 8.0, 45.0, 520.0
    sats = [(0, n, rnd.randint(5, 85), rnd.randint(0, 359)) for n in (2, 5, 7, 9, 13, 15, 17, 19, 21, 24, 28, 30)]
    sats += [(2, n, rnd.randint(5, 85), rnd.randint(0, 359)) for n in (1, 4, 11, 19, 26, 33)]
    out = bytearray()
    text = bytearray()
    if args.header:
        out += b"# Synthetic u-blox log (tools/gen_ubx.py)\n# SPDX-License-Identifier: GPL-2.0-or-later\n"
    for k in range(args.seconds):
        leap = 18 if args.leap_at is None or k >= args.leap_at else 17
        utc = start + dt.timedelta(seconds=k)
        gps = utc + dt.timedelta(seconds=leap) - gps0
        week, tow_s = divmod(gps.days * 86400 + gps.seconds, 604800)
        itow = tow_s * 1000
        speed = min(15.0, max(0.0, speed + rnd.uniform(-0.5, 0.5)))
        heading = (heading + rnd.uniform(-5, 5)) % 360
        height = height + rnd.uniform(-0.3, 0.3)
        lat += speed * math.cos(math.radians(heading)) / 111320
        lon += speed * math.sin(math.radians(heading)) / (111320 * math.cos(math.radians(lat)))
        geoid = 47.5
        cnos = [max(0, min(55, 20 + el // 3 + rnd.randint(-3, 3))) for (_, _, el, _) in sats]
        jamind = rnd.randint(8, 14)
        agc = 5200 + rnd.randint(-60, 60)
        if jam and jam[0] <= k < jam[1]:
            jamind = jam[2]
            agc = 2100 + rnd.randint(-60, 60)
            cnos = [max(0, c - 12) for c in cnos]
        used = [c >= 25 for c in cnos]
        hdop = 90 + rnd.randint(-10, 10)
        if args.claim_65535 == k:
            out += b"\xb5\x62\x01\x07\xff\xff"
        if args.mixed:
            la, ns = ddmm(lat, True)
            lo, ew = ddmm(lon, False)
            out += nmea("GPGGA,%s,%s,%s,%s,%s,1,%02d,%.2f,%.1f,M,%.1f,M,," % (
                utc.strftime("%H%M%S.00"), la, ns, lo, ew, sum(used), hdop / 100, height, geoid))
        pvt = struct.pack("<IHBBBBBBIiBBBBiiiiIIiiiiiIIHB5xihH",
                          itow, utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, 0x07, 30, 0,
                          3, 0x01, 0xEA, sum(used), round(lon * 1e7), round(lat * 1e7),
                          round((height + geoid) * 1000), round(height * 1000),
                          1200 + rnd.randint(0, 800), 2000 + rnd.randint(0, 1500),
                          round(speed * 1000 * math.cos(math.radians(heading))),
                          round(speed * 1000 * math.sin(math.radians(heading))), 0,
                          round(speed * 1000), round(heading * 1e5), 300, 50000, 150, 0, 0, 0, 0)
        out += frame(0x01, 0x07, pvt)
        out += frame(0x01, 0x04, struct.pack("<I7H", itow, 200, 170, 100, 140, hdop, 70, 60))
        if args.leap_at is not None:
            out += frame(0x01, 0x20, struct.pack("<IihbBI", itow, 0, week, leap, 0x07, 20))
        sat = struct.pack("<IBB2x", itow, 1, len(sats))
        for (g, n, el, az), c, u in zip(sats, cnos, used):
            sat += struct.pack("<BBBbhhI", g, n, c, el, az, 0, (0x08 if u else 0) | 0x04)
        out += frame(0x01, 0x35, sat)
        if args.sig:
            sig = struct.pack("<IBB2x", itow, 0, 2 * len(sats))
            for (g, n, _, _), c in zip(sats, cnos):
                for sig_id, extra in ((0, 0), (7 if g == 0 else 3, 4)):
                    sig += struct.pack("<BBBBhBBBBH4x", g, n, sig_id, 0, 0, max(0, c + extra - 2) if extra else c,
                                       7, 0, 0, 0)
            out += frame(0x01, 0x43, sig)
        if status:
            spoofing = 2 if spoof and spoof[0] <= k < spoof[1] else 1
            out += frame(0x01, 0x03, struct.pack("<IBBBBII", itow, 3, 0x0D, 0, spoofing << 3, 25000, itow))
        out += frame(0x01, 0x61, struct.pack("<I", itow))
        rf = struct.pack("<BBxx", 0, 1) + struct.pack("<BBBBIIHHBbBbB3x", 0, 1 if jamind < 100 else 2, 2, 1, 0, 0,
                                                      80, agc, jamind, 0, 120, 0, 120)
        out += frame(0x0A, 0x38, rf)
        if args.nmea_out:
            la, ns = ddmm(lat, True)
            lo, ew = ddmm(lon, False)
            t = utc.strftime("%H%M%S.00")
            text += nmea("GPGGA,%s,%s,%s,%s,%s,1,%02d,%.2f,%.1f,M,%.1f,M,," % (t, la, ns, lo, ew, sum(used),
                                                                            hdop / 100, height, geoid))
            prns = [str(n) for (g, n, _, _), u in zip(sats, used) if g == 0 and u][:12]
            text += nmea("GPGSA,A,3,%s,1.70,%.2f,1.40" % (",".join(prns + [""] * (12 - len(prns))), hdop / 100))
            gps_sats = [(s, c) for s, c in zip(sats, cnos) if s[0] == 0]
            for m in range(3):
                part = gps_sats[4 * m:4 * m + 4]
                fields = ",".join("%02d,%02d,%03d,%s" % (n, el, az, "%02d" % c if c else "")
                                  for (_, n, el, az), c in part)
                text += nmea("GPGSV,3,%d,12,%s" % (m + 1, fields))
            text += nmea("GPRMC,%s,A,%s,%s,%s,%s,%.3f,%.2f,%s,,,A" % (t, la, ns, lo, ew, speed * 1.943844, heading,
                                                                    utc.strftime("%d%m%y")))
    if args.out == "-":
        sys.stdout.buffer.write(out)
    else:
        with open(args.out, "wb") as f:
            f.write(out)
    if args.nmea_out:
        with open(args.nmea_out, "wb") as f:
            f.write(text)


if __name__ == "__main__":
    main()
