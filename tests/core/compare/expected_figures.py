#!/usr/bin/python3
"""Expected values of the comparison's tests, worked out independently of
Velomar with PROJ (Debian's python3-pyproj): the local east/north/up
coordinates by PROJ's topocentric conversion, and the figures of a static real
log against the mean of its positions.

    /usr/bin/python3 tests/core/compare/expected_figures.py enu
    /usr/bin/python3 tests/core/compare/expected_figures.py static tests/data/nmea/bu353s4.log

prints the C++ table rows the tests hold.
"""

import math
import sys

from pyproj import Transformer


def topocentric(lat0, lon0, h0):
    return Transformer.from_pipeline(
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=cart +ellps=WGS84 "
        "+step +proj=topocentric +ellps=WGS84 +lat_0=%.12f +lon_0=%.12f +h_0=%.6f" % (lat0, lon0, h0))


# Reference points and positions up to 10 km away: east, north, up, diagonal,
# near the pole, at the antimeridian, in the southern and western hemispheres.
ENU_CASES = [
    (51.4779, -0.0015, 45.0, 51.4779, -0.0015 + 0.144, 45.0),
    (51.4779, -0.0015, 45.0, 51.4779 + 0.0899, -0.0015, 45.0),
    (51.4779, -0.0015, 45.0, 51.4779, -0.0015, 1045.0),
    (48.137154, 11.576124, 520.0, 48.2, 11.65, 480.5),
    (-37.78479, 175.31490, 83.9, -37.7848, 175.3149, 84.1),
    (-33.9, -70.6, 600.0, -33.95, -70.68, 590.0),
    (0.0, 0.0, 0.0, 0.05, 0.05, 10.0),
    (89.5, 30.0, 10.0, 89.55, 60.0, 12.0),
    (10.0, 179.99, 5.0, 10.01, -179.96, 7.0),
    (34.057855, -117.196807, 370.3, 34.057856, -117.196808, 370.0),
]


def enu():
    for lat0, lon0, h0, lat, lon, h in ENU_CASES:
        e, n, u = topocentric(lat0, lon0, h0).transform(lat, lon, h)
        print("    {%.6f, %.6f, %.3f, %.6f, %.6f, %.3f, %.6f, %.6f, %.6f}," % (lat0, lon0, h0, lat, lon, h, e, n, u))


def degrees(text, hemisphere, width):
    d = int(text[:width])
    m = float(text[width:])
    v = d + m / 60.0
    return -v if hemisphere in "SW" else v


def static(path):
    points = []
    for line in open(path, encoding="latin-1"):
        f = line.strip().split("*")[0].split(",")
        if not f[0].endswith("GGA") or len(f) < 12 or not f[6] or int(f[6]) < 1:
            continue
        lat = degrees(f[2], f[3], 2)
        lon = degrees(f[4], f[5], 3)
        h = float(f[9]) + (float(f[11]) if f[11] else 0.0)
        points.append((lat, lon, h))
    n = len(points)
    lat0 = sum(p[0] for p in points) / n
    lon0 = sum(p[1] for p in points) / n
    h0 = sum(p[2] for p in points) / n
    t = topocentric(lat0, lon0, h0)
    enus = [t.transform(*p) for p in points]
    mean = [sum(x[i] for x in enus) / n for i in range(3)]
    std = [math.sqrt(sum((x[i] - mean[i]) ** 2 for x in enus) / (n - 1)) for i in range(3)]
    hor = sorted(math.hypot(x[0], x[1]) for x in enus)
    rank = lambda p: hor[math.ceil(p * n) - 1]
    drms2 = 2 * math.sqrt(sum(x[0] ** 2 + x[1] ** 2 for x in enus) / n)
    v95 = sorted(abs(x[2]) for x in enus)[math.ceil(0.95 * n) - 1]
    rms3 = math.sqrt(sum(x[0] ** 2 + x[1] ** 2 + x[2] ** 2 for x in enus) / n)
    print("// n %d, mean %.9f %.9f %.4f" % (n, lat0, lon0, h0))
    print("// std E N U, CEP50, CEP95, 2DRMS, max, V95, RMS3D")
    print("%.4f, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f" %
          (std[0], std[1], std[2], rank(0.5), rank(0.95), drms2, hor[-1], v95, rms3))


if __name__ == "__main__":
    if sys.argv[1] == "enu":
        enu()
    else:
        static(sys.argv[2])
