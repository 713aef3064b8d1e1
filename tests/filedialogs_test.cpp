// The file selector (masks, typed names and paths, choosing a file twice, directories and
// drives, the list limits, names of any bytes), the save-as dialog (name check, overwrite
// question, cancel) and the file-name check.
#include "mapfiles/filedialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "map_rig.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using testing::MapRig;

// The selector's window: columns 16-65, rows 8-24.
constexpr int kLeft = 16, kTop = 8;

std::string keys(const char* name, int times = 1) {
  std::string s;
  for (int i = 0; i < times; ++i) s += std::string("key ") + name + "\n";
  return s;
}
// Replaces the name field's text (the focus is on it when the dialog opens).
std::string typeName(const std::string& text) {
  return keys("Home") + keys("Delete", 32) + "type " + text + "\n" + keys("Enter");
}

void touch(const fs::path& p) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// The DOS path of the working directory with its final "\".
std::string here() {
  return "C:" + currentDirectory(kDriveC) + "\\";
}

// The directory line as far as the window shows it, and what it should show.
std::string directoryLine(const MapRig& rig) {
  return testing::textAt(rig.platform, kLeft, kTop, 2, 3, 46);
}
std::string shownAs(std::string dir) {
  dir.resize(43, ' ');
  dir.resize(46, ' ');
  return dir;
}

std::string select(MapRig& rig, std::string& mask, const std::string& path = "") {
  return fileSelector(*rig.st, path, mask, "Titel");
}

std::string fileCell(const MapRig& rig, int row, int column) {
  return trimBlanks(testing::textAt(rig.platform, kLeft, kTop, 2 + 13 * column, 5 + row, 13));
}
std::string directoryCell(const MapRig& rig, int row) {
  return trimBlanks(testing::textAt(rig.platform, kLeft, kTop, 33, 5 + row, 12));
}

TEST(FileSelector, MaskWithoutMatchesShowsKeineAndChoosingItDoesNothing) {
  MapRig rig(keys("Alt+D") + keys("Enter", 2));
  touch("liste.txt");
  std::string mask = "*.dbf";
  EXPECT_THROW(select(rig, mask), ScriptEnded);
  EXPECT_EQ(fileCell(rig, 0, 0), "keine!");
  EXPECT_EQ(fileCell(rig, 0, 1), "");
  EXPECT_EQ(trimBlanks(testing::textAt(rig.platform, kLeft, kTop, 13, 1, 32)), "*.DBF");
  EXPECT_EQ(directoryLine(rig), shownAs(here()));
}

TEST(FileSelector, MasksMatchWithoutRegardToCase) {
  for (const char* mask : {"*.DBF", "*.dbf", "Liste.DBF", "LISTE.*"}) {
    SCOPED_TRACE(mask);
    MapRig rig(keys("Alt+D") + keys("Enter", 2));
    touch("liste.dbf");
    touch("Zweite.Dbf");
    std::string m = mask;
    EXPECT_EQ(select(rig, m), here() + "liste.dbf");
  }
}

TEST(FileSelector, TypedPatternFiltersAndTypedNameIsReturnedInUpperCase) {
  MapRig rig(typeName("*.TXT") + typeName("karte.kte"));
  touch("a.txt");
  touch("b.dbf");
  std::string mask = "*.dbf";
  EXPECT_EQ(select(rig, mask), here() + "KARTE.KTE");
  EXPECT_EQ(mask, "*.TXT");  // the confirmed pattern is the caller's mask now
}

TEST(FileSelector, TypedPatternLeavesTheDialogOpenWithTheFilteredList) {
  MapRig rig(typeName("*.TXT"));
  touch("a.txt");
  touch("b.dbf");
  std::string mask = "*.dbf";
  EXPECT_THROW(select(rig, mask), ScriptEnded);
  EXPECT_EQ(fileCell(rig, 0, 0), "a.txt");
  EXPECT_EQ(fileCell(rig, 0, 1), "");
}

