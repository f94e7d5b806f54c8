// The root, the owning lists and the text fields of the design model.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"

namespace kestrane {
namespace {

TEST(ShortStringTest, CutsAt255AndKeepsShortAndLongTexts) {
  struct Case {
    std::string text;
    size_t size;
    bool heap;  // whether the text needs a block: seven characters fit in place
  };
  const std::vector<Case> cases = {
      {"", 0, false},
      {"CW", 2, false},
      {"ABCDEF", 6, false},
      {"U1331.6", 7, false},
      {"U1331.16", 8, true},
      {std::string("\0BCDEFG", 7), 7, true},  // a first zero would read as the empty text in place
      {std::string("A\0CDEFG", 7), 7, false},
      {std::string(255, 'x'), 255, true},
      {std::string(300, 'y'), 255, true},
  };
  for (const Case& c : cases) {
    TShortString s(c.text);
    EXPECT_EQ(s.size(), c.size) << c.text.size();
    EXPECT_EQ(s.OwnsBlock(), c.heap) << c.text.size();
    EXPECT_EQ(s.view(), std::string_view(c.text).substr(0, c.size));
    EXPECT_EQ(s.c_str()[s.size()], '\0');
    TShortString copy = s;
    EXPECT_EQ(copy, s);
    TShortString moved = std::move(copy);
    EXPECT_EQ(moved, s);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from text is empty
  }
  TShortString self("a text longer than six");
  self = self.view().substr(2);  // assigning a part of itself
  EXPECT_EQ(self, "text longer than six");
  self = self.view().substr(0, 4);
  EXPECT_EQ(self, "text");
  EXPECT_EQ(sizeof(TShortString), 8u);
}

// A string that refers to another's text reads it, owns nothing, and moves on as a reference; a copy of
// it has its text of its own, which outlives the owner.
TEST(ShortStringTest, ReferringToAnotherStringsText) {
  for (const std::string text : {"STANDARDVIA", "VIA", "A text that cannot fit in place at all"}) {
    auto owner = std::make_unique<TShortString>(text);
    TShortString refers;
    refers = "an old text of its own";
    refers.ReferTo(*owner);
    EXPECT_EQ(refers, text);
    EXPECT_EQ(refers.c_str()[refers.size()], '\0');
    EXPECT_FALSE(refers.OwnsBlock());
    if (owner->OwnsBlock()) {
      EXPECT_EQ(refers.data(), owner->data());
    }
    TShortString moved = std::move(refers);
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(refers.empty());  // NOLINT: a moved-from text is empty
    const TShortString copy = moved;
    moved = "";
    owner.reset();
    EXPECT_EQ(copy, text);
  }
}

TEST(NamedListTest, FirstNameWinsIgnoringCaseAndIndexIsNameOrder) {
  TPadsFileStructure root;
  auto& parts = root.Board.Parts;
  const std::vector<std::string> names = {"U10", "r1", "C3", "u2", "R1", "c3", "B_7"};
  for (const std::string& name : names) {
    auto part = std::make_unique<TPadsPart>(&root.Board);
    part->Name = name;
    parts.AddPadsItemObject(name, std::move(part));
  }
  ASSERT_EQ(parts.Count(), 5);
  EXPECT_EQ(parts.Find("R1")->Name, "r1");  // the first one read under the name
  EXPECT_EQ(parts.Find("c3")->Name, "C3");
  std::vector<std::string> order;
  for (int i = 0; i < parts.Count(); ++i) order.push_back(root.Board.GetPart(i)->Name.str());
  EXPECT_EQ(order, (std::vector<std::string>{"B_7", "C3", "r1", "U10", "u2"}));
  EXPECT_EQ(root.Board.GetPart(-1), nullptr);
  EXPECT_EQ(root.Board.GetPart(5), nullptr);
  EXPECT_EQ(root.Board.FindPart("nothing"), nullptr);
}

// Names are told apart several characters at a time: the answer must be that of the first character that
// differs once the ASCII letters are folded, wherever it lies and whatever the length (the short, middle
// and long ways, and the last part shorter than a word), and the order must agree with it. Bytes next to
// the letter ranges and with the top bit set must not fold.
TEST(NameCompareTest, FoldedCharactersDecide) {
  const auto fold = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
  };
  const std::string edges = std::string("@AZ[`az{\x7f\xc1\xda\xe1\xfa", 14) + '\0';
  const std::string upper = "PIN_NET.A-0123456789XYZ";
  std::string lower = upper;
  for (char& c : lower) c = static_cast<char>(fold(c));
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const char ca : edges) {
        for (const char cb : edges) {
          std::string a = upper.substr(0, length);
          std::string b = lower.substr(0, length);
          a[at] = ca;
          b[at] = cb;
          const bool same = fold(ca) == fold(cb);
          ASSERT_EQ(SameName(a, b), same) << length << " " << at << " " << int(ca) << " " << int(cb);
          // Equal names but for case fall back to the bytes; here the upper-case one is first unless the
          // differing character decides the other way.
          const bool less = same ? a < b : fold(ca) < fold(cb);
          ASSERT_EQ(NameLess(a, b), less) << length << " " << at << " " << int(ca) << " " << int(cb);
        }
      }
    }
    // A name that begins another one comes first.
    EXPECT_TRUE(NameLess(upper.substr(0, length - 1), lower.substr(0, length)));
    EXPECT_FALSE(NameLess(lower.substr(0, length), upper.substr(0, length - 1)));
    EXPECT_FALSE(SameName(upper.substr(0, length - 1), lower.substr(0, length)));
  }
  EXPECT_TRUE(SameName("", ""));
  EXPECT_FALSE(NameLess("", ""));
}

