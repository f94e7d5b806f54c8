// The import pipeline: answers for bad input, the post-import host steps in their order, what survives an
// error passing through, and the plug-in's exported functions as the host calls them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <cfenv>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/editor/Editor.h"
#include "import/PostImport.h"
#include "pcb/PCBProcs.h"
#include "pcb/Pcbclass.h"
#include "runtime/RuntimeAPI.h"
#include "runtime/ClientAPI.h"
#include "tests/support/HostSession.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

using harnix::EventRecord;

constexpr const char* kTeardropParameters =
    "AllPads=True|AllVias=True|Selected=True|Style=0|Action=0|Report=False|Force=False";

class PipelineTest : public test::HostSession {
 protected:
  std::string Report(const std::string& stem) { return test::ReadFile(Folder() + stem + ".rep"); }
  std::string SupportedCopy(const std::string& name = "board.asc") {
    return Scratch().Write(name, test::ReadFile(test::TestData("powerpcb-v3.5-mils.asc")));
  }
  std::vector<harnix::CommandRecord> Teardrops() {
    std::vector<harnix::CommandRecord> out;
    for (const auto& c : harnix::CommandLog())
      if (c.command == kTeardropCommand) out.push_back(c);
    return out;
  }
};

std::vector<EventRecord> ExpectedNotifications(int32_t board, const std::vector<int32_t>& polygons) {
  std::vector<EventRecord> events = {{0, 0, 14, 0}, {0, 0, 12, board}, {0, 0, 7, 0}};
  for (int32_t p : polygons) events.push_back({board, 0, 2, p});
  events.insert(events.end(), {{0, 0, 8, 0}, {0, 0, 10, 0}, {0, 0, 11, board}});
  return events;
}

std::vector<EventRecord> Tail(const std::vector<EventRecord>& log, size_t n) {
  return std::vector<EventRecord>(log.end() - static_cast<std::ptrdiff_t>(std::min(n, log.size())), log.end());
}

TEST_F(PipelineTest, TheHostsRoundingModeChangesNothingOnTheBoardAndIsGivenBack) {
  // The four-layer board has arcs, rotated pads and rule values: coordinates that round at halves.
  const std::string file = Scratch().Write("four.asc", test::ReadFile(test::TestData("translator_four-layer.asc")));
  const auto importUnder = [&](int mode) {
    corvane::ResetHost();
    harnix::ClearLogs();
    const int saved = std::fegetround();
    std::fesetround(mode);
    const bool imported = ImportFileIntoPcb(file, "");
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(saved);
    EXPECT_TRUE(imported);
    return harnix::BoardToJson().dump();
  };
  const std::string nearest = importUnder(FE_TONEAREST);
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) EXPECT_EQ(importUnder(mode), nearest) << mode;
}

