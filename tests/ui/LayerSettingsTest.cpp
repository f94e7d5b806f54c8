#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "runtime/SettingsFile.h"
#include "tests/support/Paths.h"
#include "ui/LayerSettings.h"
#include "ui/UiTestSupport.h"

namespace kestrane {
namespace {

// The rows of the dialog for a file of today's formats, PADS layers 1 .. 30.
const TPadsLayerRows kClassicRows = PadsLayerRows(TPadsLayerSpace());

class LayerSettingsTest : public test::DialogTest {
 protected:
  void WriteIni(const std::string& text) {
    std::filesystem::create_directories(settings_);
    std::ofstream(IniPath(), std::ios::binary) << text;
  }
  std::string ReadIni() const {
    std::ifstream in(IniPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static TLayerMap Filled(PcbLayer layer) {
    TLayerMap map{};
    for (int n = 1; n <= TPadsLayerSpace::Classic; ++n) map[n] = layer;
    return map;
  }
};

TEST_F(LayerSettingsTest, FirstUseWritesTheThirtyDefaults) {
  ASSERT_FALSE(std::filesystem::exists(settings_));
  TLayerMap map = Filled(5);
  LoadLayerMapFromSettings(map, kClassicRows);
  EXPECT_EQ(map, DefaultSettingsLayerMap());
  std::string expected = "[Layer]\n1=Top Layer\n2=Bottom Layer\n";
  for (int n = 3; n <= 16; ++n) expected += std::to_string(n) + "=Mid Layer " + std::to_string(n - 2) + "\n";
  for (int n = 17; n <= 20; ++n) expected += std::to_string(n) + "=Internal Plane " + std::to_string(n - 16) + "\n";
  expected +=
      "21=Top Solder Mask\n22=Bottom Paste\n23=Top Paste\n24=Drill Drawing\n25=Drill Guide\n26=Top Overlay\n"
      "27=Mechanical Layer 1\n28=Bottom Solder Mask\n29=Bottom Overlay\n30=Mechanical Layer 2\n";
  EXPECT_EQ(ReadIni(), expected);
}

TEST_F(LayerSettingsTest, LoadsValuesInFileOrderWithUnknownNamesUnmapped) {
  WriteIni(
      "[Other]\n1=Bottom Layer\n"
      "[Layer]\n"
      "7=mid layer 2\n"         // the first key gives PADS layer 1, whatever its name; any letter case
      "1=No Such Layer\n"       // unknown: "Not Imported"
      "2=BackGround\n"          // a layer the list cannot offer: "Not Imported"
      "x=Internal Plane 16\n"
      " Top Layer\n"            // not a key line
      "9=\n");                  // empty: "Not Imported"
  TLayerMap map = Filled(57);
  LoadLayerMapFromSettings(map, kClassicRows);
  EXPECT_EQ(map[1], 3);
  EXPECT_EQ(map[2], 0);
  EXPECT_EQ(map[3], 0);
  EXPECT_EQ(map[4], 54);
  EXPECT_EQ(map[5], 0);
  for (int n = 6; n <= TPadsLayerSpace::Classic; ++n) EXPECT_EQ(map[n], 57) << n;  // beyond the keys: kept
  EXPECT_EQ(map[0], 0);
}

TEST_F(LayerSettingsTest, ARepeatedKeyReadsItsFirstValueAndKeysBeyondThirtyAreIgnored) {
  std::string text = "[Layer]\n1=Top Layer\n1=Bottom Layer\n";
  for (int k = 3; k <= 34; ++k) text += std::to_string(k) + "=Mechanical Layer 3\n";
  WriteIni(text);
  TLayerMap map{};
  LoadLayerMapFromSettings(map, kClassicRows);
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[2], 1);  // the second key is "1" again
  EXPECT_EQ(map[30], 59);
}

TEST_F(LayerSettingsTest, SavingWritesOnlyMappedEntries) {
  WriteIni("; mine\n[Layer]\n1=Top Layer\n2=Bottom Layer\n3=Mid Layer 1\n\n[Keep]\na=b\n");
  TLayerMap map{};
  map[1] = 32;
  map[3] = 0;   // not written: the file keeps "Mid Layer 1"
  map[4] = 74;
  ASSERT_TRUE(SaveLayerMapToSettings(map, kClassicRows));
  EXPECT_EQ(ReadIni(), "; mine\n[Layer]\n1=Bottom Layer\n2=Bottom Layer\n3=Mid Layer 1\n4=Multi Layer\n\n[Keep]\na=b\n");
}

// Rows other than 1 .. n (a wider file's) read each key by the layer it names, and writing them first
// gives the file the keys 1 .. 30 it lacks, so that it still reads by position for a 30-layer file.
TEST_F(LayerSettingsTest, KeysOfOtherRowsGoByTheirNumbers) {
  WriteIni("[Layer]\n1=Top Layer\n2=Bottom Layer\nx=Top Overlay\n3=Mid Layer 1\n");
  const TPadsLayerRows rows = {2, 3, 40};
  TLayerMap map{};
  map[1] = 57;
  map[40] = 58;
  LoadLayerMapFromSettings(map, rows);
  EXPECT_EQ(map[1], 57);  // no row: kept
  EXPECT_EQ(map[2], 32);
  EXPECT_EQ(map[3], 2);   // the fourth key, but named 3
  EXPECT_EQ(map[40], 58);  // no key: kept

  map[2] = 33;
  map[3] = 0;  // not written: the file keeps "Mid Layer 1"
  map[40] = 74;
  map[41] = 2;  // no row
  ASSERT_TRUE(SaveLayerMapToSettings(map, rows));
  std::string expected = "[Layer]\n1=Top Layer\n2=Top Overlay\nx=Top Overlay\n3=Mid Layer 1\n";
  const TLayerMap defaults = DefaultSettingsLayerMap();
  for (int n = 4; n <= TPadsLayerSpace::Classic; ++n)
    expected += std::to_string(n) + "=" + LayerDisplayName(defaults[n]) + "\n";
  expected += "40=Multi Layer\n";
  EXPECT_EQ(ReadIni(), expected);

  // Read back by both kinds of rows.
  TLayerMap wide{};
  LoadLayerMapFromSettings(wide, rows);
  EXPECT_EQ(wide[2], 33);
  EXPECT_EQ(wide[40], 74);
  TLayerMap positional{};
  LoadLayerMapFromSettings(positional, kClassicRows);
  EXPECT_EQ(positional[2], 33);
  EXPECT_EQ(positional[3], 33);  // the third key is "x", as a 30-layer file has always read it
  EXPECT_EQ(positional[30], defaults[29]);

  // Today's thirty rows leave the keys beyond the thirtieth unread.
  std::string text = "[Layer]\n";
  for (int k = 1; k <= 31; ++k) text += std::to_string(k) + "=Mechanical Layer 3\n";
  WriteIni(text);
  TLayerMap classic{};
  LoadLayerMapFromSettings(classic, kClassicRows);
  EXPECT_EQ(classic[30], 59);
  EXPECT_EQ(classic[31], 0);
}

// A settings file as the build before the offered rows wrote it, after a 30-layer and then a 250-layer
// import saved their mappings (keys 1 .. 250 in order): each layer reads the value it was saved with,
// for a 30-layer file's rows and for a wider file's.
TEST_F(LayerSettingsTest, AFileSavedWithEveryLayerOfAWideSpaceReadsAsItWasSaved) {
  std::ifstream in(test::TestData("ui/settings-saved-with-250-rows.ini"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  WriteIni(text.str());

  struct Case {
    int32_t layer;
    PcbLayer host;
  };
  TLayerMap classic{};
  LoadLayerMapFromSettings(classic, kClassicRows);
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{4, 32}, Case{21, 20}, Case{24, 23}, Case{30, 29}, Case{31, 0}})
    EXPECT_EQ(classic[c.layer], c.host) << c.layer;

  const TPadsLayerRows wideRows = {1, 2, 3, 4, 24, 121, 122, 123, 124, 126, 127, 128, 129, 130};
  TLayerMap wide{};
  LoadLayerMapFromSettings(wide, wideRows);
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{4, 32}, Case{24, 23}, Case{121, 37}, Case{122, 36},
                       Case{126, 33}, Case{127, 72}, Case{130, 72}, Case{5, 0}, Case{125, 0}})
    EXPECT_EQ(wide[c.layer], c.host) << c.layer;
  EXPECT_EQ(ReadIni(), text.str());  // reading writes nothing
}

TEST_F(LayerSettingsTest, FileGoesIntoTheQuorlithFolderOfTheUsersConfiguration) {
  runtime::SetSettingsFolder("");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", settings_.c_str(), 1);
  EXPECT_EQ(LayerSettingsPath(), (settings_ / "Quorlith" / "Kestrane.ini").string());
  EXPECT_TRUE(std::filesystem::is_directory(settings_ / "Quorlith"));
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

// A settings folder that cannot be written: the import goes on with the defaults, the user is told
// once, and a save says no more than that.
TEST_F(LayerSettingsTest, AnUnusableFolderIsSaidOnceAndTheDefaultsServe) {
  std::filesystem::create_directories(settings_);
  std::ofstream(settings_ / "plain") << "a file, not a folder";
  runtime::SetSettingsFolder((settings_ / "plain" / "Quorlith").string());
  TLayerMap map = Filled(5);
  LoadLayerMapFromSettings(map, kClassicRows);
  EXPECT_EQ(map, DefaultSettingsLayerMap());
  EXPECT_FALSE(SaveLayerMapToSettings(map, kClassicRows));
  ASSERT_EQ(test::ShownBoxes().size(), 1u);
  EXPECT_EQ(test::ShownBoxes()[0].caption, "Tindale Error");
  const std::string path = (settings_ / "plain" / "Quorlith" / "Kestrane.ini").string();
  EXPECT_EQ(test::ShownBoxes()[0].text.rfind("The layer mapping could not be saved in the settings file " + path + "\r", 0), 0u)
      << test::ShownBoxes()[0].text;
  EXPECT_NE(test::ShownBoxes()[0].text.find("the import goes on"), std::string::npos);

  // Once the folder can be written, a later failure is told again.
  runtime::SetSettingsFolder(settings_.string());
  EXPECT_TRUE(SaveLayerMapToSettings(map, kClassicRows));
  runtime::SetSettingsFolder((settings_ / "plain" / "Quorlith").string());
  EXPECT_FALSE(SaveLayerMapToSettings(map, kClassicRows));
  EXPECT_EQ(test::ShownBoxes().size(), 2u);
}

// A settings file far past any real one's size is read up to its bound; the user is told the rest was
// ignored, and the mapping comes from what was read.
TEST_F(LayerSettingsTest, AHugeFileIsReadUpToItsBoundAndSaysSo) {
  WriteIni("[Layer]\n1=Bottom Layer\n" + std::string(3 << 20, ';') + "\n");
  TLayerMap map = Filled(5);
  LoadLayerMapFromSettings(map, kClassicRows);
  EXPECT_EQ(map[1], 32);
  EXPECT_EQ(map[2], 5);
  ASSERT_EQ(test::ShownBoxes().size(), 1u);
  EXPECT_EQ(test::ShownBoxes()[0].caption, "Tindale Information");
  EXPECT_EQ(test::ShownBoxes()[0].text, "The settings file " + IniPath() +
                                            " is longer than 1 MB: only its first lines were read and the rest was ignored.");
}

}  // namespace
}  // namespace kestrane
