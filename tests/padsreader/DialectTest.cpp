// The dialect table: which header is which writer and release, what recognition accepts, the order of
// the releases and the features each release writes.
#include <gtest/gtest.h>

#include <string>

#include "padsmodel/FormatVersion.h"
#include "padsreader/Dialect.h"

namespace kestrane {
namespace {

struct HeaderCase {
  const char* header;
  bool accepted;
  PadsProgram program;
  PadsRelease release;
  uint8_t code;
  bool layers250;
};

class DialectHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DialectHeaderTest, NamesTheWriterAndReleaseByWholeVersionWords) {
  const HeaderCase& c = GetParam();
  const TPadsDialect d = DialectOfHeader(c.header);
  EXPECT_EQ(d.Accepted, c.accepted);
  EXPECT_EQ(d.Version.Program, c.program);
  EXPECT_EQ(d.Release, c.release);
  EXPECT_EQ(int(d.Code), int(c.code));
  EXPECT_EQ(d.Layers250, c.layers250);
  EXPECT_EQ(d.HighestLayer, c.layers250 ? 250 : 30);
  EXPECT_EQ(d.Format().LayerSpace.Highest(), d.HighestLayer);
}

using P = PadsProgram;
using R = PadsRelease;
using F = FormatCode;
INSTANTIATE_TEST_SUITE_P(
    Headers, DialectHeaderTest,
    ::testing::Values(
        // What was accepted before stays accepted, with the same code.
        HeaderCase{"!PADS-POWERPCB-V1-MILS!", true, P::PowerPcb, R::V1, F::PowerPcbV1, false},
        HeaderCase{"!PADS-POWERPCB-V1.5-MILS!", true, P::PowerPcb, R::V1, F::PowerPcbV1, false},
        HeaderCase{"!PADS-POWERPCB-V2.1-MILS! DESIGN DATABASE ASCII FILE 1.0", true, P::PowerPcb, R::V2, F::PowerPcbV2, false},
        HeaderCase{"!PADS-POWERPCB-V3.0-BASIC!", true, P::PowerPcb, R::V3, F::PowerPcbV3, false},
        HeaderCase{"!PADS-POWERPCB-V3.5-MILS!", true, P::PowerPcb, R::V35, F::PowerPcbV35, false},
        HeaderCase{"*PADS-PCB*", true, P::PadsPcb, R::None, F::PadsPcbOther, false},
        HeaderCase{"!PADS2000-V4.0-INCHES!", true, P::Pads2000, R::None, F::Pads2000V4, false},
        HeaderCase{"!PERFORM-V6-MILS!", true, P::Perform, R::None, F::PerformV6, false},
        // The releases after V3.5, each by its whole version word.
        HeaderCase{"!PADS-POWERPCB-V4.0-MILS!", true, P::PowerPcb, R::V4, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V5.0-BASIC!", true, P::PowerPcb, R::V5, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V2005.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.", true, P::PowerPcb, R::V2005,
                   F::PowerPcbOther, true},
        HeaderCase{"!PADS-POWERPCB-V2007.0-MILS!", true, P::PowerPcb, R::V2007, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V9.0-MILS!", true, P::PowerPcb, R::V90, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V9.3-METRIC!", true, P::PowerPcb, R::V90, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V9.4-MILS!", true, P::PowerPcb, R::V94, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V9.5-BASIC! DESIGN DATABASE ASCII FILE 1.0", true, P::PowerPcb, R::V95,
                   F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V9.5-BASIC-250L!", true, P::PowerPcb, R::V95, F::PowerPcbOther, true},
        HeaderCase{"!PADS-POWERPCB-V10.0-BASIC-250L!", true, P::PowerPcb, R::V10, F::PowerPcbOther, true},
        HeaderCase{"!PADS-POWERPCB-V11.2-MILS!", true, P::PowerPcb, R::V10, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-VX-MILS!", true, P::PowerPcb, R::VX, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-VX.2.7-BASIC-250L!", true, P::PowerPcb, R::VX, F::PowerPcbOther, true},
        HeaderCase{"!pads-powerpcb-v9.5-basic-250l!", true, P::PowerPcb, R::V95, F::PowerPcbOther, true},
        // Versions no release has, and a header that names no writer.
        HeaderCase{"!PADS-POWERPCB-V6.0-MILS!", false, P::PowerPcb, R::None, F::PowerPcbOther, false},
        HeaderCase{"!PADS-POWERPCB-V3.05-MILS!", false, P::PowerPcb, R::V3, F::PowerPcbV3, false},
        HeaderCase{"!PADS-POWERPCB-MILS!", false, P::PowerPcb, R::None, F::PowerPcbOther, false},
        HeaderCase{"!SOMETHING-V9.5-BASIC!", false, P::None, R::None, F::NotRecognised, false}));

TEST(Dialect, ReleasesFollowTheOrderPadsWroteThemIn) {
  const PadsRelease order[] = {R::V1,  R::V2,    R::V3,    R::V35, R::V4,  R::V5, R::V2005,
                               R::V2007, R::V90, R::V94, R::V95, R::V10, R::VX};
  for (size_t i = 0; i < std::size(order); ++i)
    for (size_t k = 0; k < std::size(order); ++k)
      EXPECT_EQ(ReleaseAtLeast(order[i], order[k]), i >= k) << i << " " << k;
  EXPECT_FALSE(ReleaseAtLeast(R::None, R::V1));
  EXPECT_FALSE(ReleaseAtLeast(R::V10, R::None));
}

struct FeatureCase {
  const char* header;
  bool fontLines, lineItemFlags, pieceLineStyle, terminalPinNames, partTypeUnitsLetter, padCornerRadius,
      padSlots, endCode65;
  TeardropWord teardrop;
};

class DialectFeatureTest : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(DialectFeatureTest, EachReleaseWritesWhatTheFieldGuideSays) {
  const FeatureCase& c = GetParam();
  const TPadsDialect d = DialectOfHeader(c.header);
  EXPECT_EQ(d.FontLines, c.fontLines);
  EXPECT_EQ(d.LineItemFlags, c.lineItemFlags);
  EXPECT_EQ(d.PieceLineStyle, c.pieceLineStyle);
  EXPECT_EQ(d.TerminalPinNames, c.terminalPinNames);
  EXPECT_EQ(d.PartTypeUnitsLetter, c.partTypeUnitsLetter);
  EXPECT_EQ(d.PadCornerRadius, c.padCornerRadius);
  EXPECT_EQ(d.PadSlots, c.padSlots);
  EXPECT_EQ(d.ConnectionEndCode65, c.endCode65);
  EXPECT_EQ(d.TextNdim, c.endCode65);  // both begin with V4
  EXPECT_EQ(d.ExtendedPadRows, c.endCode65);  // so do the drills of OF and RF pad rows
  EXPECT_EQ(d.Teardrop, c.teardrop);
}

using T = TeardropWord;
INSTANTIATE_TEST_SUITE_P(
    Releases, DialectFeatureTest,
    ::testing::Values(
        //          header                        font  flags style pins  units corner slots 65     teardrop
        FeatureCase{"!PADS-POWERPCB-V3.5-MILS!", false, false, false, false, false, false, false, false, T::Plain},
        FeatureCase{"!PADS-POWERPCB-V4.0-MILS!", false, false, false, false, true, false, false, true, T::Plain},
        FeatureCase{"!PADS-POWERPCB-V5.0-MILS!", false, false, false, false, true, false, false, true, T::Plain},
        FeatureCase{"!PADS-POWERPCB-V2005.0-MILS!", true, false, false, false, true, false, false, true, T::A},
        FeatureCase{"!PADS-POWERPCB-V2007.0-MILS!", true, true, false, true, false, false, false, true, T::A},
        FeatureCase{"!PADS-POWERPCB-V9.0-MILS!", true, true, false, true, false, false, false, true, T::A},
        FeatureCase{"!PADS-POWERPCB-V9.4-MILS!", true, true, true, true, false, true, false, true, T::A},
        FeatureCase{"!PADS-POWERPCB-V9.5-MILS!", true, true, true, true, false, true, true, true, T::A},
        FeatureCase{"!PADS-POWERPCB-V10.0-MILS!", true, true, true, true, false, true, true, true, T::CA},
        FeatureCase{"!PADS-POWERPCB-VX.1-MILS!", true, true, true, true, false, true, true, true, T::CA},
        FeatureCase{"*PADS-PCB*", false, false, false, false, false, false, false, false, T::Plain}));

TEST(Dialect, TheUnsupportedMessageNamesTheNewFamilies) {
  const std::string text(AcceptedReleasesText());
  for (const char* family : {"V2005", "V2007", "V9", "V10", "VX", "PADS-PCB", "PADS2000", "PERFORM"})
    EXPECT_NE(text.find(family), std::string::npos) << family;
}

}  // namespace
}  // namespace kestrane