TEST_F(PipelineTest, BadInputGivesTheUnsupportedVersionErrorAndFalse) {
  const std::string padding(300, 'P');
  struct BadCase {
    const char* stem;
    std::string path;
  };
  const std::vector<BadCase> cases = {
      {"missing", Scratch().File("missing.asc")},
      {"empty", Scratch().Write("empty.asc", "")},
      {"binary", Scratch().Write("binary.asc", std::string("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10) + padding)},
      {"long-line", Scratch().Write("long-line.asc", padding + "!PADS-POWERPCB-V3.5-MILS!\r\n")},
      {"v6", test::TestData("powerpcb-v6.0-mils.asc")},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.stem);
    EXPECT_FALSE(ImportFileIntoPcb(c.path, ""));
  }
  // A directory: its report is named after it.
  std::filesystem::create_directories(Scratch().File("folder.asc"));
  EXPECT_FALSE(ImportFileIntoPcb(Scratch().File("folder.asc"), ""));

  for (const char* stem : {"missing", "empty", "binary", "long-line", "powerpcb-v6.0-mils", "folder"}) {
    const std::string report = Report(stem);
    EXPECT_NE(report.find("\r\nLoad Errors : 1\r\nUnsupported file version. Please try to import ASCII files"),
              std::string::npos)
        << stem << "\n" << report;
    EXPECT_NE(report.find("PERFORM version V6.\r\n\r\nImport Errors : 0\r\n"), std::string::npos) << stem;
  }
  EXPECT_TRUE(Teardrops().empty());
  EXPECT_TRUE(harnix::EventLog().empty());
}

TEST_F(PipelineTest, TeardropsThenPolygonNotificationsAfterACompletedTranslation) {
  const std::string file = SupportedCopy();
  const int32_t board = harnix::NewBoard();
  ASSERT_TRUE(harnix::SetCurrentBoard(board));
  std::vector<int32_t> polygons;
  size_t polygonEventsAtTeardrop = 99;
  harnix::SetCommandResponder(kTeardropCommand, [&](const char*, char*, uint16_t, int32_t) {
    polygonEventsAtTeardrop = 0;
    for (const EventRecord& e : harnix::EventLog()) polygonEventsAtTeardrop += e.code == 2 ? 1 : 0;
    return 0;
  });
  // Every import starts from an empty result, whatever an earlier one left.
  const auto startsEmpty = [](ImportStage stage, TTranslationResult& result) {
    if (stage != ImportStage::Started) return;
    EXPECT_TRUE(result.TeardropObjects.empty());
    EXPECT_TRUE(result.PouredPolygons.empty());
    EXPECT_FALSE(result.TeardropsRequested);
  };
  ImportProbe = [&](ImportStage stage, TTranslationResult& result) {
    startsEmpty(stage, result);
    if (stage != ImportStage::Translated) return;
    result.TargetBoard = board;
    result.TeardropsRequested = true;
    result.TeardropObjects.insert(result.TeardropObjects.end(), {1001, 1002});
    result.PouredPolygons.insert(result.PouredPolygons.end(), {2001, 2002, 2003});
    polygons = result.PouredPolygons;
  };

  ASSERT_TRUE(ImportFileIntoPcb(file, ""));
  harnix::SetCommandResponder(kTeardropCommand, nullptr);

  const auto teardrops = Teardrops();
  ASSERT_EQ(teardrops.size(), 1u);
  EXPECT_EQ(teardrops[0].parameters, kTeardropParameters);
  EXPECT_EQ(teardrops[0].size, 1024);
  EXPECT_EQ(teardrops[0].window, BoardWindowHandle(board));
  EXPECT_NE(teardrops[0].window, 0);
  EXPECT_EQ(polygonEventsAtTeardrop, 0u);
  const auto expected = ExpectedNotifications(board, polygons);
  EXPECT_EQ(Tail(harnix::EventLog(), expected.size()), expected);

  // The next import does not ask for teardrops, so none are made.
  ImportProbe = startsEmpty;
  harnix::ClearLogs();
  ASSERT_TRUE(ImportFileIntoPcb(file, ""));
  EXPECT_TRUE(Teardrops().empty());
}

TEST_F(PipelineTest, AFailedReadStillMakesTheRequestedTeardropsButNoNotifications) {
  const std::string file = SupportedCopy();
  ImportProbe = [&](ImportStage stage, TTranslationResult& result) {
    if (stage != ImportStage::ReaderCreated) return;
    result.TeardropsRequested = true;
    std::filesystem::remove(file);  // recognised, but gone before the reader opens it
  };
  EXPECT_FALSE(ImportFileIntoPcb(file, ""));
  const auto teardrops = Teardrops();
  ASSERT_EQ(teardrops.size(), 1u);
  EXPECT_EQ(teardrops[0].parameters, kTeardropParameters);
  EXPECT_EQ(teardrops[0].window, 0);  // no target board was recorded
  for (const EventRecord& e : harnix::EventLog()) EXPECT_NE(e.code, 2);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "board.rep"));
}