TEST(NamedListTest, ManyNamesStayFindable) {
  TStringList_AutoDestructObjects<TPadsCluster> list;
  for (int i = 0; i < 5000; ++i) {
    auto item = std::make_unique<TPadsCluster>(nullptr);
    list.AddPadsItemObject("N" + std::to_string(i), std::move(item));
  }
  EXPECT_EQ(list.Count(), 5000);
  for (int i = 0; i < 5000; i += 7) EXPECT_NE(list.Find("n" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(list.Find("N5000"), nullptr);
  EXPECT_EQ(list.NameAt(0), "N0");
  EXPECT_EQ(list.NameAt(1), "N1");
  EXPECT_EQ(list.NameAt(2), "N10");
}

TEST(NamedListTest, UnsortedListKeepsInsertionOrder) {
  TStringList_AutoDestructObjects<TPadsCluster> list(false);
  for (const char* name : {"Top", "bottom", "TOP", "Inner"}) list.AddPadsItemObject(name, std::make_unique<TPadsCluster>(nullptr));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.NameAt(0), "Top");
  EXPECT_EQ(list.NameAt(1), "bottom");
  EXPECT_EQ(list.NameAt(2), "Inner");
}

TEST(RootTest, DefaultsAndUnits) {
  TPadsFileStructure root;
  EXPECT_EQ(root.FormatVersion, 0);
  EXPECT_EQ(root.DisplayUnits, 1);
  EXPECT_EQ(root.OriginX, 50000.0);
  EXPECT_EQ(root.UnitFactor, 10000.0);
  EXPECT_EQ(root.Board.MaxLayer, 2);
  EXPECT_EQ(GetFileStructure(&root.Board), &root);
  EXPECT_EQ(GetFileStructure(nullptr), nullptr);

  struct Case {
    uint8_t units;
    double factor;
    double origin;
  };
  const std::vector<Case> cases = {
      {PadsUnits::Basic, 0.26246719160104987, 499995000.0 / 0.26246719160104987},
      {PadsUnits::Mils, 10000.0, 49999.5},
      {PadsUnits::Metric, 393700.7874015748, 499995000.0 / 393700.7874015748},
      {PadsUnits::Inches, 10000000.0, 49.9995},
      {PadsUnits::NotGiven, 10000.0, 49999.5},
  };
  for (const Case& c : cases) {
    TPadsFileStructure r;
    r.SetUnits(c.units);
    EXPECT_DOUBLE_EQ(r.UnitFactor, c.factor) << int(c.units);
    EXPECT_DOUBLE_EQ(r.OriginX, c.origin) << int(c.units);
    EXPECT_DOUBLE_EQ(r.OriginY, c.origin) << int(c.units);
  }
  TPadsFileStructure metric;
  metric.SetUnits(PadsUnits::Metric);
  EXPECT_NEAR(metric.OriginX, 1269.9873, 1e-4);
  metric.SetUnits(9);  // unknown units keep the factor
  EXPECT_DOUBLE_EQ(metric.UnitFactor, 393700.7874015748);
}

TEST(RootTest, ThermalSpokeCount) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {0, 2}, {2097152, 4}, {4194304, 4}, {6291456, 2}, {2097152 | 1, 4}, {-1, 2}};
  for (auto [flags, spokes] : cases) {
    TPadsFileStructure root;
    root.ThermalFlags = flags;
    EXPECT_EQ(root.ThermalSpokeCount(), spokes) << flags;
  }
}