TEST(FileSelector, TypedPathsOnOtherDrivesAndBelowTheDosCurrentDirectory) {
  {
    MapRig rig(typeName("D:\\DATEN\\LISTE.DBF"));
    std::string mask = "*.dbf";
    EXPECT_EQ(select(rig, mask), "D:\\DATEN\\LISTE.DBF");
  }
  {
    // Browsing into SUB first does not change what a relative name is relative to.
    MapRig rig(keys("Alt+V") + keys("Down") + keys("Enter") + keys("Alt+N") +
               typeName("SUB\\LISTE.DBF"));
    fs::create_directories("SUB");
    std::string mask = "*.dbf";
    EXPECT_EQ(select(rig, mask), here() + "SUB\\LISTE.DBF");
  }
}

TEST(FileSelector, ChoosingTheSameFileTwiceOrOkAfterChoosingReturnsIt) {
  for (const std::string& confirm : {keys("Enter"), keys("Tab", 2) + keys("Enter")}) {
    MapRig rig(keys("Alt+D") + keys("Right") + keys("Enter") + confirm);
    touch("a.txt");
    touch("b.txt");
    std::string mask = "*.txt";
    EXPECT_EQ(select(rig, mask), here() + "b.txt");
  }
}

TEST(FileSelector, TypedTextTakesEffectOnlyWithEnter) {
  // Typed but not entered: OK uses the name in effect before, the mask with its "*".
  MapRig rig(keys("Home") + keys("Delete", 32) + "type a.txt\n" + keys("Tab", 3) + keys("Enter"));
  touch("a.txt");
  std::string mask = "*.txt";
  EXPECT_THROW(select(rig, mask), ScriptEnded);  // the pattern filled the lists again
}

TEST(FileSelector, CancelReturnsEmpty) {
  MapRig rig(keys("Tab", 4) + keys("Enter"));
  std::string mask = "*.txt";
  EXPECT_EQ(select(rig, mask), "");
}

TEST(FileSelector, DirectoriesUpperCaseDotDotFirstDrivesLastAndNoDotDotInTheRoot) {
  {
    MapRig rig(keys("Alt+D"));
    fs::create_directories("karten");
    fs::create_directories("Alt");
    fs::create_directories(".versteckt");
    std::string mask = "*.kte";
    EXPECT_THROW(select(rig, mask), ScriptEnded);
    const std::vector<std::string> expected{"..", "ALT", "KARTEN", "[-A-]", "[-B-]"};
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(directoryCell(rig, static_cast<int>(i)), expected[i]);
  }
  {
    MapRig rig(keys("Alt+D"));
    std::string mask = "*.kte";
    EXPECT_THROW(select(rig, mask, "C:\\"), ScriptEnded);
    EXPECT_NE(directoryCell(rig, 0), "..");
    EXPECT_EQ(directoryLine(rig), shownAs("C:\\"));
  }
}

TEST(FileSelector, EnteringADirectoryAndGoingBackUp) {
  // KARTEN is the second entry after ".."; the file in it is chosen twice.
  MapRig rig(keys("Alt+V") + keys("Down") + keys("Enter") + keys("Alt+D") + keys("Enter", 2));
  touch("Karten/Sub.kte");
  std::string mask = "*.kte";
  EXPECT_EQ(select(rig, mask), here() + "KARTEN\\sub.kte");
  std::string host;
  ASSERT_EQ(resolveName(here() + "KARTEN\\sub.kte", host), 0);
  EXPECT_EQ(fs::path(host).filename(), "Sub.kte");
}

TEST(FileSelector, DotDotGoesBackUp) {
  MapRig up(keys("Alt+V") + keys("Down") + keys("Enter") + keys("Alt+V") + keys("Enter"));
  touch("Karten/Sub.kte");
  std::string m = "*.kte";
  EXPECT_THROW(select(up, m), ScriptEnded);
  EXPECT_EQ(directoryLine(up), shownAs(here()));
}

TEST(FileSelector, AMissingDriveKeepsTheDialogUsable) {
  // [-A-] follows ".." and no directories; then [-C-] two below it brings C: back.
  MapRig rig(keys("Alt+V") + keys("Down") + keys("Enter") + keys("Alt+V") + keys("Down", 2) +
             keys("Enter") + keys("Alt+D") + keys("Enter", 2));
  std::string mask = "*.txt";
  // After A: the list holds [-A-], [-B-], [-C-] only; C: opens at the root.
  EXPECT_THROW(select(rig, mask), ScriptEnded);
  EXPECT_EQ(directoryLine(rig), shownAs(here()));
}

