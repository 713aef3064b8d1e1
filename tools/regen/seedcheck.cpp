// seedcheck: places and checks the sea seeds of the land layer.
//
// The land layer is drawn with the map's own drawing code: the map view's viewport
// (columns 2-358, rows 16-478) cleared to the land colour, every line drawn with
// worldLine in the border colour, each seed poured in with worldPaint, which fills its
// 4-connected area up to the border colour and the viewport edges. A land/water mask
// from `gmt grdlandmask` with one node per viewport pixel tells which pixels are land.
//
// The seed rule: a seed lies where the shoreline data itself says water (the candidate
// files hold only points that `gmt select -Nk/s` finds inside a water area of the GSHHG
// shore polygons) and at least kSeedPixels home-window pixels from every line of the
// land layer, borders included. The home window has the smallest scale of any window,
// so such a seed falls on the water side of the lines at every zoom.
//
//   seedcheck place LINES.tsv WINDOWS GRID CANDIDATES > SEEDS.tsv
//     GRID and CANDIDATES: "LON LAT" lines over water. The GRID points that keep the
//     rule become seeds (open water: every zoom window showing open sea holds one);
//     then every water area of 3 pixels or more of each window (home and "place" first,
//     then "fill" windows widest first) that no seed fills yet gets the CANDIDATE
//     keeping the rule farthest from the window's lines inside it, or, in a "fill"
//     window where none does, the water node of its own mask at least kSeedPixels of
//     its pixels from every line (maskCandidates). A seed that fills land in any window
//     is dropped all the same. Output rows: "2<TAB>LAT<TAB>LON" (the seed rows' swapped
//     columns).
//   seedcheck check DLAND.tsv WINDOWS
//     Draws the whole table in stored order in each window and counts the land pixels
//     filled and the water pixels left unfilled, both only more than 2 pixels from any
//     line (a line pixel lies up to a pixel off the true shore, and the four-decimal
//     vertices are a few pixels off in the deepest zooms); exits 1 when any land pixel
//     was filled.
//   seedcheck shores LINES.tsv WEST EAST SOUTH NORTH
//     Every polyline closed or ending on the edge of the box on both ends; exits 1 and
//     names the others.
//   seedcheck sweep HOMEMASK > SWEEP
//     The windows a user makes with "Karte zoomen" from the home window: selections of
//     15, 30, 60, 120 and 240 pixels' width on a grid of corners half a width apart,
//     the height following from the width as the zoom derives it; only those whose
//     pixels in the home window's mask hold both land and water. Output: "NAME WEST
//     NORTH EAST SOUTH".
//   seedcheck random WINDOWS COUNT SEED PREFIX > RANDOM
//     COUNT zoom windows made from random parents among WINDOWS (with their masks):
//     selections 15 to 240 pixels wide anywhere in the parent's viewport, four in five
//     of them where the parent's mask holds both land and water; std::mt19937 with
//     SEED, so that a run repeats.
//   seedcheck around POINTS > WINDOWS
//     POINTS: "NAME LON LAT" lines. The zoom windows one and two zooms deep centred on
//     each point (see around()). Output as for sweep.
//   seedcheck ladder LINES.tsv SEEDS.tsv > WINDOWS
//     Windows centred near each seed nearer than kSeedPixels home pixels to a line, at
//     the zooms where it is that near. Output as for sweep.
//   seedcheck prune DLAND.tsv WINDOWS > SEEDS.tsv
//     The table's seeds less those that fill land in any of the windows.
//   seedcheck fineladder DLAND.tsv FINEMASK > SEEDS.tsv
//   seedcheck fineprune DLAND.tsv FINEMASK COUNT SEED > SEEDS.tsv
//     The same on a land mask of the whole home window (FineMask): windows near each
//     seed at the shallow zooms, or COUNT random windows one zoom deep.
//
// In the figures of check, a window "shows water" with kShownWater water pixels off the
// shore band; the windows showing water with none of it filled and with half or more
// left unfilled are counted per kind.
//
// WINDOWS: one line per window "NAME WEST NORTH EAST SOUTH MASKFILE [place|check|fill]"
// ("place", the default: its areas get seeds first; "check": the window only checks;
// "fill": its areas still unfilled get seeds after the place windows'); the mask file
// holds the bytes of `gmt grd2xyz -ZTLu` of a grid one node wider on each side than the
// viewport (465 rows of 359 nodes, top row first; 0 water, 1 land). The first window is
// the home window.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/records.h"
#include "map/zoom.h"
#include "mapmodel/mapview.h"
#include "platform/viewport.h"

namespace {

using vemo::MapView;

constexpr int kLeft = vemo::kMapViewLeft, kTop = vemo::kMapViewTop, kRight = vemo::kMapViewRight,
              kBottom = vemo::kMapViewBottom;
constexpr int kW = kRight - kLeft + 1, kH = kBottom - kTop + 1;
constexpr uint8_t kLand = 0, kLine = 1, kSea = 2;
// Screen colours the layer is drawn in.
constexpr uint8_t kLandColour = 2, kBorderColour = 7, kSeaColour = 1;
// A seed's least distance from every line, in pixels of the home window.
constexpr double kSeedPixels = 1.5;
// Pixels nearer a line than this (squared) belong to either side in the check.
constexpr double kShoreBand2 = 4.0;
// Threads for the per-window work: the machine is shared.
constexpr unsigned kThreads = 6;

// An int index or count as the size_t the containers take; never negative here.
size_t u(int v) {
  return static_cast<size_t>(v);
}
// The index of viewport pixel x, y in a viewport-sized array.
size_t pixelIndex(int x, int y) {
  return u(y - kTop) * u(kW) + u(x - kLeft);
}

struct Row {
  char typ;
  int64_t laenge, breite;
};

enum class Use { Place, Check, Fill };

struct Window {
  std::string name;
  MapView view;
  Use use = Use::Place;
  std::string maskFile;
};

[[noreturn]] void fail(const std::string& msg) {
  std::cerr << "seedcheck: " << msg << "\n";
  std::exit(2);
}

int64_t parseFixed(const std::string& s) {
  return std::llround(std::stod(s) * 10000.0);
}

std::vector<Row> readTable(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string t, a, b;
    if (!(ls >> t >> a >> b)) fail("bad row: " + line);
    rows.push_back({t[0], parseFixed(a), parseFixed(b)});
  }
  return rows;
}