TEST(RootTest, SetMaxLayer) {
  struct Case {
    int32_t start, n, result;
  };
  for (const Case& c : std::vector<Case>{{2, 31, 2}, {6, 4, 6}, {2, 30, 30}, {2, 6, 6}, {2, -5, 2}}) {
    TPadsFileStructure root;
    root.Board.MaxLayer = c.start;
    root.Board.SetMaxLayer(c.n);
    EXPECT_EQ(root.Board.MaxLayer, c.result) << c.start << " " << c.n;
  }
}

// A route corner or the MAXIMUMLAYER setting raises MaxLayer only within the board's layer space.
TEST(RootTest, SetMaxLayerKeepsToTheLayerSpace) {
  struct Case {
    int32_t highest, n, result;
  };
  for (const Case& c : std::vector<Case>{{30, 31, 2}, {30, 30, 30}, {250, 31, 31}, {250, 250, 250}, {250, 251, 2}}) {
    TPadsFileStructure root;
    root.Board.LayerSpace = TPadsLayerSpace(c.highest);
    root.Board.SetMaxLayer(c.n);
    EXPECT_EQ(root.Board.MaxLayer, c.result) << c.highest << " " << c.n;
  }
}

TEST(LayerSpaceTest, ContainsItsLayersAndIsNeverWiderThanTheLargest) {
  struct Case {
    int32_t highest, number;
    bool contained;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<Case> cases = {
      {30, 1, true},    {30, 30, true},    {30, 0, false},     {30, 31, false},   {30, -1, false},
      {30, kMin, false}, {30, kMax, false}, {250, 250, true},   {250, 251, false}, {kMax, 250, true},
      {kMax, 251, false}, {0, 1, true},     {kMin, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPadsLayerSpace(c.highest).Contains(c.number), c.contained) << c.highest << " " << c.number;
  EXPECT_EQ(TPadsLayerSpace().Highest(), 30);
  EXPECT_EQ(TPadsLayerSpace(400).Highest(), TPadsLayerSpace::Largest);
  EXPECT_EQ(TPadsFileStructure().Board.LayerSpace, TPadsLayerSpace());
  EXPECT_EQ(LayerSpaceOfDesign(nullptr), TPadsLayerSpace());
}

TEST(RootTest, OddCharsFlagsIgnoreUnknownSectionTypes) {
  TPadsFileStructure root;
  root.SetOddChars(6);
  root.SetOddChars(18);
  root.SetOddChars(19);
  root.SetOddChars(255);
  for (size_t i = 0; i < root.OddCharsInSection.size(); ++i)
    EXPECT_EQ(root.OddCharsInSection[i], (i == 6 || i == 18) ? 1 : 0) << i;
}

}  // namespace
}  // namespace kestrane
