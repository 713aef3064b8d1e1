// seedcheck: places and checks the sea seeds of the land layer.
//
// The land layer is drawn with the map's own drawing code: the map view's viewport
// (columns 2-358, rows 16-478) cleared to the land colour, every line drawn with
// worldLine in the border colour, each seed poured in with worldPaint, which fills its
// 4-connected area up to the border colour and the viewport edges. A land/water mask
// from `gmt grdlandmask` with one node per viewport pixel tells which pixels are land.
//
//   seedcheck place LINES.tsv WINDOWS GRID > SEEDS.tsv
//     Seeds for every water area of 3 pixels or more in each "place" window, each at the
//     pixel farthest from any line, then the GRID points (LON LAT, over water) lying at
//     least 3 km from any line; candidates whose fill reaches a land pixel in any window
//     are dropped. Then, widest window first, every water area of 3 pixels or more in
//     each "fill" window that no seed kept so far fills gets the first of a few of its
//     positions (farthest from any line first) that floods land in no window. Output
//     rows: "2<TAB>LAT<TAB>LON" (the seed rows' swapped columns).
//   seedcheck check DLAND.tsv WINDOWS
//     Draws the whole table in stored order in each window and reports the filled land
//     pixels and the water left unfilled; exits 1 when any land pixel was filled.
//   seedcheck sweep HOMEMASK > SWEEP
//     The windows a user makes with "Karte zoomen" from the home window: selections of
//     15, 30, 60, 120 and 240 pixels' width on a grid of corners half a width apart,
//     the height following from the width as the zoom derives it, each window computed
//     with the map's own screen-to-world mapping; only those whose pixels in the home
//     window's mask hold both land and water. Output: "NAME WEST NORTH EAST SOUTH".
//
// WINDOWS: one line per window "NAME WEST NORTH EAST SOUTH MASKFILE [place|check|fill]"
// ("place", the default: its areas get seeds before the grid; "check": the window only
// checks, its areas get no seeds of their own; "fill": the areas the other seeds leave
// unfilled get seeds of their own); the mask file holds the
// bytes of `gmt grd2xyz -ZTLu` of a grid one node wider on each side than the viewport
// (465 rows of 359 nodes, top row first; 0 water, 1 land). The first window is the home
// window. A land pixel counts as filled only when it is not next to a line pixel: a line
// pixel lies up to a pixel off the true shore, so the pixels along the shore belong to
// either side.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/records.h"
#include "map/mapview.h"
#include "map/zoom.h"
#include "platform/viewport.h"

namespace {

using vemo::MapView;

constexpr int kLeft = 2, kTop = 16, kRight = 358, kBottom = 478;
constexpr int kW = kRight - kLeft + 1, kH = kBottom - kTop + 1;
constexpr uint8_t kLand = 0, kLine = 1, kSea = 2;
// Screen colours the layer is drawn in.
constexpr uint8_t kLandColour = 2, kBorderColour = 7, kSeaColour = 1;

struct Row {
  char typ;
  int64_t laenge, breite;
};

// What a window does for the seeds: its water areas get seeds before the open-sea grid
// ("place"), only check the seeds ("check"), or have the areas the seeds before leave
// unfilled get seeds of their own ("fill").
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

MapView viewOf(float west, float north, float east, float south) {
  MapView v;
  v.west = west, v.north = north, v.east = east, v.south = south;
  vemo::recentre(v);
  return v;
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

// The mask's nodes at the viewport's pixels, the ring of extra nodes cut off.
std::vector<uint8_t> readMask(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != size_t(kW + 2) * (kH + 2)) fail("mask of wrong size: " + path);
  std::vector<uint8_t> mask(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      mask[size_t(y) * kW + x] = bytes[size_t(y + 1) * (kW + 2) + x + 1] != 0;
  return mask;
}

// The viewport's pixels as land, line or sea.
struct Raster {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kW) * kH, kLand);
  uint8_t& at(int x, int y) { return px[size_t(y - kTop) * kW + (x - kLeft)]; }
  static bool inside(int x, int y) {
    return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
  }
};

