// The translation report: its lines and thresholds, where FinishReport writes it, and what the status
// dialog decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "import/FinishReport.h"
#include "report/CoordinateText.h"
#include "report/ReportManager.h"
#include "pcb/PCBProcs.h"
#include "pcb/Pcbtypes.h"
#include "runtime/RuntimeAPI.h"
#include "runtime/ClientAPI.h"
#include "tests/support/HostSession.h"

namespace kestrane {
namespace {

using Lines = std::vector<std::string>;

// The report without its date and time lines, which change from run to run.
Lines Undated(const Lines& lines) {
  Lines out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 2) {
      EXPECT_EQ(lines[i].rfind("Date           : ", 0), 0u) << lines[i];
    }
    if (i == 3) {
      EXPECT_EQ(lines[i].rfind("Time           : ", 0), 0u) << lines[i];
    }
    if (i != 2 && i != 3) out.push_back(lines[i]);
  }
  return out;
}

Lines Build(const TReportManager& report) {
  Lines lines;
  report.BuildReport(lines);
  return Undated(lines);
}

Lines SplitCrLf(const std::string& text) {
  Lines lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the file ends in the middle of a line";
  return lines;
}

class ReportTest : public test::HostSession {};

TEST_F(ReportTest, DefaultThresholdsListAndCountUpToLevelTwo) {
  TReportManager report;
  SetReportFile(report, "/some/folder/board.asc");
  report.AddLoadError("load error at level 2", 2);
  report.AddLoadError("load error at level 3", 3);
  report.AddImportError("import error", 1);
  report.AddLoadWarning("", 1);
  report.AddLoadWarning("load warning", 1);
  report.AddImportWarning("import warning at level 4", 4);
  report.AddLoadEvent("load event", 1);
  report.AddImportEvent("import event", 1);
  EXPECT_EQ(report.CountMessages(MessageKind::LoadError), 1);
  EXPECT_EQ(report.CountMessages(MessageKind::LoadWarning), 1);  // the empty one is listed, not counted
  EXPECT_EQ(report.CountMessages(MessageKind::LoadEvent), 0);
  const Lines expected = {
      "Corvane Design System: PADS PowerPCB To Vexmoor Translator Report",
      "PCB ASCII File : board.asc",
      "",
      "",
      "Load Errors : 1",
      "load error at level 2",
      "",
      "Import Errors : 1",
      "import error",
      "",
      "Load Warnings : 1",
      "",
      "load warning",
      "",
      "Import Warnings : 0",
      "",
      "",
  };
  EXPECT_EQ(Build(report), expected);
}

TEST_F(ReportTest, EventSectionsHaveHeadingsOnlyWhenSwitchedOn) {
  TReportManager report;
  SetReportFile(report, "board.asc");
  report.SetLoadEventLevel(3);
  report.SetImportEventLevel(1);
  report.SetLoadErrorLevel(0);
  report.AddLoadEvent("read *PCB*", 3);
  report.AddLoadEvent("too detailed", 4);
  report.AddImportEvent("net GND", 1);
  report.AddImportEvent("pad 1", 2);
  report.AddLoadError("never shown", 1);
  const Lines expected = {
      "Corvane Design System: PADS PowerPCB To Vexmoor Translator Report",
      "PCB ASCII File : board.asc",
      "",
      "",
      "Load Errors : 0",
      "",
      "Import Errors : 0",
      "",
      "Load Warnings : 0",
      "",
      "Import Warnings : 0",
      "",
      "Load Event List :1",
      "read *PCB*",
      "",
      "Import Event List :1",
      "net GND",
  };
  EXPECT_EQ(Build(report), expected);
}

TEST_F(ReportTest, WithoutFileNameExtractionTheHeaderNamesNoFile) {
  BindClientApi(nullptr);
  TReportManager report;
  SetReportFile(report, "/some/folder/board.asc");
  Lines lines;
  report.BuildReport(lines);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[1], "PCB ASCII File : ");
}

