#!/usr/bin/env python3
"""Sum of great-circle distances between consecutive GGA positions of an NMEA log.

An independent check of the track length the viewer shows: the positions are
the "$GPGGA" sentences with 15 fields whose latitude and longitude fields are
both non-zero (those are the positions a log gives), and the distance between
two of them is the haversine distance on a sphere of the mean earth radius
(6371.0088 km). Prints the number of positions and the sum in km.

    tools/great_circle_sum.py LOG
"""
import math
import sys


def degrees(text, hemisphere, negative):
    value = float(text) if text else 0.0
    d = int(value / 100)
    deg = d + (value - 100 * d) / 60
    return -deg if hemisphere == negative else deg


def positions(path):
    with open(path, "rb") as f:
        for raw in f.read().replace(b"\r", b"\n").split(b"\n"):
            line = raw.decode("latin-1")
            if not line.startswith("$GPGGA"):
                continue
            line = line.split("*")[0]
            fields = line.split(",")
            if len(fields) != 15 or not fields[2] or not fields[4]:
                continue
            try:
                lat = degrees(fields[2], fields[3], "S")
                lon = degrees(fields[4], fields[5], "W")
            except ValueError:
                continue
            if lat == 0 or lon == 0:
                continue
            yield lat, lon


def haversine(a, b, radius=6371.0088):
    la1, lo1, la2, lo2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * radius * math.asin(math.sqrt(h))


def main():
    points = list(positions(sys.argv[1]))
    total = sum(haversine(points[i - 1], points[i]) for i in range(1, len(points)))
    print(f"{len(points)} positions, {total:.3f} km")


if __name__ == "__main__":
    main()