std::vector<Row> linesOf(const std::vector<Row>& rows) {
  std::vector<Row> out;
  for (const Row& r : rows)
    if (r.typ != '2') out.push_back(r);
  return out;
}

MapView viewOf(float west, float north, float east, float south) {
  MapView v;
  v.west = west, v.north = north, v.east = east, v.south = south;
  vemo::recentre(v);
  return v;
}

MapView homeView() {
  return viewOf(vemo::homeWindow.west, vemo::homeWindow.north, vemo::homeWindow.east,
                vemo::homeWindow.south);
}

std::vector<Window> readWindows(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<Window> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Window w;
    float west, north, east, south;
    std::string use;
    if (!(ls >> w.name >> west >> north >> east >> south >> w.maskFile))
      fail("bad window: " + line);
    if (ls >> use) {
      if (use == "check")
        w.use = Use::Check;
      else if (use == "fill")
        w.use = Use::Fill;
      else if (use != "place")
        fail("bad use: " + line);
    }
    w.view = viewOf(west, north, east, south);
    out.push_back(std::move(w));
  }
  if (out.empty()) fail("no windows");
  return out;
}

std::vector<std::pair<double, double>> readPoints(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<std::pair<double, double>> out;
  double lon, lat;
  while (in >> lon >> lat) out.push_back({lon, lat});
  return out;
}

// The mask's nodes at the viewport's pixels, the ring of extra nodes cut off.
std::vector<uint8_t> readMask(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != size_t(kW + 2) * (kH + 2)) fail("mask of wrong size: " + path);
  std::vector<uint8_t> mask(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      mask[u(y) * u(kW) + u(x)] = bytes[u(y + 1) * u(kW + 2) + u(x + 1)] != 0;
  return mask;
}

// Runs work(k) for k in [0, n) on a few threads.
template <class F>
void forEachParallel(size_t n, F work) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < kThreads; ++i)
    pool.emplace_back([&] {
      for (size_t k; (k = next++) < n;) work(k);
    });
  for (std::thread& t : pool) t.join();
}

// The viewport's pixels as land, line or sea.
struct Raster {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kW) * kH, kLand);
  uint8_t& at(int x, int y) { return px[pixelIndex(x, y)]; }
  static bool inside(int x, int y) {
    return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
  }
};

Raster rasterOf(const vemo::Screen& s) {
  Raster r;
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) {
      uint8_t c = s.pixels[u(y) * u(vemo::kScreenWidth) + u(x)];
      r.at(x, y) = c == kBorderColour ? kLine : c == kSeaColour ? kSea : kLand;
    }
  return r;
}

// Draws the rows in stored order as the land layer does: "1" moves the pen, "2" pours
// the sea in at the swapped columns, anything else draws to the vertex. The pen starts
// at 0/0.
Raster drawTable(const MapView& v, const std::vector<Row>& rows) {
  vemo::Screen s;
  vemo::applyMapView(s, v, kLandColour);
  float penLon = 0, penLat = 0;
  for (const Row& row : rows) {
    const float a = vemo::fixedToSingle(row.laenge), b = vemo::fixedToSingle(row.breite);
    if (row.typ == '1') {
      penLon = a, penLat = b;
    } else if (row.typ == '2') {
      vemo::worldPaint(s, b, a, kSeaColour, kBorderColour);
    } else {
      vemo::worldLine(s, penLon, penLat, a, b, kBorderColour);
      penLon = a, penLat = b;
    }
  }
  return rasterOf(s);
}

// Squared Euclidean distance of every pixel to the nearest line pixel, and with
// `edges` to the outside of the viewport too (Felzenszwalb's two-pass transform).
std::vector<double> lineDistance(Raster& lines, bool edges) {
  const double inf = 1e18;
  // The one-dimensional transform of f in place: the lower envelope of the parabolas
  // rooted at each sample, v holding their roots and z the bounds between them.
  auto edt1 = [&](std::vector<double>& f) {
    const size_t n = f.size();
    std::vector<double> d(n), z(n + 1);
    std::vector<size_t> v(n);
    size_t k = 0;
    v[0] = 0, z[0] = -inf, z[1] = inf;
    auto sq = [](size_t i) { return double(i) * double(i); };
    for (size_t q = 1; q < n; ++q) {
      double s;
      while (true) {
        s = ((f[q] + sq(q)) - (f[v[k]] + sq(v[k]))) / (2.0 * double(q) - 2.0 * double(v[k]));
        if (s <= z[k] && k > 0)
          --k;
        else
          break;
      }
      if (s <= z[k]) {
        v[k] = q, z[k] = -inf, z[k + 1] = inf;
        continue;
      }
      ++k, v[k] = q, z[k] = s, z[k + 1] = inf;
    }
    k = 0;
    for (size_t q = 0; q < n; ++q) {
      while (z[k + 1] < double(q)) ++k;
      const double dq = double(q) - double(v[k]);
      d[q] = dq * dq + f[v[k]];
    }
    f = d;
  };
  // A ring of pixels around the viewport stands for its edges.
  const size_t W = u(kW + 2), H = u(kH + 2);
  std::vector<double> g(W * H, inf);
  for (size_t y = 0; y < H; ++y)
    for (size_t x = 0; x < W; ++x) {
      const bool ring = x == 0 || y == 0 || x == W - 1 || y == H - 1;
      if ((ring && edges) || (!ring && lines.at(int(x) - 1 + kLeft, int(y) - 1 + kTop) == kLine))
        g[y * W + x] = 0;
    }
  std::vector<double> col(H), row(W);
  for (size_t x = 0; x < W; ++x) {
    for (size_t y = 0; y < H; ++y) col[y] = g[y * W + x];
    edt1(col);
    for (size_t y = 0; y < H; ++y) g[y * W + x] = col[y];
  }
  for (size_t y = 0; y < H; ++y) {
    for (size_t x = 0; x < W; ++x) row[x] = g[y * W + x];
    edt1(row);
    for (size_t x = 0; x < W; ++x) g[y * W + x] = row[x];
  }
  std::vector<double> out(u(kW) * u(kH));
  for (size_t y = 0; y < u(kH); ++y)
    for (size_t x = 0; x < u(kW); ++x) out[y * u(kW) + x] = g[(y + 1) * W + x + 1];
  return out;
}

// Connected areas of the lines-only picture, as a fill spreads: 4-connected, bounded by
// the line pixels and the viewport. Area number per pixel (-1 on lines); per area its
// water and land pixels and its land pixels off the shore band ("firm").
struct Areas {
  std::vector<int> id;
  std::vector<int> water, land, firmLand;
};