TEST_F(ReportTest, FinishReportWritesCrLfLinesIntoTheHostsPlace) {
  TReportManager report;
  SetReportFile(report, "/elsewhere/board.asc");
  report.AddImportEvent("only an event", 1);
  FinishReport(report);
  EXPECT_EQ(report.ReportPath(), Folder() + "board.rep");
  const std::string text = test::ReadFile(Folder() + "board.rep");
  EXPECT_EQ(Undated(SplitCrLf(text)), Build(report));
  EXPECT_EQ(text.find("Event List"), std::string::npos);
  EXPECT_TRUE(corvane::FormLog().empty());  // events never show the dialog
}

TEST_F(ReportTest, FinishReportReplacesAnEarlierReport) {
  const std::string path = Scratch().Write("board.rep", std::string(10000, '#'));
  TReportManager report;
  SetReportFile(report, "board.asc");
  FinishReport(report);
  EXPECT_EQ(test::ReadFile(path).find('#'), std::string::npos);
}

TEST_F(ReportTest, AllThresholdsZeroWritesNothingAndShowsNothing) {
  TReportManager report;
  SetReportFile(report, "board.asc");
  report.AddLoadError("an error", 1);
  report.AddImportWarning("a warning", 1);
  for (MessageKind kind : {MessageKind::LoadError, MessageKind::LoadWarning, MessageKind::LoadEvent,
                           MessageKind::ImportError, MessageKind::ImportWarning, MessageKind::ImportEvent})
    report.SetThreshold(kind, 0);
  FinishReport(report);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "board.rep"));
  EXPECT_TRUE(corvane::FormLog().empty());
}

TEST_F(ReportTest, ReportLocationFollowsTheClientsProject) {
  const std::string sub = Scratch().Path() + "/project";
  std::filesystem::create_directories(sub);
  const std::string projectFile = Scratch().Write("project/board.prj", "project");
  const std::string padsFolder = Scratch().Path() + "/pads";
  std::filesystem::create_directories(padsFolder);
  struct LocationCase {
    const char* name;
    std::string projectPath;
    std::string expected;
  };
  const std::vector<LocationCase> cases = {
      {"project file: its folder", projectFile, sub + "/board.rep"},
      {"project folder with separator", sub + "/", sub + "/board.rep"},
      {"project folder without separator", sub, sub + "/board.rep"},
      {"no project: beside the PADS file", "", padsFolder + "/board.rep"},
  };
  for (const LocationCase& c : cases) {
    corvane::Settings().projectPath = c.projectPath;
    TReportManager report;
    SetReportFile(report, padsFolder + "/board.asc");
    FinishReport(report);
    EXPECT_EQ(report.ReportPath(), c.expected) << c.name;
    EXPECT_TRUE(std::filesystem::exists(c.expected)) << c.name;
  }
}

struct DialogCase {
  const char* name;
  std::vector<std::pair<MessageKind, DetailLevel>> messages;
  std::vector<std::string> user;  // scripted actions
  bool dialog;
  const char* status;
  int32_t result;
  bool opened;
};

