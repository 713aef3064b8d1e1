// Map files: the record and picture a save writes, loading them back, the reserved word
// carried from a loaded file into the next save, the standard map setting, failed saves
// that keep the old pair, and the refused ".KTE" files and pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/mapfilerecord.h"
#include "map_rig.h"
#include "mapfiles/mapload.h"
#include "mapfiles/mapsave.h"
#include "mapfiles/picturecheck.h"
#include "mapmodel/raster.h"
#include "platform/draw.h"
#include "platform/temporaries.h"

namespace vemo {
namespace {

using testing::MapRig;
namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void writeAll(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

float singleAt(const std::string& b, size_t at) {
  uint32_t bits;
  std::memcpy(&bits, b.data() + at, 4);
  return std::bit_cast<float>(bits);
}

std::string recordBytes(float west, float north, float east, float south, uint8_t r0 = 0,
                        uint8_t r1 = 0) {
  MapFileRecord r{west, north, east, south, {r0, r1}};
  const MapFileBytes b = encodeMapFile(r);
  return std::string(b.begin(), b.end());
}

// A screen of stripes and noise in all colours.
void paintBusyScreen(Screen& s) {
  uint32_t v = 7;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      v = v * 1664525u + 1013904223u;
      s.pixels[static_cast<size_t>(y * kScreenWidth + x)] =
          (x / 29 + y / 13) % 3 ? static_cast<uint8_t>((x / 40 + y) & 15)
                                : static_cast<uint8_t>((v >> 24) & 15);
    }
}

bool sameWindow(const MapView& a, const MapView& b) {
  return a.west == b.west && a.north == b.north && a.east == b.east && a.south == b.south &&
         a.centreLon == b.centreLon && a.centreLat == b.centreLat;
}

TEST(SaveMap, BayernWritesThePictureAndTheRecord) {
  MapRig rig;
  MapView& v = rig.st->view;
  v.west = 8.9f;
  v.north = 50.6f;
  v.east = 13.9f;
  v.south = 47.2f;
  recentre(v);
  paintBusyScreen(rig.platform.screen);
  printText(rig.st->kit, kNearbyWindow, 1, 1, 0, "Ansbach");
  setText(rig.st->settings.lastMapFile, "ALT.KTE");

  ASSERT_TRUE(saveMapFiles(*rig.st, "BAYERN.KTE", false));
  EXPECT_EQ(trimmedText(rig.st->settings.lastMapFile), "ALT.KTE");
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_TRUE(e.path().filename() == "BAYERN.KTE" || e.path().filename() == "BAYERN.PCX")
        << e.path();

  const std::string kte = readAll("BAYERN.KTE");
  ASSERT_EQ(kte.size(), 128u);
  EXPECT_EQ(singleAt(kte, 0), 8.9f);
  EXPECT_EQ(singleAt(kte, 4), 50.6f);
  EXPECT_EQ(singleAt(kte, 8), 13.9f);
  EXPECT_EQ(singleAt(kte, 12), 47.2f);
  EXPECT_EQ(kte.substr(16), std::string(112, '\0'));

  // The place panels were cleared first, so the picture shows them empty.
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 1, 1, 7), "       ");
  Screen back;
  PcxState pcx;
  std::string header(kPcxHeaderBufferSize, ' ');
  ASSERT_EQ(openPcx(pcx, "BAYERN.PCX", header), kPcxReady);
  decodePcxToScreen(pcx, back, 0);
  EXPECT_EQ(back.pixels, rig.platform.screen.pixels);

  // Other programs read the picture as the screen showed it.
  ASSERT_EQ(std::system("command -v pcxtoppm >/dev/null 2>&1"), 0) << "no pcxtoppm (netpbm)";
  ASSERT_EQ(std::system("pcxtoppm BAYERN.PCX > bayern.ppm 2>/dev/null"), 0);
  const std::string ppm = readAll("bayern.ppm");
  const std::string head = "P6\n640 480\n255\n";
  ASSERT_EQ(ppm.substr(0, head.size()), head);
  ASSERT_EQ(ppm.size(), head.size() + 640 * 480 * 3);
  for (size_t i = 0; i < rig.platform.screen.pixels.size(); ++i) {
    const Rgb c = kPalette[rig.platform.screen.pixels[i]];
    const auto* px = reinterpret_cast<const uint8_t*>(ppm.data() + head.size() + 3 * i);
    ASSERT_TRUE(px[0] == c.r && px[1] == c.g && px[2] == c.b) << i;
  }
}

