// Invariants of the built place table DORTE and motorway table DRoad in the run
// directory's C1.MDB, checked against their source assets/places.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "data/tablestore.h"

namespace {

// Reads the finished tables through the table store and holds their rows against fixed limits,
// boxes and known towns. The fixture gives each test a store of its own and closes it afterwards;
// both tables are opened under number 1, one per test. Tests that look for particular places go
// through readPlaces, which copies the table into plain rows in PLZ order, and then search these
// by code or by code and name. Positions are whole numbers of 1/10000 degree, and a longitude of 0
// stands for a place without position.
const std::string kDatabase = VEMO_RUN_DIR "/C1.MDB";

// Germany's box in degrees x 10000.
bool insideGermany(int64_t lon, int64_t lat) {
  // Both ends count as inside: longitude 5.7 to 15.5 and latitude 47.0 to 55.3 degrees.
  return lon >= 57000 && lon <= 155000 && lat >= 470000 && lat <= 553000;
}

// Takes the text before the first tab of each line that is neither empty nor a # line. The set
// folds repeated codes into one. A file that can't be opened gives an empty set, which the
// caller's minimum of 8000 codes turns into a failure.
std::set<std::string> sourceCodes() {
  std::ifstream in(VEMO_SOURCE_DIR "/assets/places.tsv");
  std::set<std::string> codes;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') codes.insert(line.substr(0, line.find('\t')));
  return codes;
}

class BuiltPlaces : public ::testing::Test {
 protected:
  // The fatal assertion keeps the test body from running without a database, so no test goes on to
  // open a missing one.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kDatabase)) << kDatabase << " not built";
  }
  // Runs after a fatal assertion in the test body too, so the tests and readPlaces can leave the
  // table open.
  void TearDown() override { vemo::closeAll(store); }
  vemo::TableStore store;
};

TEST_F(BuiltPlaces, EveryCodeOfTheSourceIsFoundByItsPlz) {
  auto codes = sourceCodes();
  ASSERT_GE(codes.size(), 8000u);
  vemo::open(store, kDatabase, "DORTE", vemo::Layout::Place, 1);
  vemo::setIndex(store, 1, "PLZ");
  for (const auto& code : codes) {
    // Codes are stored with six characters, five digits and a blank, so the key needs the blank as
    // well: "49074" is sought as "49074 ".
    vemo::seekEq(store, 1, code + " ");
    // End of table after the seek means that the code wasn't found; stopping here keeps retrieve
    // from running without a current row.
    ASSERT_FALSE(vemo::eof(store, 1)) << code;
    vemo::PlaceRecord r;
    vemo::retrieve(store, 1, r);
    EXPECT_EQ(vemo::getText(r.F1), code + " ");
  }
}

// Walks the table in PLZ order, so the rows of one code come together and the first of them counts
// as its main place. Later rows of a code may lack a position, the first may not.
TEST_F(BuiltPlaces, MainPlaceOfEachCodeIsPositionedInsideGermany) {
  vemo::open(store, kDatabase, "DORTE", vemo::Layout::Place, 1);
  vemo::setIndex(store, 1, "PLZ");
  std::map<std::string, bool> firstPositioned;  // per code: its first row has a position
  int rows = 0;
  for (vemo::moveFirst(store, 1); !vemo::eof(store, 1); vemo::moveNext(store, 1)) {
    vemo::PlaceRecord r;
    vemo::retrieve(store, 1, r);
    ++rows;
    std::string code = vemo::getText(r.F1);
    std::string name = vemo::trimmedText(r.F2);
    // Position 5 as the first character that is no digit means five digits come before it. The
    // size is tested first, so code[5] is read only when it exists.
    ASSERT_TRUE(code.size() == 6 && code[5] == ' ' && code.find_first_not_of("0123456789") == 5)
        << code;
    EXPECT_FALSE(name.empty()) << code;
    EXPECT_EQ(name.find('?'), std::string::npos) << code << " " << name;
    EXPECT_TRUE(r.F6 >= 1 && r.F6 <= 10) << code << " " << name;
    EXPECT_EQ(r.F5, 0);
    EXPECT_EQ(vemo::trimmedText(r.F7), "");
    // Rows without position would fail the box, so only the others are held against it.
    if (r.F3 != 0) {
      EXPECT_TRUE(insideGermany(r.F3, r.F4)) << code << " " << name;
    }
    // try_emplace leaves an existing entry alone, so later rows of the same code can't change what
    // its first row set.
    firstPositioned.try_emplace(code, r.F3 != 0);
  }
  ASSERT_GE(firstPositioned.size(), 8000u);
  EXPECT_GT(rows, 12000);
  int positioned = 0;
  for (const auto& [code, yes] : firstPositioned) {
    EXPECT_TRUE(yes) << code << ": main place without position";
    positioned += yes;
  }
  // Multiplying out keeps the 97 percent in whole numbers: of 8000 codes at least 7760 must have a
  // position.
  EXPECT_GE(positioned * 100, static_cast<int>(firstPositioned.size()) * 97);
}

