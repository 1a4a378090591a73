#!/usr/bin/env python3
"""Write the files of a hostile world into OUTDIR, for probing the viewer and
velomar-info by hand (time and peak memory with /usr/bin/time -f "%e s %M KB").

  long_lines.nmea      a short log with three lines of 10 MB each (a GGA with a
                       10 MB latitude, a GGA with a 10 MB time, plain garbage)
  faulty_2m.nmea       two million faulty GGA lines among a few good epochs
  nul_field.nmea       a short log whose GGA carries "2<NUL>5" satellites in use
  a_folder.nmea/       a folder with a log's name
  ini_bad_colour/      Velomar.ini with ColMax=clDunkelblau among the user's values
  ini_huge_value/      Velomar.ini whose ColMax is 10 MB of text
  ini_fifo/            Velomar.ini is a FIFO
  ini_devzero/         Velomar.ini is a link to /dev/zero
  tiny_scale.kal       (beside tiny_scale.bmp) ScaleX=1E-300
  rle_16000.bmp        120 bytes: an RLE4 bitmap claiming 16000 x 16000
  cut_short.jpg        a photo cut after a fifth of its data, ended by an EOI marker
  huge_16000.jpg       16000 x 16000 JPEG (with --huge; needs gdal_translate)
  huge_16000.bmp       16000 x 16000 24-bit bitmap (with --huge)

Standard library only; the huge JPEG goes through a temporary PPM file.
"""

import argparse
import os
import struct
import subprocess
import sys

MB = 1 << 20


def nmea(body: str) -> bytes:
    c = 0
    for ch in body.encode("latin-1"):
        c ^= ch
    return ("$%s*%02X\r\n" % (body, c)).encode("latin-1")


def good_epoch(second: int) -> bytes:
    hh, rest = divmod(second, 3600)
    mm, ss = divmod(rest, 60)
    t = "%02d%02d%02d" % (hh % 24, mm, ss)
    lat = "4807.%03d" % (38 + second % 900)
    return (nmea("GPGGA,%s,%s,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,," % (t, lat)) +
            nmea("GPRMC,%s,A,%s,N,01131.000,E,022.4,084.4,230394,003.1,W" % (t, lat)))


