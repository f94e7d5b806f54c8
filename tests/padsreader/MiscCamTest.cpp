// The CAM_SECTION of the *MISC* section.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsreader/MiscTestSupport.h"

namespace kestrane::test {
namespace {

// Taken by index, so the expectations pin the list's order too. It is sorted by name: "Paste"
// comes before "Top Solder" even where the file has them the other way round.
std::vector<std::string> DocumentNames(const TPADSCamDocumentSection& cam) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < cam.Documents.Count(); ++i) names.push_back(cam.Documents.Get(i)->Name.str());
  return names;
}

// Asks from -1 to 32, past both ends of the layer numbers, so a membership test that wraps round
// would show up as an extra entry.
std::vector<int32_t> IncludedLayers(const TPADSCamDocument& document) {
  std::vector<int32_t> layers;
  for (int32_t layer = -1; layer <= 32; ++layer)
    if (document.IncludesLayer(layer)) layers.push_back(layer);
  return layers;
}

TEST(MiscCamTest, DocumentsAndSkippedTables) {
  TMiscReading r;
  r.LoadFile(ReadTestFile(TestData("padsreader/misc_cam.asc")));
  const TPADSCamDocumentSection& cam = r.design.CamSection;
  // The aperture table, with a block inside it and a CAM_DOC_NAME line of its own, is passed whole.
  EXPECT_EQ(DocumentNames(cam), (std::vector<std::string>{"Odd One", "Paste Top", "Solder Mask Top"}));
  EXPECT_EQ(cam.Directory, "default");

  const TPADSCamDocument& solder = *cam.Documents.Find("Solder Mask Top");
  EXPECT_EQ(solder.PlotType, CamPlotType::SolderMask);
  EXPECT_EQ(solder.DeviceType, CamDeviceType::Photo);
  EXPECT_EQ(IncludedLayers(solder), (std::vector<int32_t>{1, 21, 26}));
  EXPECT_EQ(solder.PadOversize, 152400);  // not replaced by the second "solder mask top"
  // The repeated name differs only in case and is refused with a warning; the first document keeps
  // its values.
  EXPECT_EQ(r.Warnings("CAM document solder mask top in line: "), 1u);

  const TPADSCamDocument& paste = *cam.Documents.Find("Paste Top");
  EXPECT_EQ(paste.PlotType, CamPlotType::PasteMask);
  EXPECT_EQ(paste.DeviceType, CamDeviceType::Pen);
  EXPECT_EQ(IncludedLayers(paste), (std::vector<int32_t>{23}));
  EXPECT_EQ(paste.PadOversize, 95250);

  const TPADSCamDocument& odd = *cam.Documents.Find("Odd One");
  EXPECT_EQ(odd.PlotType, CamPlotType::Other);
  EXPECT_EQ(odd.DeviceType, CamDeviceType::Other);
  EXPECT_EQ(odd.PadOversize, 0);

  // The section answers from its documents: the solder mask value is that of "Solder Mask Top".
  // The one paste mask document covers layer 23 on the top side, so the bottom side has none and
  // gives 0.
  EXPECT_EQ(cam.SolderMaskOversize(), 152400);
  EXPECT_EQ(cam.PasteMaskOversize(PadsLayer::Top), 95250);
  EXPECT_EQ(cam.PasteMaskOversize(PadsLayer::Bottom), 0);
  // gtest evaluates the streamed part only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(r.Errors().empty()) << r.Errors().front();
  EXPECT_TRUE(r.MiscFinished());
  EXPECT_GE(r.Events("Loaded plot type from position "), 3u);
  EXPECT_GE(r.Events("Loaded CAM device type from position "), 3u);
}

TEST(MiscCamTest, OneLineLayout) {
  // CAM_DOC_NAME takes the rest of its line, so each document name ends a line; everything else is on one.
  TMiscReading r;
  // The two line breaks end the names; without them a name would swallow the brace and the keys
  // after it. The D10 block puts a brace pair inside the table, so the table must be passed by
  // counting braces, not by stopping at the first closing one.
  r.LoadMisc("CAM_SECTION { CAM_APERTURE_TABLE { D10 { X } } CAM_DOC_LIST { CAM_DOC_DIRECTORY out CAM_DOC_NAME Top Solder\n"
             "{ DOC_PLOT_TYPE SOLDER_MASK DOC_DEVICE_TYPE PEN DOC_PAD_OVERSIZE 38100 DOC_LAYER_NUMBERS 21 28 } "
             "CAM_DOC_NAME Paste\n{ DOC_PLOT_TYPE PASTE_MASK DOC_LAYER_NUMBERS 22 } } }\n");
  const TPADSCamDocumentSection& cam = r.design.CamSection;
  EXPECT_EQ(DocumentNames(cam), (std::vector<std::string>{"Paste", "Top Solder"}));
  EXPECT_EQ(cam.Directory, "out");
  const TPADSCamDocument& solder = *cam.Documents.Find("Top Solder");
  EXPECT_EQ(solder.DeviceType, CamDeviceType::Pen);
  EXPECT_EQ(IncludedLayers(solder), (std::vector<int32_t>{21, 28}));
  EXPECT_EQ(cam.SolderMaskOversize(), 38100);
  EXPECT_EQ(IncludedLayers(*cam.Documents.Find("Paste")), (std::vector<int32_t>{22}));
  EXPECT_FALSE(r.MiscFailed());
}

