#!/usr/bin/env python3
"""Keeps the rivers of a joined dump of GSHHG's level 4 that run through Germany for more
than 30 km.

GSHHG's river levels carry no names, and a river of level 4 comes as several polylines
where the dump breaks it at a lake or a confluence. Polylines whose ends lie within 2 km
of each other are taken as one river; a river is kept when more than 30 km of it lie
inside Germany's outline (the polygons of "Germany" in the world map of Debian's
r-cran-maps, GPL 2, written by basemap.sh). So the map takes from level 4 the Saale,
Fulda, Aller, Regnitz, Mulde, Unstrut and Altmühl, and the Hunte, Peene, Warnow, Trave,
Elde, Amper, Freiberger Mulde and the Main's upper course; it leaves the short pieces (the arms
of the Spree at Berlin, pieces in Brandenburg and Saxony) and the rivers abroad. The
towns below only name the kept rivers in the report (positions: GeoNames, rounded).

Usage: pickrivers.py LINES OUTLINE > LINES   (LINES: the format of joinpieces.py;
OUTLINE: "LON LAT" rows, "NA NA" between polygons)
"""
import math
import sys

MIN_KM_IN_GERMANY = 30.0
JOIN_KM = 2.0
NEAR_KM = 3.0
TOWNS = {
    "Halle (Saale)": (11.968, 51.482),
    "Fulda": (9.678, 50.551),
    "Celle": (10.081, 52.624),
    "Erlangen": (11.004, 49.590),
    "Grimma": (12.725, 51.238),
    "Sömmerda": (11.117, 51.161),
    "Eichstätt": (11.184, 48.892),
    "Wildeshausen": (8.430, 52.900),
    "Anklam": (13.690, 53.860),
    "Rostock": (12.130, 54.090),
    "Bad Oldesloe": (10.370, 53.810),
    "Parchim": (11.850, 53.425),
    "Fürstenfeldbruck": (11.255, 48.178),
    "Döbeln": (13.120, 51.120),
    "Bohmte": (8.320, 52.367),
    "Kulmbach": (11.455, 50.100),
}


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


def read_outline(path):
    polygons, cur = [], []
    with open(path) as f:
        for line in f:
            lon, lat = line.split()[:2]
            if lon == "NA":
                polygons.append(cur)
                cur = []
            else:
                cur.append((float(lon), float(lat)))
    polygons.append(cur)
    return [p for p in polygons if len(p) >= 3]


def inside(polygons, p):
    x, y = p
    odd = False
    for poly in polygons:
        for (x1, y1), (x2, y2) in zip(poly, poly[-1:] + poly[:-1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                odd = not odd
    return odd


def km(a, b):
    k = math.cos(math.radians((a[1] + b[1]) / 2)) * 111.2
    return math.hypot((b[0] - a[0]) * k, (b[1] - a[1]) * 111.2)


def km_to_segment(p, a, b):
    k = math.cos(math.radians(p[1])) * 111.2
    ax, ay = (a[0] - p[0]) * k, (a[1] - p[1]) * 111.2
    bx, by = (b[0] - p[0]) * k, (b[1] - p[1]) * 111.2
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, -(ax * dx + ay * dy) / length2))
    return math.hypot(ax + t * dx, ay + t * dy)


def km_in_germany(polygons, line):
    return sum(km(a, b) for a, b in zip(line, line[1:])
               if inside(polygons, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)))


def rivers(lines):
    """The polylines grouped into rivers: lists of indexes, ends within JOIN_KM joined."""
    parent = list(range(len(lines)))

    def root(i):
        while parent[i] != i:
            i = parent[i]
        return i

    for i, a in enumerate(lines):
        for j in range(i + 1, len(lines)):
            b = lines[j]
            if min(km(p, q) for p in (a[0], a[-1]) for q in (b[0], b[-1])) <= JOIN_KM:
                parent[root(i)] = root(j)
    groups = {}
    for i in range(len(lines)):
        groups.setdefault(root(i), []).append(i)
    return list(groups.values())


def near_towns(lines):
    return [name for name, p in TOWNS.items()
            if any(km_to_segment(p, a, b) <= NEAR_KM for line in lines for a, b in zip(line, line[1:]))]


def main():
    lines = [line for line in read_lines(sys.argv[1]) if len(line) > 1]
    outline = read_outline(sys.argv[2])
    kept = []
    for river in rivers(lines):
        members = [lines[i] for i in river]
        inland = sum(km_in_germany(outline, line) for line in members)
        if inland <= MIN_KM_IN_GERMANY:
            continue
        kept.extend(members)
        towns = ", ".join(near_towns(members)) or "no town of the list"
        print(f"{sys.argv[1]}: kept {len(members)} polylines, {inland:.0f} km in Germany, near {towns}",
              file=sys.stderr)
    for line in kept:
        sys.stdout.write(">\n")
        for lon, lat in line:
            sys.stdout.write(f"{lon:.4f}\t{lat:.4f}\n")
    print(f"{sys.argv[1]}: {len(kept)} polylines, {sum(map(len, kept))} points", file=sys.stderr)


if __name__ == "__main__":
    main()
