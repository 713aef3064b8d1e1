// seedcheck: places and checks the sea seeds of the land layer.
//
// The land layer is drawn as the program draws it: the viewport (columns 2-358, rows
// 16-478) in the land colour, every line in the border colour through the single-
// precision world-to-screen mapping (halves rounded to even) with pixels outside the
// viewport skipped, then each seed fills its 4-connected area up to the border colour
// and the viewport edges. A land/water mask from `gmt grdlandmask` with one node per
// viewport pixel tells which pixels are land.
//
//   seedcheck place LINES.tsv WINDOWS GRID > SEEDS.tsv
//     Seeds for every water area of 3 pixels or more in each window, each at the pixel
//     farthest from any line, then the GRID points (LON LAT, over water) lying at least
//     3 km from any line; candidates whose fill reaches a land pixel in any window are
//     dropped. Output rows: "2<TAB>LAT<TAB>LON" (the seed rows' swapped columns).
//   seedcheck check DLAND.tsv WINDOWS
//     Draws the whole table in stored order in each window and reports the filled land
//     pixels and the water left unfilled; exits 1 when any land pixel was filled.
//
// WINDOWS: one line per window "NAME WEST NORTH EAST SOUTH MASKFILE [check]" ("check":
// the window only checks, its areas get no seeds of their own); the mask file holds
// 463 rows of 357 values 0 (water) or 1 (land), top row first. The first window is the
// home window. A land pixel counts as filled only when it is not next to a line pixel:
// a line pixel lies up to a pixel off the true shore, so the pixels along the shore
// belong to either side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLeft = 2, kTop = 16, kRight = 358, kBottom = 478;
constexpr int kW = kRight - kLeft + 1, kH = kBottom - kTop + 1;
constexpr uint8_t kLand = 0, kLine = 1, kSea = 2;

struct Row {
  char typ;
  int64_t laenge, breite;
};

// How lines leaving the viewport are cut: pixels outside skipped, or the segment cut at
// the viewport's edges before its end points are rounded. Every window is checked both
// ways, so the seeds do not depend on which of the two the drawing code uses.
enum class Clip { SkipPixels, CutSegment };

struct Window {
  std::string name;
  float west, north, east, south;
  bool placesSeeds = true;  // false: a window that only checks
  Clip clip = Clip::SkipPixels;
  std::vector<uint8_t> mask;  // kW * kH, 1 = land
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

std::vector<Window> readWindows(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<Window> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Window w;
    std::string maskFile;
    std::string use;
    if (!(ls >> w.name >> w.west >> w.north >> w.east >> w.south >> maskFile))
      fail("bad window: " + line);
    if (ls >> use) w.placesSeeds = use != "check";
    std::ifstream m(maskFile);
    int v;
    while (m >> v) w.mask.push_back(static_cast<uint8_t>(v != 0));
    if (w.mask.size() != size_t(kW) * kH) fail("mask of wrong size: " + maskFile);
    out.push_back(w);
    w.name += "/cut";
    w.clip = Clip::CutSegment;
    out.push_back(std::move(w));
  }
  if (out.empty()) fail("no windows");
  return out;
}

float toSingle(int64_t v) {
  return static_cast<float>(static_cast<double>(v) / 10000.0);
}

// The program's world-to-screen mapping, in singles, before and after the rounding.
void worldToScreenUnrounded(const Window& w, float lon, float lat, float& fx, float& fy) {
  fx = float(kLeft) + (lon - w.west) * float(kRight - kLeft) / (w.east - w.west);
  fy = float(kTop) + (w.north - lat) * float(kBottom - kTop) / (w.north - w.south);
}
void worldToScreen(const Window& w, float lon, float lat, int& x, int& y) {
  float fx, fy;
  worldToScreenUnrounded(w, lon, lat, fx, fy);
  x = static_cast<int>(std::nearbyint(fx));
  y = static_cast<int>(std::nearbyint(fy));
}

// Liang-Barsky: cuts the segment to the viewport; false when nothing of it is inside.
bool cutToViewport(float& x1, float& y1, float& x2, float& y2) {
  float t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {x1 - kLeft, kRight - x1, y1 - kTop, kBottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    float t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  float ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
  x1 = ax, y1 = ay, x2 = bx, y2 = by;
  return true;
}

struct Raster {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kW) * kH, kLand);
  uint8_t& at(int x, int y) { return px[size_t(y - kTop) * kW + (x - kLeft)]; }
  static bool inside(int x, int y) {
    return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
  }
};