Raster rasterOf(const vemo::Screen& s) {
  Raster r;
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) {
      uint8_t c = s.pixels[size_t(y) * vemo::kScreenWidth + x];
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

// Land pixels that count when filled: land in the mask and not next to a line pixel.
std::vector<uint8_t> firmLand(const std::vector<uint8_t>& mask, Raster& lines) {
  std::vector<uint8_t> firm(size_t(kW) * kH, 0);
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) {
      size_t i = size_t(y - kTop) * kW + (x - kLeft);
      if (!mask[i] || lines.at(x, y) == kLine) continue;
      bool nearLine = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (Raster::inside(x + dx, y + dy) && lines.at(x + dx, y + dy) == kLine) nearLine = true;
      firm[i] = !nearLine;
    }
  return firm;
}

// Connected areas of the lines-only picture, as a fill spreads: 4-connected, bounded by
// the line pixels and the viewport. Area number per pixel (-1 on lines).
struct Areas {
  std::vector<int> id;
  std::vector<int> water, land, firmLand;
};

Areas findAreas(const std::vector<uint8_t>& mask, Raster& lines, const std::vector<uint8_t>& firm) {
  Areas a;
  a.id.assign(size_t(kW) * kH, -1);
  for (int y0 = kTop; y0 <= kBottom; ++y0)
    for (int x0 = kLeft; x0 <= kRight; ++x0) {
      size_t i0 = size_t(y0 - kTop) * kW + (x0 - kLeft);
      if (lines.at(x0, y0) == kLine || a.id[i0] >= 0) continue;
      int n = int(a.water.size());
      a.water.push_back(0), a.land.push_back(0), a.firmLand.push_back(0);
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      a.id[i0] = n;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        size_t ci = size_t(cy - kTop) * kW + (cx - kLeft);
        (mask[ci] ? a.land[n] : a.water[n])++;
        a.firmLand[n] += firm[ci];
        const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int k = 0; k < 4; ++k) {
          if (!Raster::inside(nx[k], ny[k]) || lines.at(nx[k], ny[k]) == kLine) continue;
          size_t ni = size_t(ny[k] - kTop) * kW + (nx[k] - kLeft);
          if (a.id[ni] < 0) a.id[ni] = n, stack.push_back({nx[k], ny[k]});
        }
      }
    }
  return a;
}

// Squared Euclidean distance of every pixel to the nearest line pixel or to the
// outside of the viewport (Felzenszwalb's two-pass transform).
std::vector<double> lineDistance(Raster& lines) {
  const double inf = 1e18;
  auto edt1 = [&](std::vector<double>& f) {
    int n = int(f.size());
    std::vector<double> d(n), z(n + 1);
    std::vector<int> v(n);
    int k = 0;
    v[0] = 0, z[0] = -inf, z[1] = inf;
    for (int q = 1; q < n; ++q) {
      double s;
      while (true) {
        s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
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
    for (int q = 0; q < n; ++q) {
      while (z[k + 1] < q) ++k;
      d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
    }
    f = d;
  };
  // A ring of pixels around the viewport stands for its edges.
  int W = kW + 2, H = kH + 2;
  std::vector<double> g(size_t(W) * H, inf);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x == 0 || y == 0 || x == W - 1 || y == H - 1 ||
          lines.at(x - 1 + kLeft, y - 1 + kTop) == kLine)
        g[size_t(y) * W + x] = 0;
  std::vector<double> col(H), row(W);
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) col[y] = g[size_t(y) * W + x];
    edt1(col);
    for (int y = 0; y < H; ++y) g[size_t(y) * W + x] = col[y];
  }
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) row[x] = g[size_t(y) * W + x];
    edt1(row);
    for (int x = 0; x < W; ++x) g[size_t(y) * W + x] = row[x];
  }
  std::vector<double> out(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out[size_t(y) * kW + x] = g[size_t(y + 1) * W + x + 1];
  return out;
}