Areas findAreas(const std::vector<uint8_t>& mask, Raster& lines, const std::vector<uint8_t>& firm) {
  Areas a;
  a.id.assign(size_t(kW) * kH, -1);
  for (int y0 = kTop; y0 <= kBottom; ++y0)
    for (int x0 = kLeft; x0 <= kRight; ++x0) {
      size_t i0 = pixelIndex(x0, y0);
      if (lines.at(x0, y0) == kLine || a.id[i0] >= 0) continue;
      int n = int(a.water.size());
      a.water.push_back(0), a.land.push_back(0), a.firmLand.push_back(0);
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      a.id[i0] = n;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        size_t ci = pixelIndex(cx, cy);
        (mask[ci] ? a.land[u(n)] : a.water[u(n)])++;
        a.firmLand[u(n)] += firm[ci] && mask[ci];
        const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int k = 0; k < 4; ++k) {
          if (!Raster::inside(nx[k], ny[k]) || lines.at(nx[k], ny[k]) == kLine) continue;
          size_t ni = pixelIndex(nx[k], ny[k]);
          if (a.id[ni] < 0) a.id[ni] = n, stack.push_back({nx[k], ny[k]});
        }
      }
    }
  return a;
}

struct Seed {
  int64_t lon, lat;  // fixed point
};

// One window drawn with the lines only: its mask, line pixels, the pixels off the shore
// band and the areas a fill can reach.
struct Prepared {
  std::vector<uint8_t> mask;
  Raster lines;
  std::vector<uint8_t> firm;
  Areas areas;
};

Prepared prepareWith(std::vector<uint8_t> mask, const MapView& view,
                     const std::vector<Row>& lineRows) {
  Prepared p{std::move(mask), drawTable(view, lineRows), {}, {}};
  const std::vector<double> d = lineDistance(p.lines, false);
  p.firm.resize(d.size());
  for (size_t i = 0; i < d.size(); ++i) p.firm[i] = d[i] > kShoreBand2;
  p.areas = findAreas(p.mask, p.lines, p.firm);
  return p;
}

Prepared prepare(const Window& w, const std::vector<Row>& lineRows) {
  return prepareWith(readMask(w.maskFile), w.view, lineRows);
}

// The area a seed fills in a window, or -1 when it fills nothing; the seed's pixel is
// found as worldPaint finds it.
int seedArea(const Window& w, const Prepared& p, const Seed& s) {
  vemo::Viewport vp = vemo::viewportOf(w.view);
  vemo::PixelPoint px =
      vemo::worldToPixel(vp, vemo::fixedToSingle(s.lon), vemo::fixedToSingle(s.lat));
  if (!Raster::inside(px.x, px.y)) return -1;
  const size_t i = pixelIndex(px.x, px.y);
  return p.lines.px[i] == kLine ? -1 : p.areas.id[i];
}

bool isWaterArea(const Areas& a, int n) {
  return a.water[u(n)] >= 3 && a.water[u(n)] > a.land[u(n)];
}

// The segments of the land layer in home-window pixel units, in buckets of a grid, to
// find a point's distance to the nearest line fast.
class LineIndex {
 public:
  explicit LineIndex(const std::vector<Row>& rows) {
    const MapView home = homeView();
    west_ = home.west, north_ = home.north;
    pxLon_ = (home.east - home.west) / double(home.viewRight - home.viewLeft);
    pxLat_ = (home.north - home.south) / double(home.viewBottom - home.viewTop);
    double px = 0, py = 0;
    for (const Row& r : rows) {
      auto [x, y] = toPixels(double(r.laenge) / 1e4, double(r.breite) / 1e4);
      if (r.typ == '0') add({px, py, x, y});
      px = x, py = y;
    }
  }
  std::pair<double, double> toPixels(double lon, double lat) const {
    return {(lon - west_) / pxLon_, (north_ - lat) / pxLat_};
  }
  // The distance in home pixels to the nearest segment, at most kCell.
  double distance(double lon, double lat) const {
    auto [x, y] = toPixels(lon, lat);
    double best = kCell * kCell;
    const int cx = cellOf(x), cy = cellOf(y);
    for (int j = cy - 1; j <= cy + 1; ++j)
      for (int i = cx - 1; i <= cx + 1; ++i) {
        auto it = cells_.find(key(i, j));
        if (it == cells_.end()) continue;
        for (size_t s : it->second) best = std::min(best, dist2(segs_[s], x, y));
      }
    return std::sqrt(best);
  }

 private:
  static constexpr double kCell = 2.0;  // more than kSeedPixels
  struct Seg {
    double x1, y1, x2, y2;
  };
  static int cellOf(double v) { return int(std::floor(v / kCell)); }
  static int64_t key(int i, int j) { return (int64_t(i) << 32) ^ uint32_t(j); }
  static double dist2(const Seg& s, double x, double y) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / len2, 0.0, 1.0) : 0.0;
    const double ex = s.x1 + t * dx - x, ey = s.y1 + t * dy - y;
    return ex * ex + ey * ey;
  }
  void add(const Seg& s) {
    const size_t n = segs_.size();
    segs_.push_back(s);
    for (int j = cellOf(std::min(s.y1, s.y2)); j <= cellOf(std::max(s.y1, s.y2)); ++j)
      for (int i = cellOf(std::min(s.x1, s.x2)); i <= cellOf(std::max(s.x1, s.x2)); ++i)
        cells_[key(i, j)].push_back(n);
  }
  double west_, north_, pxLon_, pxLat_;
  std::vector<Seg> segs_;
  std::map<int64_t, std::vector<size_t>> cells_;
};

std::vector<Row> linesLessSeeds(const std::string& path) {
  return linesOf(readTable(path));
}

// The points of a file that keep the distance part of the seed rule (the file holds
// water points only), as stored seeds.
std::vector<Seed> keepingTheRule(const LineIndex& index, const std::string& path, int& refused) {
  std::vector<Seed> out;
  refused = 0;
  for (auto [lon, lat] : readPoints(path)) {
    const double rlon = std::round(lon * 1e4) / 1e4, rlat = std::round(lat * 1e4) / 1e4;
    if (index.distance(rlon, rlat) < kSeedPixels) {
      ++refused;
      continue;
    }
    out.push_back({std::llround(rlon * 1e4), std::llround(rlat * 1e4)});
  }
  return out;
}