def write_logs(out: str) -> None:
    with open(os.path.join(out, "long_lines.nmea"), "wb") as f:
        for s in range(300):
            f.write(good_epoch(s))
        f.write(b"$GPGGA,123519," + b"1.2" * (10 * MB // 3) + b",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n")
        f.write(b"$GPGGA," + b"7" * (10 * MB) + b",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n")
        f.write(b"x" * (10 * MB) + b"\r\n")
        for s in range(300, 320):
            f.write(good_epoch(s))

    # Two kinds of faults by turns: a bad time (the entry quotes the whole line)
    # and a bad latitude (the entry quotes the field).
    with open(os.path.join(out, "faulty_2m.nmea"), "wb") as f:
        for s in range(10):
            f.write(good_epoch(s))
        bad_time = b"$GPGGA,12x519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
        bad_lat = b"$GPGGA,123519,4807.0x8,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
        block = (bad_time + bad_lat) * 5000
        for _ in range(2_000_000 // 10000):
            f.write(block)
        for s in range(10, 20):
            f.write(good_epoch(s))

    with open(os.path.join(out, "nul_field.nmea"), "wb") as f:
        for s in range(5):
            f.write(good_epoch(s))
        f.write(b"$GPGGA,123519,4807.038,N,01131.000,E,1,2\x005,0.9,545.4,M,46.9,M,,\r\n")
        for s in range(5, 10):
            f.write(good_epoch(s))

    os.makedirs(os.path.join(out, "a_folder.nmea"), exist_ok=True)


USER_INI = """[Main]
MainPosX=40
MainPosY=30
MainSizeX=1000
MainSizeY=720
ColTypePosX=1100
ColTypePosY=500
ColTypeSizeX=160
ColTypeSizeY=225
SatViewPosX=1100
SatViewPosY=100
SatViewSizeX=300
SatViewSizeY=300
ColTypeVisible=1
SatViewVisible=0
ColMin=clBlue
ColMid=clWhite
ColMax={colmax}
ColSingle=clFuchsia

[Options]
GeoidUserKorrVal=-12,5
GeoidUserKorrJN=0
HDOPMax=3
UseInvalid=1
"""


def write_settings(out: str) -> None:
    for name, colmax in (("ini_bad_colour", "clDunkelblau"), ("ini_huge_value", "clDunkel" * (10 * MB // 8))):
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Velomar.ini"), "w", encoding="latin-1", newline="\n") as f:
            f.write(USER_INI.format(colmax=colmax))
    fifo_dir = os.path.join(out, "ini_fifo")
    os.makedirs(fifo_dir, exist_ok=True)
    fifo = os.path.join(fifo_dir, "Velomar.ini")
    if not os.path.exists(fifo):
        os.mkfifo(fifo)
    zero_dir = os.path.join(out, "ini_devzero")
    os.makedirs(zero_dir, exist_ok=True)
    link = os.path.join(zero_dir, "Velomar.ini")
    if not os.path.lexists(link):
        os.symlink("/dev/zero", link)


def bmp24(width: int, height: int) -> bytes:
    """The two headers of an uncompressed 24-bit bitmap."""
    stride = (width * 3 + 3) & ~3
    header = struct.pack("<2sIHHI", b"BM", 54 + stride * height, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0)
    return header + info


def write_pictures(out: str, huge: bool, photo: str) -> None:
    # A small picture with a calibration whose scale is absurd.
    width, height = 64, 48
    with open(os.path.join(out, "tiny_scale.bmp"), "wb") as f:
        f.write(bmp24(width, height))
        f.write(bytes([200, 220, 230]) * width * height)
    with open(os.path.join(out, "tiny_scale.kal"), "w", newline="\r\n") as f:
        f.write("[Kalibrierung]\nOffBreite=48,1\nOffLaenge=11,5\nScaleX=1E-300\nScaleY=1E+300\n")

    # RLE4: 54 bytes of headers, 16 palette entries, then "end of bitmap".
    header = struct.pack("<2sIHHI", b"BM", 120, 0, 0, 54 + 64)
    info = struct.pack("<IiiHHIIiiII", 40, 16000, 16000, 1, 4, 2, 2, 2835, 2835, 16, 0)
    palette = b"".join(struct.pack("<BBBB", i * 16, i * 16, i * 16, 0) for i in range(16))
    data = header + info + palette + b"\x00\x01"
    assert len(data) == 120
    with open(os.path.join(out, "rle_16000.bmp"), "wb") as f:
        f.write(data)

    with open(photo, "rb") as f:
        jpeg = f.read()
    sos = jpeg.rfind(b"\xff\xda")
    cut = sos + (len(jpeg) - sos) // 5
    with open(os.path.join(out, "cut_short.jpg"), "wb") as f:
        f.write(jpeg[:cut] + b"\xff\xd9")

    if not huge:
        return
    size = 16000
    # A pale ground with a grid of darker lines, row by row.
    light = bytes([235, 228, 205])
    dark = bytes([150, 140, 130])
    plain_row = bytearray(light * size)
    line_row = bytearray(dark * size)
    for x in range(0, size, 97):
        plain_row[3 * x:3 * x + 3] = dark
    ppm = os.path.join(out, "huge_16000.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (size, size))
        for y in range(size):
            f.write(line_row if y % 83 == 0 else plain_row)
    subprocess.run(["gdal_translate", "-q", "-of", "JPEG", "-co", "QUALITY=85", ppm,
                    os.path.join(out, "huge_16000.jpg")], check=True)
    os.remove(ppm)
    for aux in ("huge_16000.jpg.aux.xml",):
        p = os.path.join(out, aux)
        if os.path.exists(p):
            os.remove(p)
    with open(os.path.join(out, "huge_16000.bmp"), "wb") as f:
        f.write(bmp24(size, size))
        # Bitmap rows run bottom-up in blue, green, red order: the colours come out
        # swapped, which does not matter for a probe.
        for y in range(size):
            f.write(line_row if (size - 1 - y) % 83 == 0 else plain_row)


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("outdir")
    ap.add_argument("--huge", action="store_true", help="also the 16000 x 16000 pictures (2 GB of disk)")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--photo", default=os.path.join(here, "..", "tests", "data", "images", "kodak-dc210.jpg"))
    args = ap.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    write_logs(args.outdir)
    write_settings(args.outdir)
    write_pictures(args.outdir, args.huge, args.photo)
    return 0


if __name__ == "__main__":
    sys.exit(main())
