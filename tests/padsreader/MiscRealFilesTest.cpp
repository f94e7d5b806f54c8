// The *MISC* sections of real boards of the modern releases: layer data, rules, CAM and attributes read
// to the counts the files themselves give.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "padsreader/MiscTestSupport.h"
#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

// The load errors the *MISC* readers write (the section summary included); other sections' readers write
// none of these.
constexpr std::string_view kMiscErrorPrefixes[] = {
    "Errors encountered while processing of *MISC*",
    "Error loading information",
    "Error, expected keyword",
    "Layer information out of range",
    "Error loading differential pair",
};

std::vector<std::string> MiscErrors(const test::TReading& t) {
  std::vector<std::string> out;
  for (const std::string& error : t.Errors())
    for (std::string_view prefix : kMiscErrorPrefixes)
      if (std::string_view(error).starts_with(prefix)) out.push_back(error);
  return out;
}

int32_t CountLayers(const TPadsFileStructure& model, std::string_view field, std::string_view value,
                    TShortString TPadsLayer::*member) {
  (void)field;
  int32_t n = 0;
  for (int32_t i = 0; i < model.Layers.Count(); ++i) n += model.Layers.Get(i)->*member == value;
  return n;
}

struct RealMisc {
  const char* file;
  int32_t highestLayer;
  int32_t layers;
  int32_t routingLayers;
  int32_t splitPlanes;
  int32_t ruleSets;
};

class MiscRealFiles : public testing::TestWithParam<RealMisc> {};

TEST_P(MiscRealFiles, ReadWithTheFilesOwnCounts) {
  const RealMisc& c = GetParam();
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(c.file)));
  const std::vector<std::string> errors = MiscErrors(t);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(t.model.Board.LayerSpace.Highest(), c.highestLayer);
  EXPECT_TRUE(t.model.LayersLoaded);
  EXPECT_EQ(t.model.Layers.Count(), c.layers);
  ASSERT_NE(t.model.Layers.Zero, nullptr);
  EXPECT_EQ(t.model.Layers.Zero->Number, 0);
  EXPECT_TRUE(t.model.Layers.Zero->LayerName.empty());
  EXPECT_EQ(CountLayers(t.model, "LAYER_TYPE", "ROUTING", &TPadsLayer::LayerType), c.routingLayers);
  EXPECT_EQ(CountLayers(t.model, "PLANE", "MIXED", &TPadsLayer::Plane), c.splitPlanes);
  EXPECT_EQ(t.model.Rules.Rules.Count(), c.ruleSets);
}

// The header line and the *MISC* sections alone (they end every file): every load error is then one of
// the *MISC* readers'.
TEST_P(MiscRealFiles, MiscSectionsAloneLoadWithoutErrors) {
  const std::string whole = test::ReadTestFile(test::RealFixture(GetParam().file));
  const size_t misc = whole.find("\n*MISC*");
  ASSERT_NE(misc, std::string::npos);
  const std::string text = whole.substr(0, whole.find('\n') + 1) + whole.substr(misc + 1);
  test::TReading t;
  t.Load(text);
  for (const std::string& e : t.Errors()) ADD_FAILURE() << e;
  EXPECT_EQ(t.model.Layers.Count(), GetParam().layers);
  EXPECT_EQ(t.model.Rules.Rules.Count(), GetParam().ruleSets);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, MiscRealFiles,
    testing::Values(RealMisc{"carrier-v9.5-basic.asc", 30, 30, 2, 0, 3},
                    RealMisc{"dock-v9.5-250l.asc", 250, 250, 4, 0, 3},
                    RealMisc{"sub-v10-250l.asc", 250, 250, 2, 0, 3},
                    RealMisc{"claysight-mk2rev-v10-250l.asc", 250, 19, 2, 0, 1},
                    RealMisc{"daughterboards-v2005-250l.asc", 250, 250, 14, 10, 18}),
    [](const testing::TestParamInfo<RealMisc>& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('-'));
      return name;
    });

}  // namespace
}  // namespace kestrane