// The position of one land pixel of an area, to tell where a seed would flood.
std::string landAt(const Window& w, const Prepared& p, int area) {
  for (size_t i = 0; i < p.firm.size(); ++i)
    if (p.firm[i] && p.mask[i] && p.areas.id[i] == area) {
      vemo::WorldPoint wp = vemo::screenToWorld(w.view, int(i % kW) + kLeft, int(i / kW) + kTop);
      char buf[64];
      std::snprintf(buf, sizeof buf, " (land at %.4f %.4f, %d pixels)", wp.lon, wp.lat,
                    p.areas.firmLand[u(area)]);
      return buf;
    }
  return "";
}

std::vector<Prepared> prepareAll(const std::vector<Window>& windows,
                                 const std::vector<Row>& lines) {
  std::vector<Prepared> out(windows.size());
  forEachParallel(windows.size(), [&](size_t k) { out[k] = prepare(windows[k], lines); });
  return out;
}

// What one candidate does across all windows: whether it fills land off the shore in any
// (and where, for the first few), and whether it fills an area no kept seed fills yet.
struct Verdict {
  int floodWindows = 0;
  std::string where;
  bool adds = false;
};

struct Judge {
  const std::vector<Window>& windows;
  std::vector<Prepared>& prepared;
  std::vector<std::vector<char>> seen;  // per window and area: a kept seed fills it
  std::vector<Seed> kept;

  Judge(const std::vector<Window>& w, std::vector<Prepared>& p) : windows(w), prepared(p) {
    for (const Prepared& q : prepared) seen.emplace_back(q.areas.water.size(), 0);
  }
  Verdict judge(const Seed& s) const {
    Verdict v;
    for (size_t k = 0; k < windows.size(); ++k) {
      const int area = seedArea(windows[k], prepared[k], s);
      if (area < 0) continue;
      if (prepared[k].areas.firmLand[u(area)] > 0 && v.floodWindows++ < 3)
        v.where += " " + windows[k].name + landAt(windows[k], prepared[k], area);
      if (!seen[k][u(area)]) v.adds = true;
    }
    return v;
  }
  void keep(const Seed& s) {
    for (size_t k = 0; k < windows.size(); ++k) {
      const int area = seedArea(windows[k], prepared[k], s);
      if (area >= 0) seen[k][u(area)] = 1;
    }
    kept.push_back(s);
  }
};

// The candidates inside each water area of a window that no kept seed fills, farthest
// from the window's lines first.
std::map<int, std::vector<size_t>> candidatesByArea(const Window& w, const Prepared& p,
                                                    const std::vector<char>& seen,
                                                    const std::vector<Seed>& cands) {
  std::map<int, std::vector<size_t>> out;
  const float west = std::min(w.view.west, w.view.east), east = std::max(w.view.west, w.view.east);
  const float south = std::min(w.view.north, w.view.south);
  const float north = std::max(w.view.north, w.view.south);
  for (size_t c = 0; c < cands.size(); ++c) {
    const float lon = vemo::fixedToSingle(cands[c].lon), lat = vemo::fixedToSingle(cands[c].lat);
    if (lon < west || lon > east || lat < south || lat > north) continue;
    const int a = seedArea(w, p, cands[c]);
    if (a >= 0 && !seen[u(a)] && isWaterArea(p.areas, a)) out[a].push_back(c);
  }
  if (out.empty()) return out;
  Raster lines = p.lines;
  const std::vector<double> dist = lineDistance(lines, true);
  const vemo::Viewport vp = vemo::viewportOf(w.view);
  auto distOf = [&](size_t c) {
    vemo::PixelPoint px = vemo::worldToPixel(vp, vemo::fixedToSingle(cands[c].lon),
                                             vemo::fixedToSingle(cands[c].lat));
    return dist[pixelIndex(px.x, px.y)];
  };
  for (auto& [a, list] : out)
    std::stable_sort(list.begin(), list.end(),
                     [&](size_t i, size_t j) { return distOf(i) > distOf(j); });
  return out;
}

// How many times finer a window's pixels are than the home window's.
double zoomFactor(const MapView& v) {
  const MapView home = homeView();
  return double(home.east - home.west) / double(std::abs(v.east - v.west));
}

// Candidates of a window's own: the water nodes of its mask (inside a water polygon of
// the same shoreline data) on every second pixel, at least kSeedPixels of this window's
// pixels from every line. Such a seed may lie nearer than that to a line in the home
// window and shallower zooms; the judge and the ladder check (seedcheck prune) refuse it
// wherever it floods land there.
std::vector<Seed> maskCandidates(const Window& w, const Prepared& p, const LineIndex& index) {
  std::vector<Seed> out;
  Raster lines = p.lines;
  const std::vector<double> dist = lineDistance(lines, false);
  const double z = zoomFactor(w.view);
  for (int y = kTop; y <= kBottom; y += 2)
    for (int x = kLeft; x <= kRight; x += 2) {
      const size_t i = pixelIndex(x, y);
      if (p.mask[i] || dist[i] < kSeedPixels * kSeedPixels) continue;
      const vemo::WorldPoint wp = vemo::screenToWorld(w.view, x, y);
      const double lon = std::round(double(wp.lon) * 1e4) / 1e4;
      const double lat = std::round(double(wp.lat) * 1e4) / 1e4;
      if (index.distance(lon, lat) * z < kSeedPixels) continue;
      out.push_back({std::llround(lon * 1e4), std::llround(lat * 1e4)});
    }
  return out;
}