// Bresenham from (x1, y1): the major axis is the longer one (x on ties), error term
// 2*minor - major; pixels outside the viewport are skipped.
void drawLine(Raster& r, int x1, int y1, int x2, int y2) {
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  bool xMajor = dx >= dy;
  int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int e = 2 * minor - major;
  int x = x1, y = y1;
  for (int i = 0; i <= major; ++i) {
    if (Raster::inside(x, y)) r.at(x, y) = kLine;
    if (e >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      e += 2 * minor - 2 * major;
    } else {
      e += 2 * minor;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
  }
}

void floodFill(Raster& r, int x, int y) {
  if (!Raster::inside(x, y) || r.at(x, y) != kLand) return;
  std::vector<std::pair<int, int>> stack{{x, y}};
  r.at(x, y) = kSea;
  while (!stack.empty()) {
    auto [cx, cy] = stack.back();
    stack.pop_back();
    const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
    for (int k = 0; k < 4; ++k) {
      if (Raster::inside(nx[k], ny[k]) && r.at(nx[k], ny[k]) == kLand) {
        r.at(nx[k], ny[k]) = kSea;
        stack.push_back({nx[k], ny[k]});
      }
    }
  }
}

// Draws the rows in stored order like the program: "1" moves the pen, "2" fills at the
// swapped columns, anything else draws to the vertex. The pen starts at 0/0.
Raster drawTable(const Window& w, const std::vector<Row>& rows) {
  Raster r;
  float penLon = 0, penLat = 0;
  for (const Row& row : rows) {
    float a = toSingle(row.laenge), b = toSingle(row.breite);
    if (row.typ == '1') {
      penLon = a, penLat = b;
    } else if (row.typ == '2') {
      int x, y;
      worldToScreen(w, b, a, x, y);
      floodFill(r, x, y);
    } else {
      float fx1, fy1, fx2, fy2;
      worldToScreenUnrounded(w, penLon, penLat, fx1, fy1);
      worldToScreenUnrounded(w, a, b, fx2, fy2);
      if (w.clip == Clip::SkipPixels || cutToViewport(fx1, fy1, fx2, fy2))
        drawLine(r, int(std::nearbyint(fx1)), int(std::nearbyint(fy1)), int(std::nearbyint(fx2)),
                 int(std::nearbyint(fy2)));
      penLon = a, penLat = b;
    }
  }
  return r;
}

// Land pixels that count when filled: land in the mask and not next to a line pixel.
std::vector<uint8_t> firmLand(const Window& w, Raster& lines) {
  std::vector<uint8_t> firm(size_t(kW) * kH, 0);
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) {
      size_t i = size_t(y - kTop) * kW + (x - kLeft);
      if (!w.mask[i] || lines.at(x, y) == kLine) continue;
      bool nearLine = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (Raster::inside(x + dx, y + dy) && lines.at(x + dx, y + dy) == kLine) nearLine = true;
      firm[i] = !nearLine;
    }
  return firm;
}

// Connected areas of the lines-only picture: area number per pixel (-1 on lines).
struct Areas {
  std::vector<int> id;
  std::vector<int> water, land, firmLand;
};

Areas findAreas(const Window& w, Raster& lines, const std::vector<uint8_t>& firm) {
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
        (w.mask[ci] ? a.land[n] : a.water[n])++;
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
  Raster lines;
  std::vector<uint8_t> firm;
  Areas areas;
};

Prepared prepare(const Window& w, const std::vector<Row>& lineRows) {
  Prepared p{drawTable(w, lineRows), {}, {}};
  p.firm = firmLand(w, p.lines);
  p.areas = findAreas(w, p.lines, p.firm);
  return p;
}

// The area a seed fills in a window, or -1 when it fills nothing.
int seedArea(const Window& w, Prepared& p, const Seed& s) {
  int x, y;
  worldToScreen(w, toSingle(s.lon), toSingle(s.lat), x, y);
  if (!Raster::inside(x, y) || p.lines.at(x, y) == kLine) return -1;
  return p.areas.id[size_t(y - kTop) * kW + (x - kLeft)];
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
      double x = double(i % kW), y = double(i / kW);
      double lon = w.west + x * (double(w.east) - w.west) / (kRight - kLeft);
      double lat = w.north - y * (double(w.north) - w.south) / (kBottom - kTop);
      Seed s{std::llround(lon * 10000.0), std::llround(lat * 10000.0)};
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
      double lon = w.west + double(i % kW) * (double(w.east) - w.west) / (kRight - kLeft);
      double lat = w.north - double(i / kW) * (double(w.north) - w.south) / (kBottom - kTop);
      char buf[64];
      std::snprintf(buf, sizeof buf, " (land at %.3f %.3f, %d pixels)", lon, lat,
                    p.areas.firmLand[area]);
      return buf;
    }
  return "";
}