// One place with its texts trimmed: the code has lost its trailing blank and compares equal to
// "27498", while the name keeps its code page 437 bytes.
struct BuiltRow {
  std::string code, name;
  int64_t lon, lat;  // degrees x 10000
  int sizeClass;
};

// Returns the rows without position too, so callers that measure distances must drop them or
// expect them to fail. As the order is by PLZ, a search by code alone finds the first row of that
// code.
std::vector<BuiltRow> readPlaces(vemo::TableStore& store) {
  vemo::open(store, kDatabase, "DORTE", vemo::Layout::Place, 1);
  vemo::setIndex(store, 1, "PLZ");
  std::vector<BuiltRow> rows;
  for (vemo::moveFirst(store, 1); !vemo::eof(store, 1); vemo::moveNext(store, 1)) {
    vemo::PlaceRecord r;
    vemo::retrieve(store, 1, r);
    rows.push_back({vemo::trimmedText(r.F1), vemo::trimmedText(r.F2), r.F3, r.F4, r.F6});
  }
  return rows;
}

// Treats the surface as flat between the two points and shortens the east-west part by the cosine
// of their mean latitude, which is close enough over the short distances tested. A difference of
// 10000 in latitude gives about 111 km; the same in longitude at 52 degrees north gives about 68
// km.
double km(int64_t lon1, int64_t lat1, int64_t lon2, int64_t lat2) {
  const double rad = std::numbers::pi / 180.0 / 10000.0;
  const double x = double(lon2 - lon1) * rad * std::cos(double(lat1 + lat2) / 2.0 * rad);
  const double y = double(lat2 - lat1) * rad;
  return 6371.0 * std::hypot(x, y);
}

// Takes a copy because it sorts. The list must not be empty, or v[m - 1] would reach before its
// start. An even count gives the whole-number mean of the middle two: 100 and 103 give 101.
int64_t median(std::vector<int64_t> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// A namesake elsewhere in Germany put a place far from the other places of its code
// (99439 Neumark in the Vogtland, 54578 Kerpen near Cologne).
TEST_F(BuiltPlaces, EveryPlaceLiesWithin25KmOfTheOtherPlacesOfItsCode) {
  std::map<std::string, std::vector<BuiltRow>> byCode;
  for (const BuiltRow& r : readPlaces(store))
    if (r.lon != 0) byCode[r.code].push_back(r);
  ASSERT_GE(byCode.size(), 8000u);
  int far = 0;
  for (const auto& [code, rows] : byCode) {
    // A code with a single positioned place has nothing to compare with and is passed over, which
    // also keeps the lists for median from being empty.
    for (size_t i = 0; i < rows.size() && rows.size() > 1; ++i) {
      std::vector<int64_t> lons, lats;
      // The place itself stays out, so it can't pull the reference point towards its own position.
      for (size_t j = 0; j < rows.size(); ++j)
        if (j != i) lons.push_back(rows[j].lon), lats.push_back(rows[j].lat);
      // The median keeps one misplaced neighbour among several from shifting the reference point.
      // With only two places each is measured against the other, so a pair 40 km apart counts
      // twice.
      const double d = km(rows[i].lon, rows[i].lat, median(lons), median(lats));
      // far counts each place over the limit, but only the first ten are reported by name; the
      // check after the loops gives the full number.
      if (d > 25.0 && far++ < 10)
        ADD_FAILURE() << code << " " << rows[i].name << ": " << d << " km";
    }
  }
  EXPECT_EQ(far, 0);
}

// Islands and specials keep positions of their own, and a place positioned from a
// neighbouring code keeps the marker class of its population.
TEST_F(BuiltPlaces, IslandsAndSpecialsLieWhereTheyAre) {
  struct Case {
    const char* code;
    const char* name;
    double west, east, south, north;  // degrees
  };
  const Case cases[] = {
      {"27498", "Helgoland", 7.8, 8.5, 54.0, 54.25},
      {"27499", "Hamburg", 8.45, 8.55, 53.89, 53.95},  // the island Neuwerk
      {"25980", "Sylt", 8.28, 8.34, 54.88, 54.93},     // Westerland, not List
      {"25859", "Hallig Hooge", 8.50, 8.60, 54.55, 54.59},
      {"18565", "Insel Hiddensee", 13.05, 13.14, 54.50, 54.61},
      {"84359", "Simbach", 12.95, 13.10, 48.22, 48.30},  // am Inn, not near Landau
  };
  const std::vector<BuiltRow> rows = readPlaces(store);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const BuiltRow& r) { return r.code == c.code && r.name == c.name; });
    ASSERT_NE(it, rows.end());
    // Rounding matters because a bound such as 8.28 has no exact binary form and its product could
    // fall just short of 82800. The bounds themselves are excluded, and a row without position
    // fails at the west side.
    EXPECT_GT(it->lon, std::llround(c.west * 1e4));
    EXPECT_LT(it->lon, std::llround(c.east * 1e4));
    EXPECT_GT(it->lat, std::llround(c.south * 1e4));
    EXPECT_LT(it->lat, std::llround(c.north * 1e4));
  }
  auto weinstadt =
      std::find_if(rows.begin(), rows.end(), [](const BuiltRow& r) { return r.code == "71384"; });
  ASSERT_NE(weinstadt, rows.end());
  EXPECT_GE(weinstadt->sizeClass, 5) << "26,000 people";
}