TEST(SaveMap, StandardTickedNamesTheMap) {
  MapRig rig;
  ASSERT_TRUE(saveMapFiles(*rig.st, "BAYERN.KTE", true));
  EXPECT_EQ(getText(rig.st->settings.lastMapFile), "BAYERN.KTE" + std::string(20, ' '));
  // Both files take the name up to its first ".": BAY.ERN.KTE saves BAY.PCX and BAY.KTE.
  ASSERT_TRUE(saveMapFiles(*rig.st, "BAY.ERN.KTE", true));
  EXPECT_TRUE(fs::exists("BAY.PCX"));
  EXPECT_EQ(fs::file_size("BAY.KTE"), 128u);
  EXPECT_EQ(trimmedText(rig.st->settings.lastMapFile), "BAY.KTE");
}

TEST(LoadMap, TheStartUpWindowComesBackWithItsPicture) {
  MapRig rig;
  paintBusyScreen(rig.platform.screen);
  ASSERT_TRUE(saveMapFiles(*rig.st, "HEIM.KTE", false));
  const std::vector<uint8_t> saved = rig.platform.screen.pixels;
  MapView& v = rig.st->view;
  v = MapView{1, 2, 4, 3, 0, 0};
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);

  ASSERT_TRUE(loadMapFile(*rig.st, "HEIM.KTE"));
  EXPECT_EQ(v.west, 5.7f);
  EXPECT_EQ(v.north, 55.3f);
  EXPECT_EQ(v.east, 15.5f);
  EXPECT_EQ(v.south, 47.0f);
  EXPECT_FLOAT_EQ(v.centreLon, 10.6f);
  EXPECT_FLOAT_EQ(v.centreLat, 51.15f);
  EXPECT_EQ(rig.platform.screen.pixels, saved);
  EXPECT_EQ(rig.platform.screen.view.west, 5.7f);  // the world window for later drawing
}

// A kill between the save's two renames leaves the new picture beside the old record
// and the record's temporary: the next load finishes the save. Temporaries of a save
// that renamed nothing go, and the old pair stays. (A token of this process stands for
// a killed run: a run keeps no temporary open between two commands.)
TEST(LoadMap, AnInterruptedSaveIsFinishedOrForgotten) {
  MapRig rig;
  writeAll("NEU.KTE", recordBytes(5.7f, 55.3f, 15.5f, 47.0f, 0, 0));  // the old record
  ASSERT_TRUE(saveMapFiles(*rig.st, "TMP.KTE", false));               // a whole screen picture
  fs::rename("TMP.PCX", "NEU.PCX");                                   // the new picture, renamed
  const std::string killed = newTemporaryToken();
  writeAll(temporaryPath("NEU.KTE", killed), recordBytes(8.0f, 53.0f, 9.0f, 52.0f, 0, 0));
  ASSERT_TRUE(loadMapFile(*rig.st, "NEU.KTE"));
  EXPECT_EQ(rig.st->view.west, 8.0f);  // the new record
  EXPECT_FALSE(fs::exists(temporaryPath("NEU.KTE", killed)));

  const std::string early = newTemporaryToken();
  writeAll(temporaryPath("NEU.PCX", early), "part of a picture");
  writeAll(temporaryPath("NEU.KTE", early), recordBytes(1.0f, 2.0f, 3.0f, 1.0f, 0, 0));
  ASSERT_TRUE(loadMapFile(*rig.st, "NEU.KTE"));
  EXPECT_EQ(rig.st->view.west, 8.0f);  // still the pair saved last
  EXPECT_FALSE(fs::exists(temporaryPath("NEU.KTE", early)));
  EXPECT_FALSE(fs::exists(temporaryPath("NEU.PCX", early)));
}