int place(const std::string& linesPath, const std::string& windowsPath,
          const std::string& gridPath) {
  std::vector<Row> lines = readTable(linesPath);
  std::vector<Window> windows = readWindows(windowsPath);
  std::vector<Prepared> prep;
  for (const Window& w : windows) prep.push_back(prepare(w, lines));

  std::vector<std::pair<Seed, std::string>> candidates;
  for (size_t k = 0; k < windows.size(); ++k)
    if (windows[k].placesSeeds)
      for (const Seed& s : areaSeeds(windows[k], prep[k]))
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
  std::vector<std::vector<char>> seen(windows.size());
  for (size_t k = 0; k < windows.size(); ++k) seen[k].assign(prep[k].areas.water.size(), 0);
  int kept = 0, refused = 0, redundant = 0;
  std::map<std::string, int> keptFrom;
  for (auto& [s, origin] : candidates) {
    bool adds = false;
    std::string bad;
    std::vector<int> area(windows.size());
    for (size_t k = 0; k < windows.size(); ++k) {
      area[k] = seedArea(windows[k], prep[k], s);
      if (area[k] < 0) continue;
      if (prep[k].areas.firmLand[area[k]] > 0)
        bad += " " + windows[k].name + landAt(windows[k], prep[k], area[k]);
      if (!seen[k][area[k]]) adds = true;
    }
    if (!bad.empty()) {
      ++refused;
      std::cerr << "refused " << origin << " seed " << s.lon / 1e4 << " " << s.lat / 1e4
                << ": fills land in" << bad << "\n";
      continue;
    }
    // Grid seeds are kept even when redundant here: they fill seas in other windows.
    if (!adds && origin != "grid") {
      ++redundant;
      continue;
    }
    for (size_t k = 0; k < windows.size(); ++k)
      if (area[k] >= 0) seen[k][area[k]] = 1;
    ++kept;
    ++keptFrom[origin];
    std::printf("2\t%.4f\t%.4f\n", s.lat / 10000.0, s.lon / 10000.0);
  }
  std::cerr << "candidates " << candidates.size() << " (grid " << gridTotal << ", " << gridNear
            << " too near a line), kept " << kept << ", refused " << refused << ", redundant "
            << redundant << "\n";
  for (auto& [origin, n] : keptFrom) std::cerr << "  seeds of " << origin << ": " << n << "\n";
  return 0;
}

int check(const std::string& tablePath, const std::string& windowsPath) {
  std::vector<Row> rows = readTable(tablePath), lineRows;
  for (const Row& r : rows)
    if (r.typ != '2') lineRows.push_back(r);
  std::vector<Window> windows = readWindows(windowsPath);
  bool ok = true;
  for (const Window& w : windows) {
    Prepared p = prepare(w, lineRows);
    Raster r = drawTable(w, rows);
    long filled = 0, landFilled = 0, firmFilled = 0, waterLeft = 0, waterAreasLeft = 0;
    std::vector<char> areaLeft(p.areas.water.size(), 0);
    for (size_t i = 0; i < r.px.size(); ++i) {
      if (r.px[i] == kSea) {
        ++filled;
        landFilled += w.mask[i];
        firmFilled += p.firm[i];
      } else if (r.px[i] == kLand && !w.mask[i] && isWaterArea(p.areas, p.areas.id[i])) {
        ++waterLeft;
        areaLeft[p.areas.id[i]] = 1;
      }
    }
    for (char c : areaLeft) waterAreasLeft += c;
    std::printf(
        "%-10s filled %6ld  land filled %4ld (off the shore %ld)  water areas of 3+ "
        "pixels left unfilled %ld (%ld pixels)\n",
        w.name.c_str(), filled, landFilled, firmFilled, waterAreasLeft, waterLeft);
    if (firmFilled > 0) ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 4 && a[0] == "place") return place(a[1], a[2], a[3]);
  if (a.size() == 3 && a[0] == "check") return check(a[1], a[2]);
  std::cerr << "usage: seedcheck place LINES.tsv WINDOWS GRID | check DLAND.tsv WINDOWS\n";
  return 2;
}