struct Seed {
  int64_t lon, lat;  // fixed point
};

struct Prepared {
  std::vector<uint8_t> mask;
  Raster lines;
  std::vector<uint8_t> firm;
  Areas areas;
};

Prepared prepare(const Window& w, const std::vector<Row>& lineRows) {
  Prepared p{readMask(w.maskFile), drawTable(w.view, lineRows), {}, {}};
  p.firm = firmLand(p.mask, p.lines);
  p.areas = findAreas(p.mask, p.lines, p.firm);
  return p;
}

// The area a seed fills in a window, or -1 when it fills nothing; the seed's pixel is
// found as worldPaint finds it.
int seedArea(const Window& w, Prepared& p, const Seed& s) {
  vemo::Viewport vp = vemo::viewportOf(w.view);
  vemo::PixelPoint px =
      vemo::worldToPixel(vp, vemo::fixedToSingle(s.lon), vemo::fixedToSingle(s.lat));
  if (!Raster::inside(px.x, px.y) || p.lines.at(px.x, px.y) == kLine) return -1;
  return p.areas.id[size_t(px.y - kTop) * kW + (px.x - kLeft)];
}

bool isWaterArea(const Areas& a, int n) {
  return a.water[n] >= 3 && a.water[n] > a.land[n];
}

// A seed for every water area of the window at its pixel farthest from any line whose
// stored (four-decimal) position maps back onto the same area.
std::vector<Seed> areaSeeds(const Window& w, Prepared& p) {
  std::vector<double> dist = lineDistance(p.lines);
  int n = int(p.areas.water.size());
  std::vector<std::vector<size_t>> pixels(n);
  for (size_t i = 0; i < p.areas.id.size(); ++i)
    if (p.areas.id[i] >= 0 && isWaterArea(p.areas, p.areas.id[i]))
      pixels[p.areas.id[i]].push_back(i);
  std::vector<Seed> out;
  for (int a = 0; a < n; ++a) {
    auto& px = pixels[a];
    if (px.empty()) continue;
    std::stable_sort(px.begin(), px.end(), [&](size_t i, size_t j) { return dist[i] > dist[j]; });
    for (size_t i : px) {
      vemo::WorldPoint wp = vemo::screenToWorld(w.view, int(i % kW) + kLeft, int(i / kW) + kTop);
      Seed s{std::llround(double(wp.lon) * 10000.0), std::llround(double(wp.lat) * 10000.0)};
      if (seedArea(w, p, s) == a) {
        out.push_back(s);
        break;
      }
    }
  }
  return out;
}