int place(const std::string& linesPath, const std::string& windowsPath, const std::string& gridPath,
          const std::string& candidatesPath) {
  const std::vector<Row> lines = readTable(linesPath);
  const std::vector<Window> windows = readWindows(windowsPath);
  const LineIndex index(lines);
  int gridNear = 0, candNear = 0;
  const std::vector<Seed> grid = keepingTheRule(index, gridPath, gridNear);
  const std::vector<Seed> cands = keepingTheRule(index, candidatesPath, candNear);
  std::vector<Prepared> prepared = prepareAll(windows, lines);
  Judge judge(windows, prepared);

  int refused = 0;
  auto refuse = [&](const Seed& s, const Verdict& v, const char* origin) {
    ++refused;
    std::cerr << "refused " << origin << " seed " << double(s.lon) / 1e4 << " "
              << double(s.lat) / 1e4 << ": fills land in " << v.floodWindows
              << " windows:" << v.where << "\n";
  };
  for (const Seed& s : grid) {
    const Verdict v = judge.judge(s);
    if (v.floodWindows > 0)
      refuse(s, v, "grid");
    else
      judge.keep(s);
  }
  const size_t gridKept = judge.kept.size();

  // Home and place windows first, then the fill windows, the widest first.
  std::vector<size_t> order;
  for (size_t k = 0; k < windows.size(); ++k)
    if (windows[k].use == Use::Place) order.push_back(k);
  std::vector<size_t> fill;
  for (size_t k = 0; k < windows.size(); ++k)
    if (windows[k].use == Use::Fill) fill.push_back(k);
  std::stable_sort(fill.begin(), fill.end(), [&](size_t a, size_t b) {
    return windows[a].view.east - windows[a].view.west >
           windows[b].view.east - windows[b].view.west;
  });
  order.insert(order.end(), fill.begin(), fill.end());
  int areasLeft = 0;
  for (size_t k : order) {
    // The candidates keeping the home window's rule first; in a fill window, for the
    // areas these leave, the window's own.
    std::vector<Seed> own;
    if (windows[k].use == Use::Fill) own = maskCandidates(windows[k], prepared[k], index);
    for (const std::vector<Seed>* here : {&cands, static_cast<const std::vector<Seed>*>(&own)}) {
      const bool last = here == &own;
      for (auto& [a, list] : candidatesByArea(windows[k], prepared[k], judge.seen[k], *here)) {
        if (judge.seen[k][u(a)]) continue;
        bool placed = false;
        for (size_t n = 0; n < list.size() && n < 8 && !placed; ++n) {
          const Seed& c = (*here)[list[n]];
          const Verdict v = judge.judge(c);
          if (v.floodWindows > 0) {
            refuse(c, v, "area");
          } else if (v.adds) {
            judge.keep(c);
            placed = true;
          }
        }
        areasLeft += !placed && (last || own.empty());
      }
    }
  }
  for (const Seed& s : judge.kept)
    std::printf("2\t%.4f\t%.4f\n", double(s.lat) / 1e4, double(s.lon) / 1e4);
  std::cerr << "windows " << windows.size() << "; grid points " << grid.size() + size_t(gridNear)
            << " (" << gridNear << " nearer than " << kSeedPixels
            << " home pixels to a line), area candidates " << cands.size() + size_t(candNear)
            << " (" << candNear << " too near); seeds kept " << judge.kept.size() << " (grid "
            << gridKept << "), refused for filling land " << refused
            << ", areas with candidates but no seed " << areasLeft << "\n";
  return 0;
}

// A window shows water when this many of its pixels off the shore band are water.
constexpr long kShownWater = 20;

struct Figures {
  long windows = 0, flooded = 0, waterLeft = 0, water = 0, failed = 0;
  // Windows showing water; of those, with none of it filled, and with half or more left.
  long showing = 0, noneFilled = 0, halfLeft = 0;
  void add(const Figures& f) {
    windows += f.windows, flooded += f.flooded, waterLeft += f.waterLeft, water += f.water;
    failed += f.failed;
    showing += f.showing, noneFilled += f.noneFilled, halfLeft += f.halfLeft;
  }
};

int check(const std::string& tablePath, const std::string& windowsPath) {
  const std::vector<Row> rows = readTable(tablePath), lineRows = linesOf(rows);
  const std::vector<Window> windows = readWindows(windowsPath);
  std::vector<Figures> per(windows.size());
  std::mutex out;
  forEachParallel(windows.size(), [&](size_t k) {
    const Window& w = windows[k];
    const Prepared p = prepare(w, lineRows);
    const Raster r = drawTable(w.view, rows);
    Figures& f = per[k];
    f.windows = 1;
    for (size_t i = 0; i < r.px.size(); ++i) {
      if (!p.firm[i]) continue;
      if (p.mask[i]) {
        f.flooded += r.px[i] == kSea;
      } else {
        ++f.water;
        f.waterLeft += r.px[i] != kSea;
      }
    }
    f.failed = f.flooded > 0;
    f.showing = f.water >= kShownWater;
    f.noneFilled = f.showing && f.waterLeft == f.water;
    f.halfLeft = f.showing && 2 * f.waterLeft >= f.water;
    if (f.failed) {
      std::lock_guard<std::mutex> lock(out);
      std::printf("%s %.6f %.6f %.6f %.6f: %ld land pixels filled\n", w.name.c_str(), w.view.west,
                  w.view.north, w.view.east, w.view.south, f.flooded);
    }
  });
  // Figures per kind of window: the name up to its first digit or underscore.
  std::map<std::string, Figures> byKind;
  Figures all;
  for (size_t k = 0; k < windows.size(); ++k) {
    const std::string& n = windows[k].name;
    byKind[n.substr(0, n.find_first_of("0123456789_"))].add(per[k]);
    all.add(per[k]);
  }
  auto print = [](const std::string& kind, const Figures& f) {
    std::printf(
        "%-8s windows %5ld  land pixels flooded %ld  water pixels left unfilled %ld of %ld "
        "(%.2f %%)  showing water %ld: none of it filled %ld, half or more left %ld\n",
        kind.c_str(), f.windows, f.flooded, f.waterLeft, f.water,
        f.water ? 100.0 * double(f.waterLeft) / double(f.water) : 0.0, f.showing, f.noneFilled,
        f.halfLeft);
  };
  for (const auto& [kind, f] : byKind) print(kind, f);
  print("all", all);
  std::printf("windows filling land more than 2 pixels from a line: %ld of %zu\n", all.failed,
              windows.size());
  return all.failed == 0 ? 0 : 1;
}

// Every polyline closed or ending on the box edge at both ends.
int shores(const std::string& linesPath, double west, double east, double south, double north) {
  const std::vector<Row> rows = readTable(linesPath);
  const int64_t w = std::llround(west * 1e4), e = std::llround(east * 1e4),
                s = std::llround(south * 1e4), n = std::llround(north * 1e4);
  auto onEdge = [&](const Row& r) {
    return r.laenge == w || r.laenge == e || r.breite == s || r.breite == n;
  };
  int polylines = 0, open = 0;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i + 1;
    while (j < rows.size() && rows[j].typ != '1') ++j;
    const Row &first = rows[i], &last = rows[j - 1];
    ++polylines;
    const bool closed = first.laenge == last.laenge && first.breite == last.breite && j - i > 2;
    if (!closed && !(onEdge(first) && onEdge(last))) {
      ++open;
      std::printf("open shore polyline at row %zu: %.4f %.4f .. %.4f %.4f\n", i,
                  double(first.laenge) / 1e4, double(first.breite) / 1e4, double(last.laenge) / 1e4,
                  double(last.breite) / 1e4);
    }
    i = j;
  }
  std::printf("shore polylines %d: closed or ending on the box edge %d, open %d\n", polylines,
              polylines - open, open);
  return open == 0 ? 0 : 1;
}