TEST_F(PipelineTest, MarkedPadsAndViasAreSelectedBeforeTheCommand) {
  const int32_t board = harnix::NewBoard();
  std::vector<int32_t> objects;
  for (uint8_t kind : {uint8_t{3}, uint8_t{2}}) {  // a via and a pad
    const int32_t handle = pcbapi::PcbApi_CreateObject(kind);
    ASSERT_EQ(pcbapi::PcbApi_AddObjectToContainer(board, handle), 0);
    objects.push_back(handle);
  }
  std::vector<uint16_t> before;
  for (int32_t handle : objects) before.push_back(MirrorForHandle(handle)->Flags);
  TTranslationResult translation;
  translation.TargetBoard = board;
  translation.TeardropObjects = objects;
  translation.TeardropObjects.push_back(987654);  // gone from the host: nothing to mark
  std::vector<bool> selectedAtCommand;
  harnix::SetCommandResponder(kTeardropCommand, [&](const char*, char*, uint16_t, int32_t) {
    for (int32_t handle : objects) selectedAtCommand.push_back(MirrorForHandle(handle)->IsSelected());
    return 0;
  });
  RunTeardropCommand(translation);
  harnix::SetCommandResponder(kTeardropCommand, nullptr);
  EXPECT_EQ(selectedAtCommand, (std::vector<bool>{true, true}));
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_EQ(MirrorForHandle(objects[i])->Flags, before[i] | 0x0010) << i;  // the other bits stay
}

TEST_F(PipelineTest, TeardropCommandWithNothingMarkedKeepsItsParameters) {
  RunTeardropCommand(TTranslationResult{});  // no target board
  ASSERT_EQ(Teardrops().size(), 1u);
  EXPECT_EQ(Teardrops()[0].parameters, kTeardropParameters);
  EXPECT_EQ(Teardrops()[0].window, 0);
  EXPECT_EQ(BoardWindowHandle(987654), 0);  // a board the editor does not know
}

TEST_F(PipelineTest, AnErrorPassingThroughIsReportedAndTheReportStillWritten) {
  const std::vector<ImportStage> stages = {ImportStage::Started,   ImportStage::ReaderCreated,
                                           ImportStage::TranslatorCreated, ImportStage::Translated,
                                           ImportStage::Freed,     ImportStage::PostImportDone};
  for (ImportStage failing : stages) {
    SCOPED_TRACE(static_cast<int>(failing));
    corvane::ResetHost();
    corvane::Settings().echo = false;
    corvane::Settings().projectPath = Folder();
    harnix::ClearLogs();
    const std::string file = SupportedCopy();
    std::filesystem::remove(Folder() + "board.rep");
    ImportProbe = [failing](ImportStage stage, TTranslationResult& result) {
      // A translation that ran to its end sets the flag from its own option, so ask again after it.
      if (stage == ImportStage::ReaderCreated || stage == ImportStage::Translated) result.TeardropsRequested = true;
      if (stage == failing) throw std::runtime_error("the probe failed here");
    };
    EXPECT_FALSE(ImportFileIntoPcb(file, ""));
    const std::string report = Report("board");
    EXPECT_NE(report.find("\r\nImport Errors : 1\r\nImport stopped by an unexpected error: the probe failed here\r\n"),
              std::string::npos)
        << report;
    // The options dialog comes first once the file was read; the status dialog closes every import.
    ASSERT_EQ(corvane::FormLog().size(), failing >= ImportStage::Translated ? 2u : 1u);
    EXPECT_EQ(corvane::FormLog().back().summary.front(), "Errors occured during translation");
    // Teardrops asked for before the error are still made (the first stage fails before anyone asks).
    EXPECT_EQ(Teardrops().size(), failing == ImportStage::Started ? 0u : 1u);
    // Polygon notifications follow only a translation that ran to its end: here only when the error
    // came after them.
    size_t notifications = 0;
    for (const EventRecord& e : harnix::EventLog()) notifications += e.code == 14 ? 1 : 0;
    EXPECT_EQ(notifications, failing == ImportStage::PostImportDone ? 1u : 0u);
  }
}