TEST(FileSelector, AtMostTwoHundredFilesSorted) {
  MapRig rig(keys("Alt+D") + keys("End"));
  for (int i = 0; i < 250; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.txt", 249 - i);
    touch(name);
  }
  std::string mask = "*.txt";
  EXPECT_THROW(select(rig, mask), ScriptEnded);
  // 200 entries: the last page shows the 191st to the 200th name.
  EXPECT_EQ(fileCell(rig, 0, 0), "f190.txt");
  EXPECT_EQ(fileCell(rig, 4, 1), "f199.txt");
}

TEST(FileSelector, AtMostFiftyDirectoryEntriesBeforeTheDrives) {
  MapRig rig(keys("Alt+V") + keys("End"));
  for (int i = 0; i < 60; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "d%02d", i);
    fs::create_directories(name);
  }
  std::string mask = "*.txt";
  EXPECT_THROW(select(rig, mask), ScriptEnded);
  // ".." and 49 directories, then the drives.
  const std::vector<std::string> lastPage{"D47", "D48", "[-A-]", "[-B-]", "[-C-]"};
  for (size_t i = 0; i < lastPage.size(); ++i)
    EXPECT_EQ(directoryCell(rig, static_cast<int>(i)), lastPage[i]);
}

TEST(FileSelector, NamesOfAnyBytesAreShownInCodePage437AndOpenTheVeryFile) {
  // "müller liste.txt" in UTF-8, a name the code page cannot show, a name whose bytes
  // are no UTF-8 at all, and two names alike but for case.
  const std::vector<std::string> hostNames{"m\xC3\xBCller liste.txt",
                                           "\xC5\x81\xC3\xB3"
                                           "d\xC5\xBA.txt",
                                           "bad\xFF.txt", "Same.txt", "same.TXT"};
  // Sorted: ?\xA2d?.txt, bad?.txt, m\x81ller liste.txt, same.txt, same.txt.
  std::set<std::string> opened;
  for (int entry = 0; entry < 5; ++entry) {
    SCOPED_TRACE(entry);
    std::string script = keys("Alt+D");
    for (int i = 0; i < entry; ++i) script += keys("Right");
    MapRig rig(script + keys("Enter", 2));
    for (size_t i = 0; i < hostNames.size(); ++i) std::ofstream(hostNames[i]) << i;
    std::string mask = "*.txt";
    const std::string chosen = select(rig, mask);
    DosFile f;
    ASSERT_EQ(tryOpenFile(chosen, OpenMode::Read, f), 0) << chosen;
    char c = 0;
    ASSERT_EQ(std::fread(&c, 1, 1, f.handle), 1u);
    closeFile(f);
    const std::string host = hostNames[static_cast<size_t>(c - '0')];
    std::string shown = utf8ToCp437(host);
    for (char& ch : shown) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(shown, chosen.substr(here().size()));
    opened.insert(host);
  }
  EXPECT_EQ(opened.size(), hostNames.size());
  MapRig shown(keys("Alt+D"));
  std::ofstream("m\xC3\xBCller liste.txt") << "x";
  std::string mask = "*.txt";
  EXPECT_THROW(select(shown, mask), ScriptEnded);
  EXPECT_EQ(fileCell(shown, 0, 0), cp("müller liste."));
}

}  // namespace

// The file-name check, case by case.
TEST(FileNameCheck, Cases) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"BAY.ERN", true},
      {"1:X", false},
      {"C:", false},
      {"A:B", true},
      {"KARTE", true},
      {"", false},
      {".KTE", false},
      {"A..B", false},
      {"A.B.C", false},
      {"A\\.B", false},
      {"C:.B", false},
      {"A B", false},
      {"A\"B", false},
      {"A/B", false},
      {"A[B", false},
      {"A*", false},
      {"A?", false},
      {"A|B", false},
      {"A<B", false},
      {"A+B", false},
      {"A=B", false},
      {"A;B", false},
      {"A,B", false},
      {"A.B\\C", false},
      {"A\\\\B", false},
      {"A\\B", true},
      {"A\\", false},
      {"AB:", false},
      {"\x81"
       "BER",
       true},
      {"\tA", false},
      {"A:\\B.KTE", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidFileName(c.text), c.valid) << c.text;
  EXPECT_TRUE(isValidFileName(std::string(64, 'A')));
  EXPECT_FALSE(isValidFileName(std::string(65, 'A')));
}