// A save goes on under names nobody planted anything at: links at the names of earlier
// versions' temporaries, and at a temporary of a running program, stay as they were,
// and so do their targets.
TEST(SaveMap, PlantedLinksAndOthersTemporariesAreLeftAlone) {
  MapRig rig;
  writeAll("own.txt", "mine");
  fs::create_symlink("own.txt", "NEU.PCX~vemo");
  fs::create_symlink("own.txt", "NEU.KTE~vemo");
  const std::string running = "1.abcdefghijkl";  // process 1 runs as long as the system
  writeAll(temporaryPath("NEU.KTE", running), "another program's save");
  ASSERT_TRUE(saveMapFiles(*rig.st, "NEU.KTE", false));
  EXPECT_EQ(readAll("own.txt"), "mine");
  EXPECT_EQ(readAll("NEU.KTE").size(), 128u);
  EXPECT_TRUE(fs::is_symlink("NEU.PCX~vemo"));
  finishInterruptedSaves(".");
  EXPECT_TRUE(fs::exists(temporaryPath("NEU.KTE", running)));
  size_t temporaries = 0;
  for (const auto& e : fs::directory_iterator("."))
    temporaries += e.path().filename().string().find("~vemo") != std::string::npos;
  EXPECT_EQ(temporaries, 3u);  // the two links and the other program's save: none of ours
}

TEST(LoadMap, TheReservedWordPassesToTheNextSave) {
  MapRig rig;
  ASSERT_TRUE(saveMapFiles(*rig.st, "A.KTE", false));
  writeAll("A.KTE", recordBytes(5.7f, 55.3f, 15.5f, 47.0f, 0xAB, 0xCD));
  ASSERT_TRUE(loadMapFile(*rig.st, "a.kte"));
  ASSERT_TRUE(saveMapFiles(*rig.st, "B.KTE", false));
  const std::string b = readAll("B.KTE");
  ASSERT_EQ(b.size(), 128u);
  EXPECT_EQ(static_cast<uint8_t>(b[16]), 0xAB);
  EXPECT_EQ(static_cast<uint8_t>(b[17]), 0xCD);
}

TEST(LoadMap, AMapInAnotherDirectoryIsReadWithItsPicture) {
  MapRig rig;
  MapView& v = rig.st->view;
  v.west = 9.0f;
  v.east = 10.0f;
  ASSERT_TRUE(saveMapFiles(*rig.st, "ZWEI.KTE", false));
  fs::create_directory("karten");
  fs::rename("ZWEI.KTE", "karten/ZWEI.KTE");
  fs::rename("ZWEI.PCX", "karten/ZWEI.PCX");
  v = MapView{};
  ASSERT_TRUE(loadMapFile(*rig.st, "KARTEN\\ZWEI.KTE"));
  EXPECT_EQ(v.west, 9.0f);
  EXPECT_EQ(v.east, 10.0f);
}

// A load that is refused: the message names the file, the window is the one before, and
// nothing but the map viewport (with its frame) is drawn.
struct Refusal {
  bool loaded;
  bool message;
  bool sameWindow;
  bool screenOutsideMapKept;
  uint8_t mapPixel;
};

Refusal refusedLoad(std::string_view kte, const std::string* pcx, const std::string& message) {
  MapRig rig("textdump box.txt\nkey Enter\n");
  rig.createPlaces({});
  paintBusyScreen(rig.platform.screen);
  // A good picture beside the record unless the case brings its own ("" for none).
  PcxState pcxState;
  saveScreenPcx(pcxState, rig.platform.screen, "KARTE.PCX");
  if (pcx != nullptr) writeAll("KARTE.PCX", *pcx);
  if (pcx != nullptr && pcx->empty()) fs::remove("KARTE.PCX");
  writeAll("KARTE.KTE", kte);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 3);
  const std::vector<uint8_t> shown = rig.platform.screen.pixels;
  const MapView view = rig.st->view;
  Refusal r;
  r.loaded = loadMapFile(*rig.st, "KARTE.KTE");
  r.message = readAll("box.txt").find(message) != std::string::npos;
  r.sameWindow = sameWindow(view, rig.st->view);
  r.screenOutsideMapKept = true;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if ((x < 1 || x > 359 || y < 15) &&
          rig.pixel(x, y) != shown[static_cast<size_t>(y * kScreenWidth + x)])
        r.screenOutsideMapKept = false;
  r.mapPixel = rig.pixel(100, 100);
  return r;
}