TEST_F(ReportTest, FinishReportDialogDecisions) {
  using K = MessageKind;
  const std::vector<DialogCase> cases = {
      {"no messages", {}, {}, false, "", 0, false},
      {"only events", {{K::ImportEvent, 1}, {K::LoadEvent, 1}}, {}, false, "", 0, false},
      {"error above the threshold", {{K::LoadError, 3}}, {}, false, "", 0, false},
      {"import warning", {{K::ImportWarning, 1}}, {}, true, "Translation Complete, Warnings Found", 1, true},
      {"load warning", {{K::LoadWarning, 2}}, {}, true, "Translation Complete, Warnings Found", 1, true},
      {"load error and import warning", {{K::LoadError, 1}, {K::ImportWarning, 1}}, {}, true,
       "Errors occured during translation", 1, true},
      {"import error", {{K::ImportError, 2}}, {}, true, "Errors occured during translation", 1, true},
      {"Escape", {{K::LoadError, 1}}, {"--key", "Escape"}, true, "Errors occured during translation", 2, false},
      {"Escape on the check box", {{K::LoadError, 1}}, {"--focus", "CheckBoxViewReport", "--cancel"}, true,
       "Errors occured during translation", 2, false},
      {"box cleared, then Close", {{K::LoadError, 1}}, {"--uncheck", "CheckBoxViewReport", "--click", "ButtonOK"},
       true, "Errors occured during translation", 1, false},
      {"Space on Close", {{K::ImportWarning, 1}}, {"--key", "Space"}, true, "Translation Complete, Warnings Found", 1,
       true},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    corvane::ResetHost();
    corvane::Settings().echo = false;
    corvane::Settings().projectPath = Folder();
    Script(c.user);
    TReportManager report;
    SetReportFile(report, "/pads/board.asc");
    report.SetLoadEventLevel(2);  // events listed and counted, still no dialog
    report.SetImportEventLevel(2);
    for (const auto& [kind, level] : c.messages) report.Add(kind, "message", level);
    FinishReport(report);

    ASSERT_EQ(corvane::FormLog().size(), c.dialog ? 1u : 0u);
    if (c.dialog) {
      const corvane::FormRecord& form = corvane::FormLog().front();
      EXPECT_EQ(form.className, "TTranslationStatus");
      EXPECT_EQ(form.parentWindow, corvane::kMainWindowHandle);
      EXPECT_EQ(form.result, c.result);
      ASSERT_FALSE(form.summary.empty());
      EXPECT_EQ(form.summary.front(), c.status);
    }
    const auto document = corvane::FindDocument(Folder() + "board.rep");
    EXPECT_EQ(document.has_value() && document->shows > 0, c.opened);
  }
}

TEST_F(ReportTest, AReportAlreadyOpenIsReloadedShownAndGoesToTheTop) {
  for (int run = 0; run < 2; ++run) {
    TReportManager report;
    SetReportFile(report, "board.asc");
    report.AddLoadError(run == 0 ? "first run" : "second run", 1);
    FinishReport(report);
  }
  const std::vector<corvane::DocumentRecord> documents = corvane::Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].kind, "Text");
  EXPECT_EQ(documents[0].loads, 2);
  EXPECT_EQ(documents[0].shows, 2);
  EXPECT_EQ(documents[0].cursorToTop, 1);
  EXPECT_NE(documents[0].text.find("second run"), std::string::npos);
}

TEST_F(ReportTest, WithoutAnyHostTheReportIsWrittenBesideTheFile) {
  BindPcbApi("NoSuchHostModule");
  BindClientApi(nullptr);
  BindRuntimeApi(nullptr);
  TReportManager report;
  SetReportFile(report, Folder() + "lonely.asc");
  corvane::Settings().projectPath = "/nowhere/";  // nobody asks the host
  report.AddLoadError("an error", 1);
  FinishReport(report);  // the dialog answers by itself, nothing is opened
  EXPECT_TRUE(std::filesystem::exists(Folder() + "lonely.rep"));
  EXPECT_TRUE(corvane::FormLog().empty());
  EXPECT_TRUE(corvane::Documents().empty());
}

TEST_F(ReportTest, ManyTemplatedMessagesStaySmall) {
  static const MessageTemplate kToken("Unknown token at line %1, column %2");
  TReportManager report;
  for (int line = 1; line <= 200000; ++line) report.AddTemplated(MessageKind::LoadEvent, 3, kToken, line, 7);
  EXPECT_EQ(report.ListSize(MessageKind::LoadEvent), 200000u);
  // A header byte and one byte for each value's change from the message before, in a vector that may
  // hold up to twice what it uses.
  EXPECT_LT(report.MemoryUsed(), 200000u * 3 * 2);
  report.SetLoadEventLevel(3);
  EXPECT_EQ(report.CountMessages(MessageKind::LoadEvent), 200000);
  const auto messages = report.Messages(MessageKind::LoadEvent);
  ASSERT_EQ(messages.size(), kKeptLike + 1);
  EXPECT_EQ(messages[kKeptLike - 1].first, "Unknown token at line " + std::to_string(kKeptLike) + ", column 7");
  EXPECT_EQ(messages.back().first, "... and " + std::to_string(200000 - kKeptLike) + " more like this");
}

