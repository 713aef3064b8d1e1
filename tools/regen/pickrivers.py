#!/usr/bin/env python3
"""Keeps the polylines of a joined river dump that pass near given towns.

GSHHG's river levels carry no names. Level 4 holds many small rivers besides those
the map takes from it (the Saale, the Fulda, the Aller, the Regnitz, the Mulde, the
Unstrut and the Altmühl); these are told apart as the polylines passing within 3 km of
one of the towns on their banks below. Towns where a tributary of the same level meets
them (Naumburg: the Unstrut meets the Saale, Kassel) are left out. The Lahn, the Ruhr,
the Lippe and the Iller are in none of GSHHG's river levels. Positions: GeoNames (the
place data's source), rounded.

Usage: pickrivers.py LINES > LINES   (the format of joinpieces.py)
"""
import math
import sys

TOWNS = {
    # the Saale
    "Hof": (11.918, 50.313),
    "Saalfeld": (11.367, 50.649),
    "Jena": (11.586, 50.928),
    "Halle (Saale)": (11.968, 51.482),
    "Bernburg": (11.739, 51.794),
    # the Fulda
    "Fulda": (9.678, 50.551),
    "Bad Hersfeld": (9.707, 50.868),
    "Melsungen": (9.545, 51.130),
    # the Aller
    "Celle": (10.081, 52.624),
    "Verden (Aller)": (9.232, 52.923),
    # the Regnitz
    "Erlangen": (11.004, 49.590),
    "Forchheim": (11.058, 49.720),
    # the Mulde
    "Grimma": (12.725, 51.238),
    "Bad Düben": (12.590, 51.593),
    # the Unstrut
    "Sömmerda": (11.117, 51.161),
    "Artern": (11.292, 51.368),
    # the Altmühl
    "Gunzenhausen": (10.754, 49.114),
    "Eichstätt": (11.184, 48.892),
}
NEAR_KM = 3.0


def read_lines(path):
    lines, cur = [], None
    with open(path) as f:
        for line in f:
            if line.startswith(">"):
                cur = []
                lines.append(cur)
            elif line.strip():
                lon, lat = line.split()[:2]
                cur.append((float(lon), float(lat)))
    return lines


def km_to_segment(p, a, b):
    k = math.cos(math.radians(p[1])) * 111.2
    ax, ay = (a[0] - p[0]) * k, (a[1] - p[1]) * 111.2
    bx, by = (b[0] - p[0]) * k, (b[1] - p[1]) * 111.2
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, -(ax * dx + ay * dy) / length2))
    return math.hypot(ax + t * dx, ay + t * dy)


def near_towns(line):
    return [name for name, p in TOWNS.items()
            if min(km_to_segment(p, a, b) for a, b in zip(line, line[1:])) <= NEAR_KM]


def main():
    kept = []
    for line in read_lines(sys.argv[1]):
        towns = near_towns(line)
        if towns:
            kept.append(line)
            print(f"{sys.argv[1]}: kept a polyline of {len(line)} points near {', '.join(towns)}",
                  file=sys.stderr)
    for line in kept:
        sys.stdout.write(">\n")
        for lon, lat in line:
            sys.stdout.write(f"{lon:.4f}\t{lat:.4f}\n")
    print(f"{sys.argv[1]}: {len(kept)} polylines, {sum(map(len, kept))} points", file=sys.stderr)


if __name__ == "__main__":
    main()