// The window a selection of `width` pixels anchored at (x1, y1) of `from` makes, or
// false when the zoom refuses it.
bool zoomWindow(const MapView& from, int x1, int y1, int width, MapView& to) {
  vemo::ZoomSelection sel{x1, y1, x1, y1};
  vemo::deriveCorner(sel, x1 + width, from.viewBottom);
  if (sel.x2 - sel.x1 < vemo::kZoomMinimum || sel.y2 - sel.y1 < vemo::kZoomMinimum) return false;
  const vemo::WorldPoint nw = vemo::screenToWorld(from, sel.x1, sel.y1);
  const vemo::WorldPoint se = vemo::screenToWorld(from, sel.x2, sel.y2);
  to = viewOf(nw.lon, nw.lat, se.lon, se.lat);
  return true;
}

// Whether the selection's pixels in the mask hold both land and water.
bool mixed(const std::vector<uint8_t>& mask, const MapView& from, int x1, int y1, int width) {
  vemo::ZoomSelection sel{x1, y1, x1, y1};
  vemo::deriveCorner(sel, x1 + width, from.viewBottom);
  int land = 0, water = 0;
  for (int y = sel.y1; y <= sel.y2; ++y)
    for (int x = sel.x1; x <= sel.x2; ++x) (mask[pixelIndex(x, y)] ? land : water)++;
  return land > 0 && water > 0;
}

// The mouse stays left of column 358 while the zoom runs.
constexpr int kMouseRight = 357;

void printWindow(const std::string& name, const MapView& v) {
  std::printf("%s %.9g %.9g %.9g %.9g\n", name.c_str(), v.west, v.north, v.east, v.south);
}

int sweep(const std::string& homeMaskPath) {
  const std::vector<uint8_t> mask = readMask(homeMaskPath);
  const MapView home = homeView();
  int count = 0;
  for (int width : {15, 30, 60, 120, 240}) {
    const int step = width / 2;
    for (int y1 = kTop; y1 < kBottom; y1 += step)
      for (int x1 = kLeft; x1 + width <= kMouseRight; x1 += step) {
        MapView v;
        if (!zoomWindow(home, x1, y1, width, v)) continue;
        vemo::ZoomSelection sel{x1, y1, x1, y1};
        vemo::deriveCorner(sel, x1 + width, home.viewBottom);
        if (sel.x2 - sel.x1 != width || !mixed(mask, home, x1, y1, width)) continue;
        printWindow(
            "sweep" + std::to_string(width) + "_" + std::to_string(x1) + "_" + std::to_string(y1),
            v);
        ++count;
      }
  }
  // Selections named on their own: the zoom over the Wadden Sea and Schleswig-Holstein
  // that once flooded the mainland, and a few over the Baltic coast and the lakes.
  struct Named {
    int x1, y1, width;
  };
  for (Named n : {Named{60, 40, 100}, Named{150, 20, 80}, Named{250, 40, 60}, Named{130, 430, 40},
                  Named{60, 60, 200}}) {
    MapView v;
    if (zoomWindow(home, n.x1, n.y1, n.width, v))
      printWindow("zoom" + std::to_string(n.width) + "_" + std::to_string(n.x1) + "_" +
                      std::to_string(n.y1),
                  v);
  }
  std::cerr << "sweep windows: " << count << "\n";
  return 0;
}

int random(const std::string& parentsPath, int count, unsigned seed, const std::string& prefix) {
  const std::vector<Window> parents = readWindows(parentsPath);
  std::vector<std::vector<uint8_t>> masks;
  for (const Window& w : parents) masks.push_back(readMask(w.maskFile));
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int made = 0, coastal = 0;
  while (made < count) {
    const size_t k = size_t(uniform(0, int(parents.size()) - 1));
    const bool wantMixed = uniform(0, 4) != 0;
    const int width = uniform(15, 240);
    const int x1 = uniform(kLeft, kMouseRight - width), y1 = uniform(kTop, kBottom - 15);
    MapView v;
    if (!zoomWindow(parents[k].view, x1, y1, width, v)) continue;
    const bool isMixed = mixed(masks[k], parents[k].view, x1, y1, width);
    if (wantMixed && !isMixed) continue;
    coastal += isMixed;
    printWindow(prefix + std::to_string(made), v);
    ++made;
  }
  std::cerr << prefix << ": " << made << " windows, " << coastal
            << " of them over land and water\n";
  return 0;
}

// The zoom windows around points where a water body lies: selections 30, 60 and 120
// pixels wide centred on the point in the home window (one zoom deep), and 40 and 120
// pixels wide centred on it in the 60-pixel one (two zooms deep).
int around(const std::string& pointsPath) {
  std::ifstream in(pointsPath);
  if (!in) fail("cannot read " + pointsPath);
  std::string name;
  float lon, lat;
  int made = 0;
  auto centred = [](const MapView& from, float plon, float plat, int width, MapView& to) {
    const vemo::ScreenPoint c = vemo::worldToScreen(from, plon, plat);
    vemo::ZoomSelection probe{0, 0, 0, 0};
    vemo::deriveCorner(probe, width, 10000);
    const int height = probe.y2 - probe.y1;
    const int x1 = std::clamp(c.x - width / 2, kLeft, kMouseRight - width);
    const int y1 = std::clamp(c.y - height / 2, kTop, kBottom - height);
    return zoomWindow(from, x1, y1, width, to);
  };
  while (in >> name >> lon >> lat) {
    const MapView home = homeView();
    for (int width : {30, 60, 120}) {
      MapView one;
      if (!centred(home, lon, lat, width, one)) continue;
      printWindow(name + "_" + std::to_string(width), one), ++made;
      if (width != 60) continue;
      for (int width2 : {40, 120}) {
        MapView two;
        if (centred(one, lon, lat, width2, two))
          printWindow(name + "_60_" + std::to_string(width2), two), ++made;
      }
    }
  }
  std::cerr << "windows around water bodies: " << made << "\n";
  return 0;
}