TEST(LoadMap, BadRecordsAreRefusedBeforeAnythingIsDrawn) {
  const float nan = std::nanf(""), inf = INFINITY;
  const float narrow = std::nextafter(std::nextafter(10.0f, 11.0f), 11.0f);
  struct Case {
    const char* what;
    std::string kte;
  } cases[] = {
      {"empty", ""},
      {"17 bytes", recordBytes(5.7f, 55.3f, 15.5f, 47.0f).substr(0, 17)},
      {"not a number", recordBytes(nan, 55.3f, 15.5f, 47.0f)},
      {"infinite", recordBytes(5.7f, inf, 15.5f, 47.0f)},
      {"west east of east", recordBytes(15.5f, 55.3f, 5.7f, 47.0f)},
      {"south north of north", recordBytes(5.7f, 47.0f, 15.5f, 55.3f)},
      {"no width", recordBytes(10.0f, 55.3f, 10.0f, 47.0f)},
      {"two singles wide", recordBytes(10.0f, 55.3f, narrow, 47.0f)},
  };
  for (const Case& c : cases) {
    const Refusal r = refusedLoad(c.kte, nullptr, "Fehler: KARTE.KTE");
    EXPECT_FALSE(r.loaded) << c.what;
    EXPECT_TRUE(r.message) << c.what;
    EXPECT_TRUE(r.sameWindow) << c.what;
    EXPECT_TRUE(r.screenOutsideMapKept) << c.what;
    EXPECT_EQ(r.mapPixel, 3) << c.what << ": the map was drawn";
  }
}

TEST(LoadMap, TheSmallestWindowsAreAccepted) {
  float west = 10.0f, east = west;
  for (int i = 0; i < kMinimumWindowSteps; ++i) east = std::nextafter(east, 11.0f);
  EXPECT_TRUE(isDrawableWindow({west, 55.3f, east, 47.0f, {}}));
  EXPECT_FALSE(isDrawableWindow({west, 55.3f, std::nextafter(east, 0.0f), 47.0f, {}}));
  MapFileRecord r;
  EXPECT_TRUE(decodeMapFile(recordBytes(5.7f, 55.3f, 15.5f, 47.0f).substr(0, 18), r));
  EXPECT_EQ(r.north, 55.3f);
}

TEST(LoadMap, BadPicturesLeaveThePreviousWindowAndTheLandDrawnAgain) {
  PcxState pcx;
  Screen s;
  paintBusyScreen(s);
  saveScreenPcx(pcx, s, "good.pcx");
  const std::string good = readAll("good.pcx");
  fs::remove("good.pcx");
  auto patched = [&](size_t at, uint8_t b) {
    std::string p = good;
    p[at] = static_cast<char>(b);
    return p;
  };
  struct Case {
    const char* what;
    std::string pcx;
  } cases[] = {
      {"missing", ""},
      {"header only", good.substr(0, 128)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"a count without its byte at the end", good.substr(0, good.size() - 1) + "\xC5"},
      {"not run-length", patched(2, 0)},
      {"8 bits per pixel", patched(3, 8)},
      {"one plane", patched(65, 1)},
      {"40 bytes a line", patched(66, 40)},
      {"a byte longer than the largest picture of its header",
       good + std::string(largestScreenPicture(good) + 1 - good.size(), '\0')},
  };
  for (const Case& c : cases) {
    const Refusal r =
        refusedLoad(recordBytes(7.0f, 52.0f, 9.0f, 50.0f), &c.pcx, "Fehler: KARTE.PCX");
    EXPECT_FALSE(r.loaded) << c.what;
    EXPECT_TRUE(r.message) << c.what;
    EXPECT_TRUE(r.sameWindow) << c.what;
    EXPECT_TRUE(r.screenOutsideMapKept) << c.what;
    EXPECT_EQ(r.mapPixel, 7) << c.what << ": the land is not drawn again";
  }
  EXPECT_TRUE(isScreenPicture(good));
}

// Whether the current directory takes new files even without write right (as root).
bool writesDespiteRights() {
  ::chmod(".", 0555);
  const bool writes = std::ofstream("probe").good();
  fs::remove("probe");
  ::chmod(".", 0755);
  return writes;
}