namespace {

// The save-as window: columns 14-66, rows 6-17.
struct SaveAs {
  std::string name;
  int asStandard = -1;
};

SaveAs saveAs(MapRig& rig, const std::string& in) {
  SaveAs r{in};
  saveAsDialog(*rig.st, r.name, "KTE", r.asStandard, "Karte speichern");
  return r;
}

// Replaces the save-as name field's text; the focus stays on it.
std::string typeSaveName(const std::string& text) {
  return keys("Home") + keys("Delete", 8) + "type " + text + "\n";
}
const std::string kOk = keys("Tab", 2) + keys("Enter");

TEST(SaveAsDialog, TypedNameGetsTheExtensionAndTheCheckBox) {
  {
    MapRig rig(typeSaveName("BAY.ERN") + kOk);
    SaveAs r = saveAs(rig, "");
    EXPECT_EQ(r.name, "BAY.ERN.KTE");
    EXPECT_EQ(r.asStandard, 0);
  }
  {
    MapRig rig(typeSaveName("KARTE1") + keys("Tab") + keys("Space") + keys("Tab") + keys("Enter"));
    SaveAs r = saveAs(rig, "");
    EXPECT_EQ(r.name, "KARTE1.KTE");
    EXPECT_EQ(r.asStandard, 1);
  }
  {
    MapRig rig(keys("Tab", 3) + keys("Enter"));
    EXPECT_EQ(saveAs(rig, "KARTE.KTE").name, kSaveCancelled);
  }
}

TEST(SaveAsDialog, FieldIsPrefilledFromTheNameBeforeItsDot) {
  MapRig rig(kOk);
  EXPECT_EQ(saveAs(rig, "LANGERNAME.KTE").name, "LANGERNA.KTE");
}

TEST(SaveAsDialog, InvalidNamesWarnAndStartAgainPrefilledFromTheCallersName) {
  for (const char* bad : {"1:X", "C:"}) {
    SCOPED_TRACE(bad);
    // The warning's button, then the dialog again with "ALT" in the field: OK.
    MapRig rig(typeSaveName(bad) + kOk + keys("Enter") + kOk);
    EXPECT_EQ(saveAs(rig, "ALT.KTE").name, "ALT.KTE");
  }
  MapRig warned(typeSaveName("1:X") + kOk);
  EXPECT_THROW(saveAs(warned, ""), ScriptEnded);
  EXPECT_EQ(testing::textAt(warned.platform, 22, 6, 3, 2, 27), "Fehler im NAMEN der Datei !");
}

TEST(SaveAsDialog, ExistingFileAsksBeforeOverwriting) {
  {
    // "ok" (Shift+Tab from the focused "abbruch") keeps the name.
    MapRig rig(typeSaveName("DA") + kOk + keys("Shift+Tab") + keys("Enter"));
    touch("da.kte");
    EXPECT_EQ(saveAs(rig, "").name, "DA.KTE");
  }
  {
    // "abbruch" returns to the dialog, pre-filled with 8 blanks again; then cancel.
    MapRig rig(typeSaveName("DA") + kOk + keys("Enter") + keys("Tab", 3) + keys("Enter"));
    touch("da.kte");
    EXPECT_EQ(saveAs(rig, "").name, kSaveCancelled);
  }
  {
    MapRig rig(typeSaveName("DA") + kOk);
    touch("da.kte");
    EXPECT_THROW(saveAs(rig, ""), ScriptEnded);
    EXPECT_EQ(testing::textAt(rig.platform, 17, 6, 1, 3, 31), "Kann sie UEBERSCHRIEBEN werden?");
  }
  {
    // A directory of that name cannot be saved to: the name warning.
    MapRig rig(typeSaveName("DIR") + kOk);
    fs::create_directories("DIR.KTE");
    EXPECT_THROW(saveAs(rig, ""), ScriptEnded);
    EXPECT_EQ(testing::textAt(rig.platform, 22, 6, 3, 2, 27), "Fehler im NAMEN der Datei !");
  }
}

}  // namespace
}  // namespace vemo