// For each seed nearer than kSeedPixels home pixels to a line: windows centred near it
// at the zooms between the home window's and the one where it keeps that distance, in
// steps of kLadderStep, each shifted by a fraction of a pixel of its own, so that the
// check sees the seed at the scales where its pixel may fall beside the lines.
constexpr double kLadderStep = 1.35;

int ladder(const std::string& linesPath, const std::string& seedsPath) {
  const LineIndex index(linesLessSeeds(linesPath));
  const std::vector<Row> seeds = readTable(seedsPath);
  const MapView home = homeView();
  const double homeW = double(home.east - home.west), homeH = double(home.north - home.south);
  std::mt19937 rng(20261225);
  std::uniform_real_distribution<double> shift(-0.5, 0.5);
  int made = 0, near = 0;
  for (size_t n = 0; n < seeds.size(); ++n) {
    const double lat = double(seeds[n].laenge) / 1e4, lon = double(seeds[n].breite) / 1e4;
    const double d = index.distance(lon, lat);
    if (d >= kSeedPixels) continue;
    ++near;
    const double top = kSeedPixels / std::max(d, 1e-3);
    for (double z = kLadderStep; z < top * kLadderStep; z *= kLadderStep) {
      // A zoom window lies inside the home window: shifted back into it where needed.
      const double w = homeW / z, h = homeH / z;
      const double cx = std::clamp(lon + shift(rng) * w * 0.5, double(home.west) + w / 2,
                                   double(home.east) - w / 2);
      const double cy = std::clamp(lat + shift(rng) * h * 0.5, double(home.south) + h / 2,
                                   double(home.north) - h / 2);
      printWindow(
          "ladder" + std::to_string(n) + "_" + std::to_string(made),
          viewOf(float(cx - w / 2), float(cy + h / 2), float(cx + w / 2), float(cy - h / 2)));
      ++made;
    }
  }
  std::cerr << "ladder: " << near << " seeds nearer than " << kSeedPixels
            << " home pixels to a line, " << made << " windows\n";
  return 0;
}

// A land/water mask of the whole home window on a fine grid (`gmt grdlandmask -I` of
// kFineStep degrees, gridline registered, `gmt grd2xyz -ZTLu`), to give any window's
// pixels their mask without a run of gmt, as long as its pixels are not much finer
// than the grid.
constexpr double kFineStep = 0.002;

class FineMask {
 public:
  explicit FineMask(const std::string& path) {
    const MapView home = homeView();
    west_ = home.west, north_ = home.north;
    cols_ = size_t(std::llround((home.east - home.west) / kFineStep)) + 1;
    rows_ = size_t(std::llround((home.north - home.south) / kFineStep)) + 1;
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes_.size() != cols_ * rows_) fail("fine mask of wrong size: " + path);
  }
  // The viewport's pixels of a window, 1 on land.
  std::vector<uint8_t> of(const MapView& v) const {
    std::vector<uint8_t> mask(size_t(kW) * kH);
    for (int y = kTop; y <= kBottom; ++y)
      for (int x = kLeft; x <= kRight; ++x) {
        const vemo::WorldPoint p = vemo::screenToWorld(v, x, y);
        const double i = std::round((double(p.lon) - west_) / kFineStep);
        const double j = std::round((north_ - double(p.lat)) / kFineStep);
        const size_t ci = size_t(std::clamp(i, 0.0, double(cols_ - 1)));
        const size_t cj = size_t(std::clamp(j, 0.0, double(rows_ - 1)));
        mask[pixelIndex(x, y)] = bytes_[cj * cols_ + ci] != 0;
      }
    return mask;
  }

 private:
  double west_, north_;
  size_t cols_, rows_;
  std::vector<char> bytes_;
};

// The window of the home window's shape `z` times finer, its centre drawn at random
// within half a window of (lon, lat) and shifted into the home window.
MapView windowNear(double lon, double lat, double z, std::mt19937& rng) {
  const MapView home = homeView();
  const double w = double(home.east - home.west) / z, h = double(home.north - home.south) / z;
  std::uniform_real_distribution<double> shift(-0.5, 0.5);
  const double cx =
      std::clamp(lon + shift(rng) * w, double(home.west) + w / 2, double(home.east) - w / 2);
  const double cy =
      std::clamp(lat + shift(rng) * h, double(home.south) + h / 2, double(home.north) - h / 2);
  return viewOf(float(cx - w / 2), float(cy + h / 2), float(cx + w / 2), float(cy - h / 2));
}

// Zooms up to this factor are checked on the fine mask: its grid is then no coarser than
// a pixel.
constexpr double kFineTop = 10.0;
// Land pixels of an area the fine mask may show by its rounding along the viewport's
// edges; a flood is more.
constexpr int kFineSlack = 4;
constexpr double kFineLadderStep = 1.12;
constexpr int kFinePhases = 4;

// The seeds of a table less those that flood land, off the shore band, in a window near
// them at a zoom where they lie nearer than kSeedPixels to a line: zooms up to kFineTop
// by factors of kFineLadderStep, kFinePhases windows each, with masks from the fine
// mask. Output as seed rows; the dropped ones are named.
int fineLadder(const std::string& tablePath, const std::string& finePath) {
  const std::vector<Row> rows = readTable(tablePath), lineRows = linesOf(rows);
  const LineIndex index(lineRows);
  const FineMask fine(finePath);
  std::vector<Seed> seeds;
  for (const Row& r : rows)
    if (r.typ == '2') seeds.push_back({r.breite, r.laenge});
  std::vector<char> drop(seeds.size(), 0);
  std::atomic<long> windows{0};
  forEachParallel(seeds.size(), [&](size_t n) {
    const double lon = double(seeds[n].lon) / 1e4, lat = double(seeds[n].lat) / 1e4;
    const double d = index.distance(lon, lat);
    if (d >= kSeedPixels) return;
    const double top = std::min(kFineTop, kSeedPixels / std::max(d, 1e-3));
    std::mt19937 rng(unsigned(n) * 7919u + 1u);
    for (double z = 1.0; z < top * kFineLadderStep && !drop[n]; z *= kFineLadderStep)
      for (int k = 0; k < kFinePhases && !drop[n]; ++k) {
        Window w{"fine", windowNear(lon, lat, z, rng), Use::Check, ""};
        const Prepared p = prepareWith(fine.of(w.view), w.view, lineRows);
        ++windows;
        const int area = seedArea(w, p, seeds[n]);
        if (area >= 0 && p.areas.firmLand[u(area)] > kFineSlack) drop[n] = 1;
      }
  });
  int dropped = 0;
  for (size_t n = 0; n < seeds.size(); ++n) {
    if (drop[n]) {
      ++dropped;
      std::cerr << "dropped seed " << double(seeds[n].lon) / 1e4 << " "
                << double(seeds[n].lat) / 1e4 << ": fills land near it at a shallow zoom\n";
      continue;
    }
    std::printf("2\t%.4f\t%.4f\n", double(seeds[n].lat) / 1e4, double(seeds[n].lon) / 1e4);
  }
  std::cerr << "fine ladder: " << windows << " windows, " << dropped << " of " << seeds.size()
            << " seeds dropped\n";
  return 0;
}