TEST(SaveMap, AFailedSaveKeepsTheOldPair) {
  struct Case {
    const char* what;
    bool readOnlyDirectory;
  } cases[] = {{"a directory without write right", true},
               {"a picture name taken by a directory", false}};
  for (const Case& c : cases) {
    MapRig rig("textdump box.txt\nkey Enter\n");
    if (c.readOnlyDirectory && writesDespiteRights()) {
      std::cout << "skipped: " << c.what << " (files are written there anyway)\n";
      continue;
    }
    paintBusyScreen(rig.platform.screen);
    writeAll("BAYERN.KTE", recordBytes(5.7f, 55.3f, 15.5f, 47.0f));
    if (c.readOnlyDirectory) {
      writeAll("BAYERN.PCX", "old picture");
      ::chmod(".", 0555);
    } else {
      fs::create_directory("BAYERN.PCX");
    }
    rig.st->view.west = 8.0f;
    setText(rig.st->settings.lastMapFile, "");
    EXPECT_FALSE(saveMapFiles(*rig.st, "BAYERN.KTE", true)) << c.what;
    ::chmod(".", 0755);
    EXPECT_EQ(readAll("BAYERN.KTE"), recordBytes(5.7f, 55.3f, 15.5f, 47.0f)) << c.what;
    if (c.readOnlyDirectory) {
      EXPECT_EQ(readAll("BAYERN.PCX"), "old picture") << c.what;
    }
    EXPECT_NE(readAll("box.txt").find("Fehler: BAYERN.PCX nicht gespeichert !"), std::string::npos)
        << c.what;
    EXPECT_EQ(trimmedText(rig.st->settings.lastMapFile), "") << c.what;
    int files = 0;
    for (const auto& e : fs::directory_iterator(".")) files += e.path().filename() != "box.txt";
    EXPECT_EQ(files, 2) << c.what << ": temporary files left behind";
  }
}

std::string keys(const char* name, int times = 1) {
  std::string s;
  for (int i = 0; i < times; ++i) s += std::string("key ") + name + "\n";
  return s;
}

TEST(SaveMap, TheSaveAsDialogNamesTheMapAndTicksTheStandard) {
  struct Case {
    const char* what;
    std::string script;
    bool saved;
    std::string lastMapFile;
  } cases[] = {
      {"ticked", "type BAYERN\n" + keys("Tab") + keys("Space") + keys("Tab") + keys("Enter"), true,
       "BAYERN.KTE"},
      {"not ticked", "type BAYERN\n" + keys("Tab", 2) + keys("Enter"), true, "ALT.KTE"},
      {"cancelled", "type BAYERN\n" + keys("Tab", 3) + keys("Enter"), false, "ALT.KTE"},
  };
  for (const Case& c : cases) {
    MapRig rig(c.script);
    setText(rig.st->settings.lastMapFile, "ALT.KTE");
    printText(rig.st->kit, kNearbyWindow, 1, 1, 0, "Ansbach");
    const std::string cells = rig.textCells();
    const std::vector<uint8_t> pixels = rig.platform.screen.pixels;
    saveMap(*rig.st);
    EXPECT_EQ(fs::exists("BAYERN.KTE"), c.saved) << c.what;
    EXPECT_EQ(fs::exists("BAYERN.PCX"), c.saved) << c.what;
    EXPECT_EQ(trimmedText(rig.st->settings.lastMapFile), c.lastMapFile) << c.what;
    if (!c.saved) {
      EXPECT_TRUE(fs::is_empty(".")) << c.what;
      EXPECT_EQ(rig.textCells(), cells) << c.what;
      EXPECT_EQ(rig.platform.screen.pixels, pixels) << c.what;
    }
  }
}

// Replaces the file selector's name field (focused when it opens) and confirms it.
std::string typeFileName(const std::string& text) {
  return keys("Home") + keys("Delete", 32) + "type " + text + "\n" + keys("Enter");
}

TEST(LoadMap, KarteLadenReadsTheChosenMapHereOrWhereItWasChosen) {
  // ZWEI only in a directory of its own; EINS both there and here, where it is read.
  struct Case {
    const char* what;
    std::string chosen;
    float west;
  } cases[] = {
      {"a map in the current directory", "eins.kte", 6.0f},
      {"a map elsewhere", "KARTEN\\ZWEI.KTE", 8.0f},
      {"a namesake here", "KARTEN\\EINS.KTE", 6.0f},
      {"no such file", "DREI.KTE", 5.7f},
  };
  for (const Case& c : cases) {
    MapRig rig(typeFileName(c.chosen));
    MapView& v = rig.st->view;
    for (auto [name, west] : {std::pair{"EINS", 7.0f}, {"ZWEI", 8.0f}}) {
      v.west = west;
      ASSERT_TRUE(saveMapFiles(*rig.st, std::string(name) + ".KTE", false));
    }
    fs::create_directory("karten");
    fs::rename("EINS.KTE", "karten/EINS.KTE");
    fs::rename("EINS.PCX", "karten/EINS.PCX");
    fs::rename("ZWEI.KTE", "karten/ZWEI.KTE");
    fs::rename("ZWEI.PCX", "karten/ZWEI.PCX");
    v.west = 6.0f;
    ASSERT_TRUE(saveMapFiles(*rig.st, "EINS.KTE", false));
    v.west = 5.7f;
    loadMap(*rig.st, kLoadMapAsking);
    EXPECT_EQ(v.west, c.west) << c.what;
  }
}

