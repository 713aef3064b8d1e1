// Invariants of the built place table DORTE and motorway table DRoad in the run
// directory's C1.MDB, checked against their source assets/places.tsv.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "data/tablestore.h"

namespace {

const std::string kDatabase = VEMO_RUN_DIR "/C1.MDB";

// Germany's box in degrees x 10000.
bool insideGermany(int64_t lon, int64_t lat) {
  return lon >= 57000 && lon <= 155000 && lat >= 470000 && lat <= 553000;
}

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
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kDatabase)) << kDatabase << " not built";
  }
  void TearDown() override { vemo::closeAll(store); }
  vemo::TableStore store;
};

TEST_F(BuiltPlaces, EveryCodeOfTheSourceIsFoundByItsPlz) {
  auto codes = sourceCodes();
  ASSERT_GE(codes.size(), 8000u);
  vemo::open(store, kDatabase, "DORTE", vemo::Layout::Place, 1);
  vemo::setIndex(store, 1, "PLZ");
  for (const auto& code : codes) {
    vemo::seekEq(store, 1, code + " ");
    ASSERT_FALSE(vemo::eof(store, 1)) << code;
    vemo::PlaceRecord r;
    vemo::retrieve(store, 1, r);
    EXPECT_EQ(vemo::getText(r.F1), code + " ");
  }
}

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
    ASSERT_TRUE(code.size() == 6 && code[5] == ' ' && code.find_first_not_of("0123456789") == 5)
        << code;
    EXPECT_FALSE(name.empty()) << code;
    EXPECT_EQ(name.find('?'), std::string::npos) << code << " " << name;
    EXPECT_TRUE(r.F6 >= 1 && r.F6 <= 10) << code << " " << name;
    EXPECT_EQ(r.F5, 0);
    EXPECT_EQ(vemo::trimmedText(r.F7), "");
    if (r.F3 != 0) {
      EXPECT_TRUE(insideGermany(r.F3, r.F4)) << code << " " << name;
    }
    firstPositioned.try_emplace(code, r.F3 != 0);
  }
  ASSERT_GE(firstPositioned.size(), 8000u);
  EXPECT_GT(rows, 12000);
  int positioned = 0;
  for (const auto& [code, yes] : firstPositioned) {
    EXPECT_TRUE(yes) << code << ": main place without position";
    positioned += yes;
  }
  EXPECT_GE(positioned * 100, static_cast<int>(firstPositioned.size()) * 97);
}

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
    EXPECT_TRUE(p.TYP[0] == '0' || p.TYP[0] == '1');
    EXPECT_TRUE(insideGermany(p.LAENGE, p.BREITE)) << p.LAENGE << " " << p.BREITE;
  }
  EXPECT_GT(rows, 100);
  EXPECT_GE(lines, 40);
}

}  // namespace