// Municipalities made of villages, which GeoNames lists by their villages only, lie at
// their own seat with the marker class of their population, not on a neighbouring code
// 17-22 km off as the smallest class.
TEST_F(BuiltPlaces, MunicipalitiesOfVillagesLieAtTheirOwnSeat) {
  const struct {
    const char* code;
    const char* name;
    double lon, lat;  // the seat
  } cases[] = {
      {"30900", "Wedemark", 9.73, 52.53},    {"30916", "Isernhagen", 9.85, 52.47},
      {"30938", "Burgwedel", 9.86, 52.49},   {"26802", "Moormerland", 7.43, 53.31},
      {"26817", "Rhauderfehn", 7.61, 53.13}, {"76327", "Pfinztal", 8.53, 48.99},
      {"76297", "Stutensee", 8.48, 49.09},
  };
  const std::vector<BuiltRow> rows = readPlaces(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const BuiltRow& r) { return r.code == c.code && r.name == c.name; });
    ASSERT_NE(it, rows.end());
    // The limit of 8 km leaves room for seats given to two decimals, yet lies well below the 17 km
    // at which the nearest wrong position would be.
    EXPECT_LE(km(it->lon, it->lat, std::llround(c.lon * 1e4), std::llround(c.lat * 1e4)), 8.0);
    EXPECT_GE(it->sizeClass, 4) << "18,000-29,000 people";
  }
}

// Municipalities the lists know only under another spelling, without their location,
// or by their seat, lie at their own seat and not on a neighbouring code's position
// (Kernen im Remstal once lay on Winnenden's, 12 km off).
TEST_F(BuiltPlaces, RenamedAndMergedMunicipalitiesLieAtTheirSeat) {
  const struct {
    const char* code;
    const char* name;
    double lon, lat;  // the seat
  } cases[] = {
      {"71394", "Kernen im Remstal", 9.33, 48.80},     // world cities' "Kernen"
      {"02748", "Bernstadt a.d.Eigen", 14.83, 51.05},  // "auf dem Eigen" dropped
      {"06246",
       "Bad Lauchst\x84"
       "dt",
       11.87, 51.39},                                     // the title "Goethestadt" dropped
      {"27607", "Geestland", 8.60, 53.61},                // its seat Langen
      {"27639", "Wurster Nordseek\x81ste", 8.57, 53.69},  // its seat Dorum
      {"24223", "Schwentinental", 10.25, 54.28},          // its seat Raisdorf
  };
  const std::vector<BuiltRow> rows = readPlaces(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const BuiltRow& r) { return r.code == c.code && r.name == c.name; });
    ASSERT_NE(it, rows.end());
    EXPECT_LE(km(it->lon, it->lat, std::llround(c.lon * 1e4), std::llround(c.lat * 1e4)), 3.0);
  }
}

