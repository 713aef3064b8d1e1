// Fills table DRoad of C1.MDB with the schematic motorways of assets/motorways.txt:
// each motorway is a polyline through the positions of the towns it passes (taken
// from assets/places.tsv) and of named junctions given as longitude and latitude.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "data/tablestore.h"
#include "mkdata.h"
#include "placesource.h"

namespace mkdata {

namespace {

struct RoadPoint {
  int64_t lon = 0;
  int64_t lat = 0;
  int line = 0;  // of the motorway file, for messages
};
using Polyline = std::vector<RoadPoint>;

// Towns of one name further apart than this need a PLZ to say which is meant.
constexpr double kSameTownKm = 30.0;
// A waypoint further than this from the straight line between the waypoints before and
// after it is taken for a wrong place (a namesake, a town of the wrong code).
constexpr double kOffLineKm = 10.0;

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool isMotorwayHeader(const std::string& line) {
  if (line.size() < 2 || line[0] != 'A' || line[1] < '0' || line[1] > '9') return false;
  size_t i = 1;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  return i == line.size() || line[i] == ' ' || line[i] == '\t';
}

double distanceKm(const RoadPoint& a, const RoadPoint& b) {
  const double rad = std::numbers::pi / 180.0 / 10000.0;
  double x = double(b.lon - a.lon) * rad * std::cos(double(a.lat + b.lat) / 2.0 * rad);
  double y = double(b.lat - a.lat) * rad;
  return 6371.0 * std::sqrt(x * x + y * y);
}

// Distance of p from the segment a-b, on a local flat projection.
double distanceToSegmentKm(const RoadPoint& p, const RoadPoint& a, const RoadPoint& b) {
  const double rad = std::numbers::pi / 180.0 / 10000.0;
  const double kx = 6371.0 * rad * std::cos(double(p.lat) * rad), ky = 6371.0 * rad;
  const double ax = double(a.lon - p.lon) * kx, ay = double(a.lat - p.lat) * ky;
  const double bx = double(b.lon - p.lon) * kx, by = double(b.lat - p.lat) * ky;
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + t * dx, ay + t * dy);
}

// "@LON LAT label": a junction that is no town, or a town given by its position.
RoadPoint parseExplicitPoint(const std::string& line) {
  std::istringstream in(line.substr(1));
  std::string lon, lat;
  RoadPoint p;
  if (!(in >> lon >> lat) || !parseFixed4(lon, p.lon) || !parseFixed4(lat, p.lat))
    throw std::runtime_error("junction needs '@LON LAT' with 4 decimals each");
  return p;
}

// "NAME" or "NAME|PLZ" (the PLZ or its first digits): the place's position. Of the
// rows with that name, those positioned from their own GeoNames place are preferred,
// and of those the largest towns (the size class), so "Hof" is the town in Bavaria and
// not a village of the same name.
RoadPoint resolvePlace(const std::string& line, const std::vector<SourcePlace>& places) {
  size_t bar = line.find('|');
  std::string name = trim(line.substr(0, bar));
  std::string plz = bar == std::string::npos ? "" : trim(line.substr(bar + 1));
  auto rank = [](const SourcePlace& p) {
    return (p.source.rfind("GN", 0) == 0 ? 100 : 0) + p.sizeClass;
  };
  std::vector<const SourcePlace*> found;
  int best = -1;
  for (const auto& p : places) {
    if (p.name != name || p.lon == 0 || p.plz.compare(0, plz.size(), plz) != 0) continue;
    if (rank(p) > best) {
      best = rank(p);
      found.clear();
    }
    if (rank(p) == best) found.push_back(&p);
  }
  if (found.empty()) throw std::runtime_error("unknown place '" + line + "'");
  RoadPoint first{found[0]->lon, found[0]->lat};
  for (const auto* p : found) {
    if (distanceKm(first, {p->lon, p->lat}) > kSameTownKm)
      throw std::runtime_error("ambiguous place '" + line + "' (" + found[0]->plz + ", " + p->plz +
                               "): add '|PLZ'");
  }
  return first;
}

std::vector<Polyline> readMotorways(const std::string& file,
                                    const std::vector<SourcePlace>& places) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be read");
  std::vector<Polyline> roads;
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    try {
      if (isMotorwayHeader(line)) {
        roads.emplace_back();
      } else if (roads.empty()) {
        throw std::runtime_error("point before the first motorway line");
      } else {
        roads.back().push_back(line[0] == '@' ? parseExplicitPoint(line)
                                              : resolvePlace(line, places));
        roads.back().back().line = number;
      }
    } catch (const std::exception& e) {
      throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  // Every waypoint off its neighbours' line is named at once.
  std::string off;
  for (const auto& road : roads) {
    if (road.size() < 2) throw std::runtime_error(file + ": a motorway with fewer than 2 points");
    for (size_t i = 1; i + 1 < road.size(); ++i) {
      const double km = distanceToSegmentKm(road[i], road[i - 1], road[i + 1]);
      if (km > kOffLineKm)
        off += (off.empty() ? "" : "\n") + file + ":" + std::to_string(road[i].line) +
               ": waypoint " + std::to_string(int(km + 0.5)) +
               " km off the line of its neighbours (a wrong place? give it as '@LON LAT')";
    }
  }
  if (!off.empty()) throw std::runtime_error(off);
  return roads;
}

}  // namespace

void buildRoads(const Paths& paths, const std::string& database) {
  auto places = readPlaceSource(paths.assets + "/places.tsv");
  auto roads = readMotorways(paths.assets + "/motorways.txt", places);
  vemo::TableStore store;
  const int handle = 1;
  vemo::open(store, database, "DRoad", vemo::Layout::MapPoint, handle);
  for (const auto& road : roads) {
    for (size_t i = 0; i < road.size(); ++i) {
      vemo::MapPoint row;
      row.LAENGE = road[i].lon;
      row.BREITE = road[i].lat;
      vemo::setText(row.TYP, i == 0 ? "1" : "0");
      vemo::insert(store, handle, row);
    }
  }
  vemo::closeAll(store);
}

}  // namespace mkdata