TEST(MiscCamTest, Faults) {
  struct Case {
    const char* why;
    std::string body;
    // Whether the section as a whole counts as failed. This is separate from the documents, which
    // can survive a fault inside them.
    bool failed;
    std::vector<std::string> documents;
  };
  // A document enters the list as soon as its name is read, which is why "A" remains after a bad
  // value or without a block. When the section or the document list lacks its opening brace, no
  // document is read at all, whereas a table without its brace still leaves the list after it
  // readable.
  const std::vector<Case> cases = {
      {"no opening brace of the section", "CAM_SECTION\nCAM_DOC_LIST\n{\nCAM_DOC_NAME A\n{\n}\n}\n", true, {}},
      {"a bad oversize", "CAM_SECTION\n{\nCAM_DOC_LIST\n{\nCAM_DOC_NAME A\n{\nDOC_PAD_OVERSIZE big\n}\n}\n}\n", true,
       {"A"}},
      {"a bad layer number", "CAM_SECTION\n{\nCAM_DOC_LIST\n{\nCAM_DOC_NAME A\n{\nDOC_LAYER_NUMBERS 1 x 2\n}\n}\n}\n",
       true, {"A"}},
      {"a document without its block stays empty",
       "CAM_SECTION\n{\nCAM_DOC_LIST\n{\nCAM_DOC_NAME A\nCAM_DOC_NAME B\n{\n}\n}\n}\n", false, {"A", "B"}},
      {"a table without its brace", "CAM_SECTION\n{\nCAM_APERTURE_TABLE\nCAM_DOC_LIST\n{\nCAM_DOC_NAME A\n{\n}\n}\n}\n",
       true, {"A"}},
      {"a document list without its brace", "CAM_SECTION\n{\nCAM_DOC_LIST\nCAM_DOC_NAME A\n{\n}\n}\n", true, {}},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    // A sound layer block follows each faulty body, so the reader has more input to get through
    // before it can finish.
    r.LoadMisc(c.body + "LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n}\n}\n");
    EXPECT_EQ(r.MiscFailed(), c.failed) << c.why;
    EXPECT_EQ(DocumentNames(r.design.CamSection), c.documents) << c.why;
    EXPECT_TRUE(r.MiscFinished()) << c.why;
  }
  // What the bad layer number left: the layers before it.
  TMiscReading r;
  // Reading the numbers stops at "x", so 1 is kept and 2 is not taken. The block itself goes on:
  // the oversize on the next line is still read.
  r.LoadMisc("CAM_SECTION\n{\nCAM_DOC_LIST\n{\nCAM_DOC_NAME A\n{\nDOC_LAYER_NUMBERS 1 x 2\nDOC_PAD_OVERSIZE 5\n}\n}\n}\n");
  EXPECT_EQ(IncludedLayers(*r.design.CamSection.Documents.Find("A")), (std::vector<int32_t>{1}));
  EXPECT_EQ(r.design.CamSection.Documents.Find("A")->PadOversize, 5);
  EXPECT_EQ(r.Errors("Expected integer in line: "), 1u);
}

TEST(MiscCamTest, ADocumentNameAtTheEndOfTheFile) {
  TMiscReading r;
  // The second argument leaves out the closing *END*, so the text stops in the middle of a name.
  // The name is accepted as it stands, but the open blocks fail the section.
  r.LoadMisc("CAM_SECTION\n{\nCAM_DOC_LIST\n{\nCAM_DOC_NAME Last One", false);
  EXPECT_EQ(DocumentNames(r.design.CamSection), (std::vector<std::string>{"Last One"}));
  EXPECT_EQ(r.Errors("End of file was reached before *END* token"), 1u);
  EXPECT_TRUE(r.MiscFailed());
  EXPECT_TRUE(r.MiscFinished());
}

}  // namespace
}  // namespace kestrane::test