// Names too long for their 20 characters take the official short forms of their
// location words instead of ending in a cut word.
TEST_F(BuiltPlaces, LongNamesTakeTheShortFormsOfTheirLocationWords) {
  const std::map<std::string, std::string> expected = {
      {"85276", "Pfaffenhofen a.d.Ilm"}, {"61348", "Bad Homburg v.d.Höhe"},
      {"55234", "Bermersheim v.d.Höhe"}, {"92358", "Seubersdorf i.d.OPf."},
      {"97618", "Wülfershausen a.d.S."}, {"97631", "Bad Königshofen i.G."},
      {"73087", "Zell u.Aichelberg"},    {"06246", "Bad Lauchstädt"},
      {"02748", "Bernstadt a.d.Eigen"},  {"73765", "Neuhausen a.d.F."},
  };
  std::set<std::pair<std::string, std::string>> found;
  for (const BuiltRow& r : readPlaces(store)) {
    // Names are stored in code page 437; the expectations are UTF-8.
    std::string utf8;
    for (char ch : r.name)
      utf8 += ch == '\x94' ? "ö" : ch == '\x81' ? "ü" : ch == '\x84' ? "ä" : std::string(1, ch);
    found.insert({r.code, utf8});
    EXPECT_EQ(utf8.find(".."), std::string::npos) << r.code << " " << utf8;
    for (const char* cut : {" der.", " dem.", " in.", " an.", " i.", " a.d."})
      EXPECT_FALSE(utf8.ends_with(cut)) << r.code << " " << utf8;
    // "auf dem", "auf den" and "auf der" are contracted like the other location words,
    // so a name keeping one whole was never cut.
    for (const char* whole : {" auf dem ", " auf den ", " auf der "}) {
      if (utf8.find(whole) != std::string::npos) {
        EXPECT_FALSE(utf8.ends_with(".")) << r.code << " " << utf8;
      }
    }
  }
  for (const auto& [code, name] : expected)
    EXPECT_TRUE(found.count({code, name})) << code << " " << name;
}

// Codes that letters to large recipients carry are found at the recipient's town.
TEST_F(BuiltPlaces, LargeRecipientCodesLieAtTheirRecipientsTown) {
  // The umlauts are written as code page 437 bytes, so the towns compare directly with the stored
  // names.
  const struct {
    const char* code;
    const char* town;
    double lon, lat;
  } cases[] = {
      {"01001", "Dresden", 13.74, 51.05},
      {"11011", "Berlin", 13.40, 52.52},
      {"80788", "M\x81nchen", 11.58, 48.14},
      {"90329", "N\x81rnberg", 11.08, 49.45},
  };
  const std::vector<BuiltRow> rows = readPlaces(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const BuiltRow& r) { return r.code == c.code; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->name, c.town);
    EXPECT_LE(km(it->lon, it->lat, std::llround(c.lon * 1e4), std::llround(c.lat * 1e4)), 5.0);
  }
}

// A row of type 1 starts a polyline and a row of type 0 continues it, so the number of 1 rows is
// the number of lines. The order of the rows therefore matters, and no index is chosen here.
TEST_F(BuiltPlaces, MotorwaysArePolylinesInsideGermany) {
  vemo::open(store, kDatabase, "DRoad", vemo::Layout::MapPoint, 1);
  int rows = 0, lines = 0;
  for (vemo::moveFirst(store, 1); !vemo::eof(store, 1); vemo::moveNext(store, 1)) {
    vemo::MapPoint p;
    vemo::retrieve(store, 1, p);
    if (rows++ == 0) {
      EXPECT_EQ(p.TYP[0], '1') << "the first row starts a polyline";
    }
    lines += p.TYP[0] == '1';
    // The fill seeds of type 2 found in the land layer, which hold longitude and latitude the
    // other way round, are not allowed here, so LAENGE can be taken as longitude in each row.
    EXPECT_TRUE(p.TYP[0] == '0' || p.TYP[0] == '1');
    EXPECT_TRUE(insideGermany(p.LAENGE, p.BREITE)) << p.LAENGE << " " << p.BREITE;
  }
  // An empty table skips the loop with its first-row check and fails here instead.
  EXPECT_GT(rows, 100);
  EXPECT_GE(lines, 40);
}