// Distance in km from a point to the nearest line segment (local flat projection).
double kmToLines(const std::vector<Row>& rows, double lon, double lat) {
  const double kyKm = 111.2, kxKm = 111.2 * std::cos(lat * M_PI / 180.0);
  double best = 1e18;
  double px = 0, py = 0;
  bool pen = false;
  for (const Row& r : rows) {
    double x = (r.laenge / 10000.0 - lon) * kxKm, y = (r.breite / 10000.0 - lat) * kyKm;
    if (r.typ != '1' && pen) {
      double dx = x - px, dy = y - py, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? std::clamp(-(px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      double cx = px + t * dx, cy = py + t * dy;
      best = std::min(best, cx * cx + cy * cy);
    }
    px = x, py = y, pen = true;
  }
  return std::sqrt(best);
}

// The position of one land pixel of an area, to tell where a seed would flood.
std::string landAt(const Window& w, const Prepared& p, int area) {
  for (size_t i = 0; i < p.firm.size(); ++i)
    if (p.firm[i] && p.areas.id[i] == area) {
      vemo::WorldPoint wp = vemo::screenToWorld(w.view, int(i % kW) + kLeft, int(i / kW) + kTop);
      char buf[64];
      std::snprintf(buf, sizeof buf, " (land at %.3f %.3f, %d pixels)", wp.lon, wp.lat,
                    p.areas.firmLand[area]);
      return buf;
    }
  return "";
}

// Every window prepared once, several at a time: the candidates are judged against all
// of them.
std::vector<Prepared> prepareAll(const std::vector<Window>& windows,
                                 const std::vector<Row>& lines) {
  std::vector<Prepared> out(windows.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < windows.size();) out[k] = prepare(windows[k], lines);
  };
  std::vector<std::thread> pool;
  const unsigned n = std::max(1u, std::min(12u, std::thread::hardware_concurrency()));
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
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

  Judge(const std::vector<Window>& w, std::vector<Prepared>& p) : windows(w), prepared(p) {
    for (const Prepared& q : prepared) seen.emplace_back(q.areas.water.size(), 0);
  }
  Verdict judge(const Seed& s) {
    Verdict v;
    for (size_t k = 0; k < windows.size(); ++k) {
      const int area = seedArea(windows[k], prepared[k], s);
      if (area < 0) continue;
      if (prepared[k].areas.firmLand[area] > 0 && v.floodWindows++ < 3)
        v.where += " " + windows[k].name + landAt(windows[k], prepared[k], area);
      if (!seen[k][area]) v.adds = true;
    }
    return v;
  }
  void keep(const Seed& s) {
    for (size_t k = 0; k < windows.size(); ++k) {
      const int area = seedArea(windows[k], prepared[k], s);
      if (area >= 0) seen[k][area] = 1;
    }
    std::printf("2\t%.4f\t%.4f\n", s.lat / 10000.0, s.lon / 10000.0);
  }
};

// Positions to try for one area of a window, best first: its water pixels farthest from
// any line whose stored position maps back onto the area, each at least two pixels from
// the ones before, so that a refused position is followed by one elsewhere in the area.
std::vector<Seed> areaChoices(const Window& w, Prepared& p, const std::vector<double>& dist,
                              std::vector<size_t>& px, int area, size_t most) {
  std::stable_sort(px.begin(), px.end(), [&](size_t i, size_t j) { return dist[i] > dist[j]; });
  std::vector<Seed> out;
  std::vector<std::pair<int, int>> tried;
  for (size_t i : px) {
    if (out.size() >= most) break;
    const int x = int(i % kW) + kLeft, y = int(i / kW) + kTop;
    bool near = false;
    for (auto [tx, ty] : tried) near = near || (std::abs(tx - x) <= 2 && std::abs(ty - y) <= 2);
    if (near) continue;
    vemo::WorldPoint wp = vemo::screenToWorld(w.view, x, y);
    Seed s{std::llround(double(wp.lon) * 10000.0), std::llround(double(wp.lat) * 10000.0)};
    if (seedArea(w, p, s) != area) continue;
    tried.push_back({x, y});
    out.push_back(s);
  }
  return out;
}

int place(const std::string& linesPath, const std::string& windowsPath,
          const std::string& gridPath) {
  std::vector<Row> lines = readTable(linesPath);
  std::vector<Window> windows = readWindows(windowsPath);
  std::vector<Prepared> prepared = prepareAll(windows, lines);
  Judge judge(windows, prepared);

  // The place windows give their own seeds first.
  std::vector<std::pair<Seed, std::string>> candidates;
  for (size_t k = 0; k < windows.size(); ++k)
    if (windows[k].use == Use::Place)
      for (const Seed& s : areaSeeds(windows[k], prepared[k]))
        candidates.push_back({s, windows[k].name});
  std::ifstream grid(gridPath);
  double lon, lat;
  int gridTotal = 0, gridNear = 0;
  while (grid >> lon >> lat) {
    ++gridTotal;
    if (kmToLines(lines, lon, lat) < 3.0) {
      ++gridNear;
      continue;
    }
    candidates.push_back({{std::llround(lon * 10000.0), std::llround(lat * 10000.0)}, "grid"});
  }

  // Keep a candidate only when it fills no land in any window, and only the first of
  // several that fill the same areas everywhere.
  int kept = 0, refused = 0, redundant = 0;
  std::map<std::string, int> keptFrom, refusedFrom;
  for (const auto& [s, origin] : candidates) {
    const Verdict v = judge.judge(s);
    if (v.floodWindows > 0) {
      ++refused;
      ++refusedFrom[origin];
      std::cerr << "refused " << origin << " seed " << s.lon / 1e4 << " " << s.lat / 1e4
                << ": fills land in " << v.floodWindows << " windows:" << v.where << "\n";
      continue;
    }
    // Grid seeds are kept even when redundant here: they fill seas in other windows.
    if (!v.adds && origin != "grid") {
      ++redundant;
      continue;
    }
    judge.keep(s);
    ++kept;
    ++keptFrom[origin];
  }
  std::cerr << "windows " << windows.size() << ", candidates " << candidates.size() << " (grid "
            << gridTotal << ", " << gridNear << " too near a line), kept " << kept << ", refused "
            << refused << ", redundant " << redundant << "\n";
  for (auto& [origin, n] : keptFrom) std::cerr << "  seeds of " << origin << ": " << n << "\n";
  for (auto& [origin, n] : refusedFrom) std::cerr << "  refused of " << origin << ": " << n << "\n";

  // Then the fill windows, the widest first: every water area still without a seed gets
  // the first of its positions that floods no land anywhere.
  std::vector<size_t> fill;
  for (size_t k = 0; k < windows.size(); ++k)
    if (windows[k].use == Use::Fill) fill.push_back(k);
  std::stable_sort(fill.begin(), fill.end(), [&](size_t a, size_t b) {
    return windows[a].view.east - windows[a].view.west >
           windows[b].view.east - windows[b].view.west;
  });
  int fillKept = 0, fillLeft = 0;
  for (size_t k : fill) {
    Prepared& p = prepared[k];
    std::vector<std::vector<size_t>> pixels(p.areas.water.size());
    bool any = false;
    for (size_t i = 0; i < p.areas.id.size(); ++i) {
      const int a = p.areas.id[i];
      if (a >= 0 && !p.mask[i] && !judge.seen[k][a] && isWaterArea(p.areas, a))
        pixels[a].push_back(i), any = true;
    }
    if (!any) continue;
    const std::vector<double> dist = lineDistance(p.lines);
    for (int a = 0; a < int(pixels.size()); ++a) {
      if (pixels[a].empty() || judge.seen[k][a]) continue;
      bool placed = false;
      for (const Seed& s : areaChoices(windows[k], p, dist, pixels[a], a, 8)) {
        const Verdict v = judge.judge(s);
        if (v.floodWindows > 0 || !v.adds) continue;
        judge.keep(s);
        placed = true;
        break;
      }
      (placed ? fillKept : fillLeft)++;
    }
  }
  std::cerr << "fill windows " << fill.size() << ": seeds kept " << fillKept
            << ", areas left without a seed " << fillLeft << "\n";
  return 0;
}

int check(const std::string& tablePath, const std::string& windowsPath) {
  std::vector<Row> rows = readTable(tablePath), lineRows;
  for (const Row& r : rows)
    if (r.typ != '2') lineRows.push_back(r);
  std::vector<Window> windows = readWindows(windowsPath);
  int failed = 0;
  long sweepWaterLeft = 0, sweepAreasLeft = 0, sweepFilled = 0;
  int sweepWindows = 0;
  for (const Window& w : windows) {
    Prepared p = prepare(w, lineRows);
    Raster r = drawTable(w.view, rows);
    long filled = 0, landFilled = 0, firmFilled = 0, waterLeft = 0, waterAreasLeft = 0;
    std::vector<char> areaLeft(p.areas.water.size(), 0);
    for (size_t i = 0; i < r.px.size(); ++i) {
      if (r.px[i] == kSea) {
        ++filled;
        landFilled += p.mask[i];
        firmFilled += p.firm[i];
      } else if (r.px[i] == kLand && !p.mask[i] && p.areas.id[i] >= 0 &&
                 isWaterArea(p.areas, p.areas.id[i])) {
        ++waterLeft;
        areaLeft[p.areas.id[i]] = 1;
      }
    }
    for (char c : areaLeft) waterAreasLeft += c;
    const bool sweep = w.name.rfind("sweep", 0) == 0;
    if (sweep) {
      ++sweepWindows;
      sweepFilled += filled, sweepWaterLeft += waterLeft, sweepAreasLeft += waterAreasLeft;
    }
    if (!sweep || firmFilled > 0)
      std::printf(
          "%-22s filled %6ld  land filled %4ld (off the shore %ld)  water areas of 3+ "
          "pixels left unfilled %ld (%ld pixels)\n",
          w.name.c_str(), filled, landFilled, firmFilled, waterAreasLeft, waterLeft);
    if (firmFilled > 0) ++failed;
  }
  std::printf(
      "sweep: %d windows, filled %ld pixels, water areas of 3+ pixels left unfilled %ld (%ld "
      "pixels)\n",
      sweepWindows, sweepFilled, sweepAreasLeft, sweepWaterLeft);
  std::printf("windows filling land off the shore: %d of %zu\n", failed, windows.size());
  return failed == 0 ? 0 : 1;
}

// The zoom windows of selections from the home window whose home pixels hold both land
// and water.
int sweep(const std::string& homeMaskPath) {
  const std::vector<uint8_t> mask = readMask(homeMaskPath);
  const MapView home = viewOf(vemo::homeWindow.west, vemo::homeWindow.north, vemo::homeWindow.east,
                              vemo::homeWindow.south);
  // The mouse stays left of column 358 while the zoom runs.
  constexpr int kMouseRight = 357;
  int count = 0;
  for (int width : {15, 30, 60, 120, 240}) {
    const int step = width / 2;
    for (int y1 = kTop; y1 < kBottom; y1 += step)
      for (int x1 = kLeft; x1 + width <= kMouseRight; x1 += step) {
        vemo::ZoomSelection sel{x1, y1, x1, y1};
        vemo::deriveCorner(sel, x1 + width, home.viewBottom);
        if (sel.x2 - sel.x1 != width) continue;  // would not fit above the bottom
        int land = 0, water = 0;
        for (int y = sel.y1; y <= sel.y2; ++y)
          for (int x = sel.x1; x <= sel.x2; ++x)
            (mask[size_t(y - kTop) * kW + (x - kLeft)] ? land : water)++;
        if (land == 0 || water == 0) continue;
        const vemo::WorldPoint nw = vemo::screenToWorld(home, sel.x1, sel.y1);
        const vemo::WorldPoint se = vemo::screenToWorld(home, sel.x2, sel.y2);
        std::printf("sweep%d_%d_%d %.9g %.9g %.9g %.9g\n", width, x1, y1, nw.lon, nw.lat, se.lon,
                    se.lat);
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
    vemo::ZoomSelection sel{n.x1, n.y1, n.x1, n.y1};
    vemo::deriveCorner(sel, n.x1 + n.width, home.viewBottom);
    const vemo::WorldPoint nw = vemo::screenToWorld(home, sel.x1, sel.y1);
    const vemo::WorldPoint se = vemo::screenToWorld(home, sel.x2, sel.y2);
    std::printf("zoom%d_%d_%d %.9g %.9g %.9g %.9g\n", n.width, n.x1, n.y1, nw.lon, nw.lat, se.lon,
                se.lat);
  }
  std::cerr << "sweep windows: " << count << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 4 && a[0] == "place") return place(a[1], a[2], a[3]);
  if (a.size() == 3 && a[0] == "check") return check(a[1], a[2]);
  if (a.size() == 2 && a[0] == "sweep") return sweep(a[1]);
  std::cerr << "usage: seedcheck place LINES.tsv WINDOWS GRID | check DLAND.tsv WINDOWS | "
               "sweep HOMEMASK\n";
  return 2;
}