// The seeds of a table less those that flood land, off the shore band, in any of COUNT
// random zoom windows one zoom deep (selections 15 to 240 pixels wide anywhere in the
// home window, std::mt19937 with SEED) no more than kFineTop times finer than the home
// window, with masks from the fine mask. Output as seed rows; the dropped ones are
// named.
int finePrune(const std::string& tablePath, const std::string& finePath, int count, unsigned seed) {
  const std::vector<Row> rows = readTable(tablePath), lineRows = linesOf(rows);
  const FineMask fine(finePath);
  std::vector<Seed> seeds;
  for (const Row& r : rows)
    if (r.typ == '2') seeds.push_back({r.breite, r.laenge});
  const MapView home = homeView();
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<MapView> views;
  while (int(views.size()) < count) {
    const int width = uniform(15, 240);
    const int x1 = uniform(kLeft, kMouseRight - width), y1 = uniform(kTop, kBottom - 15);
    MapView v;
    if (zoomWindow(home, x1, y1, width, v) && zoomFactor(v) <= kFineTop) views.push_back(v);
  }
  std::vector<std::atomic<int>> floods(seeds.size());
  std::mutex where;
  forEachParallel(views.size(), [&](size_t k) {
    const Window w{"fine", views[k], Use::Check, ""};
    const Prepared p = prepareWith(fine.of(w.view), w.view, lineRows);
    for (size_t n = 0; n < seeds.size(); ++n) {
      const int area = seedArea(w, p, seeds[n]);
      if (area >= 0 && p.areas.firmLand[u(area)] > kFineSlack && floods[n]++ == 0) {
        std::lock_guard<std::mutex> lock(where);
        std::fprintf(stderr, "window %.6f %.6f %.6f %.6f floods%s\n", w.view.west, w.view.north,
                     w.view.east, w.view.south, landAt(w, p, area).c_str());
      }
    }
  });
  int dropped = 0;
  for (size_t n = 0; n < seeds.size(); ++n) {
    if (floods[n] > 0) {
      ++dropped;
      std::cerr << "dropped seed " << double(seeds[n].lon) / 1e4 << " "
                << double(seeds[n].lat) / 1e4 << ": fills land in " << floods[n]
                << " random windows\n";
      continue;
    }
    std::printf("2\t%.4f\t%.4f\n", double(seeds[n].lat) / 1e4, double(seeds[n].lon) / 1e4);
  }
  std::cerr << "fine prune: " << views.size() << " windows, " << dropped << " of " << seeds.size()
            << " seeds dropped\n";
  return 0;
}

// The seeds of a table that fill land off the shore band in none of the windows, as
// seed rows; the others are named.
int prune(const std::string& tablePath, const std::string& windowsPath) {
  const std::vector<Row> rows = readTable(tablePath), lineRows = linesOf(rows);
  std::vector<Seed> seeds;
  for (const Row& r : rows)
    if (r.typ == '2') seeds.push_back({r.breite, r.laenge});
  const std::vector<Window> windows = readWindows(windowsPath);
  std::vector<std::atomic<int>> floods(seeds.size());
  forEachParallel(windows.size(), [&](size_t k) {
    const Prepared p = prepare(windows[k], lineRows);
    for (size_t n = 0; n < seeds.size(); ++n) {
      const int area = seedArea(windows[k], p, seeds[n]);
      if (area >= 0 && p.areas.firmLand[u(area)] > 0) ++floods[n];
    }
  });
  int dropped = 0;
  for (size_t n = 0; n < seeds.size(); ++n) {
    if (floods[n] > 0) {
      ++dropped;
      std::cerr << "dropped seed " << double(seeds[n].lon) / 1e4 << " "
                << double(seeds[n].lat) / 1e4 << ": fills land in " << floods[n] << " windows\n";
      continue;
    }
    std::printf("2\t%.4f\t%.4f\n", double(seeds[n].lat) / 1e4, double(seeds[n].lon) / 1e4);
  }
  std::cerr << "prune: " << windows.size() << " windows, " << dropped << " of " << seeds.size()
            << " seeds dropped\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 5 && a[0] == "place") return place(a[1], a[2], a[3], a[4]);
  if (a.size() == 3 && a[0] == "check") return check(a[1], a[2]);
  if (a.size() == 6 && a[0] == "shores")
    return shores(a[1], std::stod(a[2]), std::stod(a[3]), std::stod(a[4]), std::stod(a[5]));
  if (a.size() == 2 && a[0] == "sweep") return sweep(a[1]);
  if (a.size() == 2 && a[0] == "around") return around(a[1]);
  if (a.size() == 3 && a[0] == "ladder") return ladder(a[1], a[2]);
  if (a.size() == 3 && a[0] == "prune") return prune(a[1], a[2]);
  if (a.size() == 3 && a[0] == "fineladder") return fineLadder(a[1], a[2]);
  if (a.size() == 5 && a[0] == "fineprune")
    return finePrune(a[1], a[2], std::stoi(a[3]), unsigned(std::stoul(a[4])));
  if (a.size() == 5 && a[0] == "random")
    return random(a[1], std::stoi(a[2]), unsigned(std::stoul(a[3])), a[4]);
  std::cerr << "usage: seedcheck place LINES.tsv WINDOWS GRID CANDIDATES | check DLAND.tsv "
               "WINDOWS | shores LINES.tsv WEST EAST SOUTH NORTH | sweep HOMEMASK | random "
               "WINDOWS COUNT SEED PREFIX | around POINTS | ladder LINES.tsv SEEDS.tsv | "
               "fineladder DLAND.tsv FINEMASK | fineprune DLAND.tsv FINEMASK COUNT SEED | prune "
               "DLAND.tsv WINDOWS\n";
  return 2;
}