std::vector<std::vector<vemo::MapPoint>> readMotorways(vemo::TableStore& store) {
  vemo::open(store, kDatabase, "DRoad", vemo::Layout::MapPoint, 1);
  std::vector<std::vector<vemo::MapPoint>> lines;
  for (vemo::moveFirst(store, 1); !vemo::eof(store, 1); vemo::moveNext(store, 1)) {
    vemo::MapPoint p;
    vemo::retrieve(store, 1, p);
    if (p.TYP[0] == '1' || lines.empty()) lines.emplace_back();
    lines.back().push_back(p);
  }
  return lines;
}

// The A27 runs from Cuxhaven to Bremen: going along it from Bremen, each waypoint lies
// further from Bremen than the one before (Loxstedt once came before Bremerhaven, a
// detour of 16 km).
TEST_F(BuiltPlaces, TheA27sWaypointsFollowTheRoadFromBremen) {
  const int64_t cuxLon = 86990, cuxLat = 538683, bremenLon = 88072, bremenLat = 530758;
  const auto near = [](const vemo::MapPoint& p, int64_t lon, int64_t lat) {
    return km(p.LAENGE, p.BREITE, lon, lat) < 1.0;
  };
  for (const auto& line : readMotorways(store)) {
    if (!near(line.front(), cuxLon, cuxLat)) continue;
    auto bremen = std::find_if(line.begin(), line.end(), [&](const vemo::MapPoint& p) {
      return near(p, bremenLon, bremenLat);
    });
    ASSERT_NE(bremen, line.end()) << "the A27 does not reach Bremen";
    ASSERT_GE(bremen - line.begin(), 4) << "waypoints between Cuxhaven and Bremen";
    for (auto it = bremen; it != line.begin(); --it) {
      const double here = km(it->LAENGE, it->BREITE, bremenLon, bremenLat);
      const double next = km((it - 1)->LAENGE, (it - 1)->BREITE, bremenLon, bremenLat);
      EXPECT_LT(here, next) << "waypoint " << (it - 1 - line.begin()) << " of the A27";
    }
    return;
  }
  FAIL() << "no motorway starts at Cuxhaven";
}

// A waypoint out of its order along the road turns the line back on itself (the A20
// by Gützkow, Jarmen and Anklam, the A2 by Bad Eilsen before Bückeburg): no motorway
// turns by more than 120 degrees at a waypoint.
TEST_F(BuiltPlaces, MotorwaysTurnBackAtNoWaypoint) {
  const auto lines = readMotorways(store);
  ASSERT_GE(lines.size(), 40u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    for (size_t k = 1; k + 1 < line.size(); ++k) {
      const vemo::MapPoint &a = line[k - 1], &b = line[k], &c = line[k + 1];
      const double kx = std::cos(double(b.BREITE) / 1e4 * std::numbers::pi / 180.0);
      const double x1 = double(b.LAENGE - a.LAENGE) * kx, y1 = double(b.BREITE - a.BREITE);
      const double x2 = double(c.LAENGE - b.LAENGE) * kx, y2 = double(c.BREITE - b.BREITE);
      const double turn = std::abs(std::atan2(x1 * y2 - y1 * x2, x1 * x2 + y1 * y2));
      EXPECT_LE(turn * 180.0 / std::numbers::pi, 120.0)
          << "motorway " << i << ", waypoint " << k << " at " << b.LAENGE << " " << b.BREITE;
    }
  }
}

// Hamburg's motorways meet at their junctions, two at each, not all in the city centre.
TEST_F(BuiltPlaces, HamburgsMotorwaysMeetAtTheirJunctions) {
  std::map<std::pair<int64_t, int64_t>, std::set<size_t>> linesAt;
  const auto lines = readMotorways(store);
  for (size_t i = 0; i < lines.size(); ++i)
    for (const vemo::MapPoint& p : lines[i])
      if (p.LAENGE > 97000 && p.LAENGE < 103000 && p.BREITE > 534000 && p.BREITE < 537000)
        linesAt[{p.LAENGE, p.BREITE}].insert(i);
  EXPECT_GE(linesAt.size(), 8u) << "waypoints in Hamburg";
  for (const auto& [pos, at] : linesAt)
    EXPECT_LE(at.size(), 2u) << "motorways meeting at " << pos.first << " " << pos.second;
}

}  // namespace
