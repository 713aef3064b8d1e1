#!/usr/bin/env python3
"""Joins the pieces of a `gmt coast -M` dump into polylines.

The dump cuts every line at the edges of the data's tiles. A piece whose first point
equals the last point of another piece continues that piece; such chains are joined
into one polyline, the shared point kept once. Lines are clipped to the dump box
(gmt clips shore polygons itself but hands out borders and rivers in whole tiles): a
line leaving the box ends at its crossing with the edge, and one coming back starts a
new polyline there. Coordinates are then rounded to four decimals and a vertex equal
to its predecessor after rounding is dropped.

Usage: joinpieces.py DUMP WEST EAST SOUTH NORTH > POLYLINES
Output: one polyline per block, a line ">" before each, then "LON<TAB>LAT" lines.
"""
import sys


def read_pieces(path):
    pieces, cur = [], None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith(">"):
                cur = []
                pieces.append(cur)
                continue
            lon, lat = line.split()[:2]
            if cur is None:
                cur = []
                pieces.append(cur)
            cur.append((float(lon), float(lat)))
    return [p for p in pieces if len(p) >= 2]


def key(pt):
    return (round(pt[0], 7), round(pt[1], 7))


def join(pieces):
    by_start = {}
    for i, p in enumerate(pieces):
        by_start.setdefault(key(p[0]), []).append(i)
    has_pred = set()
    succ = {}
    for i, p in enumerate(pieces):
        for j in by_start.get(key(p[-1]), []):
            if j != i and j not in has_pred:
                succ[i] = j
                has_pred.add(j)
                break
    used, lines = set(), []

    def chain(start):
        line, i = list(pieces[start]), start
        used.add(start)
        while i in succ and succ[i] not in used:
            i = succ[i]
            used.add(i)
            line.extend(pieces[i][1:])
        return line

    # Chains begin at pieces nothing leads into; what is left are closed rings.
    for i in range(len(pieces)):
        if i not in has_pred and i not in used:
            lines.append(chain(i))
    for i in range(len(pieces)):
        if i not in used:
            lines.append(chain(i))
    return lines


def clip_segment(a, b, box):
    """Liang-Barsky: the part of segment a-b inside box, or None."""
    west, east, south, north = box
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - west), (dx, east - a[0]), (-dy, a[1] - south),
                 (dy, north - a[1])):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    at = lambda t: (a[0] + t * dx, a[1] + t * dy)
    return (a if t0 == 0.0 else at(t0)), (b if t1 == 1.0 else at(t1))


def clip(line, box):
    out, cur = [], []
    for a, b in zip(line, line[1:]):
        seg = clip_segment(a, b, box)
        if seg is None:
            if cur:
                out.append(cur)
                cur = []
            continue
        if cur and cur[-1] == seg[0]:
            cur.append(seg[1])
        else:
            if cur:
                out.append(cur)
            cur = [seg[0], seg[1]]
    if cur:
        out.append(cur)
    return out


def rounded(line):
    out = []
    for lon, lat in line:
        pt = (round(lon, 4), round(lat, 4))
        if not out or out[-1] != pt:
            out.append(pt)
    return out


def main():
    box = tuple(float(v) for v in sys.argv[2:6])
    lines = [rounded(c) for l in join(read_pieces(sys.argv[1])) for c in clip(l, box)]
    lines = [l for l in lines if len(l) >= 2]
    out = sys.stdout
    for line in lines:
        out.write(">\n")
        for lon, lat in line:
            out.write(f"{lon:.4f}\t{lat:.4f}\n")
    print(f"{sys.argv[1]}: {len(lines)} polylines, {sum(map(len, lines))} points",
          file=sys.stderr)


if __name__ == "__main__":
    main()
