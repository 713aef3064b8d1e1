#!/usr/bin/python3
"""Audits the positions of assets/places.tsv against two independent town lists:
the world cities of Debian's r-cran-maps (read through Rscript) and the locations of
libgweather (through gir1.2-gweather-4.0 and python3-gi). Neither is a source of the
place data; they only check it.

For every German town of a reference, the rows of places.tsv with the same name are
looked up and the nearest one is taken (the names compared in the builder's normalised form); the tool prints how far
the positions lie from the reference's, and lists the towns more than 25 km off (a
place at a namesake, or the reference's town missing from the data under its name).

Usage: tools/regen/audit.py [PLACES.tsv]   (run with Debian's python3 for python3-gi)
"""
import math
import os
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
PLACES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets", "places.tsv")
FAR_KM = 25.0


# The comparison form of a name, as the place data's builder forms it: without "(...)",
# "/..." and " - ..." parts and a trailing "am/an der/im/bei ..." location, "St." as
# "Sankt", hyphens as blanks, lower case; the reference lists give "Frankfurt" for
# Frankfurt am Main and "Freiburg" for Freiburg im Breisgau; umlauts as their base letters,
# as the reference lists spell them.
def key(name):
    s = re.sub(r" - .*$", "", name)
    s = re.sub(r"\s*\([^)]*\)", " ", s)
    s = re.sub(r"\s*/.*$", "", s)
    s = re.sub(r"\bSt\.\s*", "Sankt ", s)
    s = re.sub(r"\s+a\.\s*d\.\s*", " an der ", s)
    s = re.sub(r"\s+a\.\s*", " am ", s)
    s = re.sub(r"\s+i\.\s*", " im ", s)
    s = re.sub(r"\s+b\.\s*", " bei ", s)
    s = s.replace("-", " ")
    s = re.sub(r"\s+(am|an der|an|im|in|bei|b\.|a\.|i\.|a\.d\.|ob der|vor der|in der)\s+.*$", "", s,
               flags=re.I)
    s = unicodedata.normalize("NFD", s.replace("ß", "ss"))
    s = "".join(c for c in s if not unicodedata.combining(c))  # "Wörth" as "Worth"
    return re.sub(r"\s+", " ", s).strip().lower()


def km(lon1, lat1, lon2, lat2):
    x = math.radians(lon2 - lon1) * math.cos(math.radians((lat1 + lat2) / 2))
    y = math.radians(lat2 - lat1)
    return 6371.0 * math.hypot(x, y)


def world_cities():
    script = ('library(maps); data(world.cities); d <- world.cities[world.cities$country.etc == '
              '"Germany", ]; write.table(d[, c("name", "long", "lat")], stdout(), sep = "\\t", '
              'quote = FALSE, row.names = FALSE, col.names = FALSE)')
    out = subprocess.run(["Rscript", "-e", script], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        name, lon, lat = line.split("\t")
        yield name, float(lon), float(lat)


def gweather_cities():
    import gi
    gi.require_version("GWeather", "4.0")
    from gi.repository import GWeather

    def walk(loc):
        child = loc.next_child(None)
        while child is not None:
            if child.get_level() == GWeather.LocationLevel.CITY and child.get_country() == "DE":
                lat, lon = child.get_coords()
                yield child.get_name(), lon, lat
            yield from walk(child)
            child = loc.next_child(child)

    yield from walk(GWeather.Location.get_world())


def main():
    rows = {}
    with open(PLACES, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            code, name, lon, lat, _, tag = line.rstrip("\n").split("\t")
            if float(lon) != 0:
                rows.setdefault(key(name), []).append((code, name, float(lon), float(lat), tag))
    for source, towns in (("r-cran-maps world.cities", world_cities),
                          ("libgweather locations", gweather_cities)):
        bands = {1: 0, 5: 0, 25: 0}
        far, unknown, total = [], 0, 0
        for name, lon, lat in towns():
            total += 1
            cands = rows.get(key(name))
            if not cands:
                unknown += 1
                continue
            d, row = min((km(lon, lat, r[2], r[3]), r) for r in cands)
            for limit in bands:
                if d <= limit:
                    bands[limit] += 1
                    break
            else:
                far.append((name, d, row))
        found = total - unknown
        print(f"{source}: {total} German towns, {found} found by name; within 1 km {bands[1]}, "
              f"1-5 km {bands[5]}, 5-25 km {bands[25]}, more than 25 km {len(far)}")
        for name, d, row in sorted(far, key=lambda t: -t[1]):
            print(f"  {name}: {d:.0f} km from {row[0]} {row[1]} ({row[4]})")


if __name__ == "__main__":
    main()