// "BAY.ERN" saves BAY.PCX and BAY.KTE: an existing file of either name is replaced only
// after the overwrite question, a directory of either name is refused as a name.
TEST(SaveMap, TheSaveAsDialogAsksAboutTheNamesWritten) {
  const std::string typed =
      keys("Home") + keys("Delete", 8) + "type BAY.ERN\n" + keys("Tab", 2) + keys("Enter");
  struct Case {
    const char* what;
    const char* existing;  // a file, or with a trailing "/" a directory; nullptr: nothing
    const char* shown;     // the window's text row 3, column 3 ("" for a save without asking)
  } cases[] = {
      {"nothing there", nullptr, ""},
      {"a record", "BAY.KTE", "Kann sie UEBERSCHRIEBEN werden?"},
      {"a picture", "bay.pcx", "Kann sie UEBERSCHRIEBEN werden?"},
      {"a directory of the picture's name", "BAY.PCX/", "Fehler im NAMEN der Datei !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapRig rig(typed);
    const std::string existing = c.existing ? c.existing : "";
    if (!existing.empty() && existing.back() == '/')
      fs::create_directory(existing);
    else if (!existing.empty())
      writeAll(existing, "old");
    if (*c.shown == '\0') {
      saveMap(*rig.st);
      EXPECT_EQ(readAll("BAY.KTE").size(), 128u);
      EXPECT_TRUE(fs::exists("BAY.PCX"));
      EXPECT_FALSE(fs::exists("BAY.ERN.KTE"));
      continue;
    }
    EXPECT_THROW(saveMap(*rig.st), ScriptEnded);
    const bool question = std::string(c.shown).starts_with("Kann");
    EXPECT_EQ(question ? testing::textAt(rig.platform, 17, 6, 1, 3, 31)
                       : testing::textAt(rig.platform, 22, 6, 3, 2, 27),
              c.shown);
    if (existing.back() != '/') {
      EXPECT_EQ(readAll(existing), "old");
    }
  }
}

// ab.kte and AB.KTE, each with its picture: the file selector lists both as "ab.kte", and
// each entry reads its own record and picture, whose reserved word the next save carries.
TEST(LoadMap, OfTwoMapsAlikeButForCaseTheEntryChosenIsRead) {
  struct Pair {
    const char *kte, *pcx;
    uint8_t reserved, colour;
  } pairs[] = {{"ab.kte", "ab.pcx", 0x11, 3}, {"AB.KTE", "AB.PCX", 0x22, 5}};
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    MapRig rig(keys("Alt+D") + keys("Right", entry) + keys("Enter", 2));
    for (const Pair& p : pairs) {
      fillBox(rig.platform.screen, {0, 0, 639, 479}, p.colour);
      ASSERT_TRUE(saveMapFiles(*rig.st, "TMP.KTE", false));
      fs::rename("TMP.PCX", p.pcx);
      writeAll(p.kte, recordBytes(5.7f, 55.3f, 15.5f, 47.0f, p.reserved, 0));
      fs::remove("TMP.KTE");
    }
    fillBox(rig.platform.screen, {0, 0, 639, 479}, 0);
    loadMap(*rig.st, kLoadMapAsking);
    // The list shows ab.kte first, AB.KTE second.
    const Pair& chosen = pairs[entry];
    EXPECT_EQ(rig.platform.screen.pixels[100 * kScreenWidth + 100], chosen.colour);
    ASSERT_TRUE(saveMapFiles(*rig.st, "NEU.KTE", false));
    EXPECT_EQ(static_cast<uint8_t>(readAll("NEU.KTE")[16]), chosen.reserved);
  }
}

}  // namespace
}  // namespace vemo