TEST_F(PipelineTest, ErrorsWithoutATextAreNamedToo) {
  const std::string file = SupportedCopy();
  ImportProbe = [](ImportStage stage, TTranslationResult&) {
    if (stage == ImportStage::TranslatorCreated) throw 42;
  };
  EXPECT_FALSE(ImportFileIntoPcb(file, ""));
  EXPECT_NE(Report("board").find("Import stopped by an unexpected error: unknown error\r\n"), std::string::npos);
}

TEST_F(PipelineTest, MissingHostFunctionsDoNothing) {
  BindPcbApi("NoSuchHostModule");
  BindClientApi(nullptr);
  BindRuntimeApi(nullptr);
  TTranslationResult translation;
  translation.TargetBoard = harnix::CurrentBoard();
  translation.TeardropObjects = {1, 2};
  translation.PouredPolygons = {3};
  RunTeardropCommand(translation);
  NotifyPolygonsAdded(translation);
  EXPECT_EQ(BoardWindowHandle(translation.TargetBoard), 0);
  EXPECT_TRUE(harnix::CommandLog().empty());
  EXPECT_TRUE(harnix::EventLog().empty());
  int32_t count = 0;
  EXPECT_EQ(pcbapi::PcbApi_QueryBoardLayerPairsCount(0, &count), 1);  // the few that answer 1 do
}

// The plug-in library as the host sees it: loaded by file, its exports found by name and called with
// length-prefixed strings.
class PluginLibraryTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    library_ = dlopen(KESTRANE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library_ != nullptr) dlclose(library_);
    PipelineTest::TearDown();
  }
  template <class F>
  F Find(const char* name) {
    void* symbol = dlsym(library_, name);
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<F>(symbol);
  }
  static std::vector<uint8_t> Short(const std::string& text, size_t length) {
    std::vector<uint8_t> out(text.size() + 1);
    out[0] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < text.size(); ++i) out[i + 1] = static_cast<uint8_t>(text[i]);
    return out;
  }
  static std::vector<uint8_t> Short(const std::string& text) { return Short(text, text.size()); }

 private:
  void* library_ = nullptr;
};

TEST_F(PluginLibraryTest, ExportsTakeLengthPrefixedStrings) {
  const auto recognised = Find<uint8_t (*)(const uint8_t*)>("RecognisedPCBFile");
  const auto import = Find<uint8_t (*)(const uint8_t*, const uint8_t*)>("ImportFileIntoPcb");
  const auto description = Find<const char* (*)()>("GetPcbImporterDescription");
  ASSERT_TRUE(recognised && import && description);
  EXPECT_STREQ(description(), "PADS Ascii files (*.ASC)");

  const std::string supported = test::TestData("powerpcb-v3.5-mils.asc");
  EXPECT_EQ(recognised(Short(supported).data()), 1);
  // Only the counted characters are the path: what follows the length is not read.
  EXPECT_EQ(recognised(Short(supported + "-and-more", supported.size()).data()), 1);
  EXPECT_EQ(recognised(Short(supported, supported.size() - 1).data()), 0);
  EXPECT_EQ(recognised(Short(test::TestData("powerpcb-v6.0-mils.asc")).data()), 0);
  EXPECT_EQ(recognised(Short("").data()), 0);
  EXPECT_EQ(recognised(nullptr), 0);

  const std::string unsupported = test::TestData("powerpcb-v6.0-mils.asc");
  EXPECT_EQ(import(Short(unsupported).data(), Short("").data()), 0);
  EXPECT_NE(Report("powerpcb-v6.0-mils").find("Load Errors : 1\r\n"), std::string::npos);
  EXPECT_EQ(import(Short(SupportedCopy()).data(), nullptr), 1);
}

}  // namespace
}  // namespace kestrane