// Of one template or one text at one level a list keeps the first kKeptLike and counts the rest, said
// after the last one kept; the heading's count stays exact.
TEST_F(ReportTest, MessagesOfOneKindBeyondTheKeptOnesAreCountedNotKept) {
  static const MessageTemplate kAt("at %1");
  static const MessageTemplate kOther("other %1");
  const auto at = [](int i) { return "at " + std::to_string(i); };
  struct Case {
    const char* why;
    int count;
    std::function<void(TReportManager&, int)> add;
    std::function<Lines()> listed;
  };
  const int n = static_cast<int>(kKeptLike);
  const auto first = [&](int kept, const std::function<std::string(int)>& text) {
    Lines out;
    for (int i = 0; i < kept; ++i) out.push_back(text(i));
    return out;
  };
  const std::vector<Case> cases = {
      {"one template, a few past the bound", n + 5,
       [](TReportManager& r, int i) { r.AddTemplated(MessageKind::LoadError, 1, kAt, i); },
       [&] {
         Lines l = first(n, at);
         l.push_back("... and 5 more like this");
         return l;
       }},
      {"one template, exactly the bound", n,
       [](TReportManager& r, int i) { r.AddTemplated(MessageKind::LoadError, 1, kAt, i); }, [&] { return first(n, at); }},
      {"one text repeated", n + 7, [](TReportManager& r, int) { r.AddLoadError("the same", 2); },
       [&] {
         Lines l = first(n, [](int) { return std::string("the same"); });
         l.push_back("... and 7 more like this");
         return l;
       }},
      {"different texts are all kept", n + 7, [](TReportManager& r, int i) { r.AddLoadError("text " + std::to_string(i), 2); },
       [&] { return first(n + 7, [](int i) { return "text " + std::to_string(i); }); }},
      {"two templates interleaved, each said where its last kept one stands", 2 * n + 4,
       [](TReportManager& r, int i) { r.AddTemplated(MessageKind::LoadError, 1, i % 2 == 0 ? kAt : kOther, i / 2); },
       [&] {
         Lines l;
         for (int i = 0; i < 2 * n; ++i) l.push_back((i % 2 == 0 ? "at " : "other ") + std::to_string(i / 2));
         l.push_back("... and 2 more like this");
         l.insert(l.end() - 2, "... and 2 more like this");
         return l;
       }},
      {"one template at two levels, each level its own kind", 2 * (n + 1),
       [](TReportManager& r, int i) { r.AddTemplated(MessageKind::LoadError, i % 2 == 0 ? 1 : 2, kAt, i); },
       [&] {
         Lines l;
         for (int i = 0; i < 2 * n; ++i) l.push_back(at(i));
         l.push_back("... and 1 more like this");
         l.insert(l.end() - 2, "... and 1 more like this");
         return l;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TReportManager report;
    for (int i = 0; i < c.count; ++i) c.add(report, i);
    EXPECT_EQ(report.CountMessages(MessageKind::LoadError), c.count);
    Lines got;
    for (const auto& [text, level] : report.Messages(MessageKind::LoadError)) got.push_back(text);
    EXPECT_EQ(got, c.listed());
    const Lines lines = Build(report);
    EXPECT_EQ(lines[4], "Load Errors : " + std::to_string(c.count));
  }
}

// Messages that all differ (each names its line) fill a list only up to its bound; the rest are counted
// and the report, written line by line, stays bounded with them.
TEST_F(ReportTest, AListHoldsABoundedNumberOfBytesAndSaysHowManyMoreCame) {
  TReportManager report;
  SetReportFile(report, "/elsewhere/flood.asc");
  const std::string filler(80, 'x');
  const int count = static_cast<int>(2 * kListBytes / (filler.size() + 12));
  for (int i = 0; i < count; ++i) report.AddLoadError(filler + " in line " + std::to_string(i), 1);
  EXPECT_EQ(report.CountMessages(MessageKind::LoadError), count);
  EXPECT_EQ(report.ListSize(MessageKind::LoadError), static_cast<size_t>(count));
  EXPECT_LT(report.MemoryUsed(), kListBytes + kListBytes / 2);
  const auto messages = report.Messages(MessageKind::LoadError);
  ASSERT_GT(messages.size(), 1000u);
  const size_t kept = messages.size() - 1;
  EXPECT_EQ(messages[kept - 1].first, filler + " in line " + std::to_string(kept - 1));
  EXPECT_EQ(messages.back().first, "... and " + std::to_string(count - static_cast<int>(kept)) + " more");
  FinishReport(report);
  EXPECT_LT(std::filesystem::file_size(report.ReportPath()), kListBytes + kListBytes / 2);
}

// Values are stored as changes from the message before, across texts and templates alike; any values,
// extremes included, must come back as they went in.
TEST_F(ReportTest, TemplatedValuesRoundTripBetweenTexts) {
  static const MessageTemplate kPair("first %1 second %2");
  const std::vector<std::pair<int64_t, int64_t>> values = {
      {0, 0}, {5, 1}, {-3, 100000}, {INT64_MAX, INT64_MIN}, {INT64_MIN, INT64_MAX}, {7, 7}, {-1, -1}};
  TReportManager report;
  Lines expected;
  for (const auto& [first, second] : values) {
    report.AddTemplated(MessageKind::ImportWarning, 1, kPair, first, second);
    report.AddImportWarning("between", 2);
    expected.push_back("first " + std::to_string(first) + " second " + std::to_string(second));
    expected.push_back("between");
  }
  Lines got;
  for (const auto& [text, level] : report.Messages(MessageKind::ImportWarning)) got.push_back(text);
  EXPECT_EQ(got, expected);
}

// A report lists only some levels of a list: the entries it skips still carry the values the listed ones
// are stored against, and a list with nothing to list is passed over.
TEST_F(ReportTest, ListedTemplatedEntriesKeepTheirValuesAmongSkippedOnes) {
  static const MessageTemplate kAt("at %1");
  TReportManager report;
  SetReportFile(report, "board.asc");
  report.SetImportWarningLevel(2);
  for (int i = 1; i <= 6; ++i) report.AddTemplated(MessageKind::ImportWarning, i % 2 == 0 ? 1 : 4, kAt, i * 10);
  report.AddImportWarning("", 1);
  report.AddImportWarning("last, too detailed", 3);
  for (int i = 0; i < 1000; ++i) report.AddTemplated(MessageKind::ImportEvent, 4, kAt, i);
  const Lines expected = {
      "Corvane Design System: PADS PowerPCB To Vexmoor Translator Report",
      "PCB ASCII File : board.asc",
      "",
      "",
      "Load Errors : 0",
      "",
      "Import Errors : 0",
      "",
      "Load Warnings : 0",
      "",
      "Import Warnings : 3",
      "at 20",
      "at 40",
      "at 60",
      "",  // the empty warning
      "",
      "",
  };
  EXPECT_EQ(Build(report), expected);
}

// Positions are kept as pairs of host coordinates and shown in the units of their template.
TEST_F(ReportTest, CoordinateFieldsShowPairsInTheTemplatesUnits) {
  static const MessageTemplate kMil("from (%X1; %Y1) to %X2; %Y2) .", CoordinateText::Mil);
  static const MessageTemplate kMm("at %X1; %Y1 (%1)", CoordinateText::Millimetre);
  TReportManager report;
  report.AddTemplated(MessageKind::ImportEvent, 4, kMil, PackCoordinates(1000000, -2505000),
                      PackCoordinates(INT32_MAX, INT32_MIN));
  report.AddTemplated(MessageKind::ImportEvent, 4, kMm, PackCoordinates(10000, 0));
  report.AddTemplated(MessageKind::ImportEvent, 4, kMil, PackCoordinates(0, 0), PackCoordinates(-1, 15));
  Lines got;
  for (const auto& [text, level] : report.Messages(MessageKind::ImportEvent)) got.push_back(text);
  EXPECT_EQ(got, (Lines{"from (100mil; -250.5mil) to " + CoordToMilText(INT32_MAX) + "; " + CoordToMilText(INT32_MIN) + ") .",
                        "at 0.0254mm; 0mm (" + std::to_string(PackCoordinates(10000, 0)) + ")",
                        "from (0mil; 0mil) to " + CoordToMilText(-1) + "; " + CoordToMilText(15) + ") ."}));
}

}  // namespace
}  // namespace kestrane
