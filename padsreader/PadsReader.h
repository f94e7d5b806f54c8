#pragma once
// Reads one PADS ASCII file into the design model.
//
// The reader is the lexer (padsreader/Lexer.h) plus everything the section grammars are written with:
// token readers that log what they load, keyword tests, positioning, the reuse suffix, the section
// messages and the section loop. The grammars themselves are free functions (padsreader/SectionReaders.h)
// that take the reader; everything they need is public here.
//
// Conventions every grammar keeps:
// - A token reader "reads" the current token and then advances to the next one, unless said otherwise.
//   ReadInteger and ReadNumber fail on a token of another kind: they report the error, skip the rest of
//   the line (the line end becomes the token) and leave the value unchanged.
// - A section header read anywhere switches SectionType(); every loop of a grammar ends when the type of
//   its section has changed. Counts read from the file bound loops, never allocations, and a counted loop
//   also ends when the section changes (the end of the file sets section::End), as ReadCounted does.
// - Per-token events are logged through templates (LogTemplated), so that millions of them stay small.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsString.h"
#include "padsreader/Dialect.h"
#include "padsreader/Lexer.h"

namespace kestrane {

class TPadsFileStructure;
class TPADSPCBBoard;

// Whether a number read from the file fits an int32: a cast of one that does not (or of NaN) is undefined.
inline bool FitsInt32(double value) { return value >= -2147483648.0 && value <= 2147483647.0; }

// The load error of a netlist (parts without placement, nets without routes).
inline constexpr std::string_view kNetlistRefused =
    "The file is a netlist, not a board layout: its parts have no placement and its nets no routes. "
    "There is nothing to import.";

class TPADSReader : public TPadsLexer {
 public:
  TPADSReader();
  ~TPADSReader();

  // Stores the manager and clears its messages, so that a report only holds one import.
  void SetReportManager(TReportManager* manager);
  TReportManager* ReportManager() const { return report_; }

  // True when the file could be opened, whatever its content.
  bool Load(TPadsFileStructure& structure, std::string_view fileName);
  // The same on a text held in memory (tests and tools); `name` stands for the file name in messages.
  bool LoadText(TPadsFileStructure& structure, std::string_view text, std::string_view name = "text");

  // The model being filled (valid during Load, or after Attach for tests of single grammars).
  TPadsFileStructure& Structure() const { return *structure_; }
  // The dialect of the file, from its header (set by tests of single grammars); the section readers ask
  // it what the file's release writes.
  const TPadsDialect& Dialect() const { return dialect_; }
  void SetDialect(const TPadsDialect& dialect) { dialect_ = dialect; }
  TPADSPCBBoard& Board() const;
  // Attaches the model and starts reading a text without running the header and the sections; the first
  // token is read. For tests of one grammar at a time.
  void Attach(TPadsFileStructure& structure, std::string_view text, std::string_view name = "text");

  // ---- Logging, into the load lists of the report; nothing without a report manager.
  void Log(std::string_view message, MessageKind kind, DetailLevel level);
  void LogEvent(std::string_view message, DetailLevel level) { Log(message, MessageKind::LoadEvent, level); }
  void LogWarning(std::string_view message, DetailLevel level) { Log(message, MessageKind::LoadWarning, level); }
  void LogError(std::string_view message, DetailLevel level) { Log(message, MessageKind::LoadError, level); }
  // A message made of pieces, joined in a buffer of the reader (no allocation per message).
  void LogJoined(MessageKind kind, DetailLevel level, std::initializer_list<std::string_view> pieces);
  // A message that points at the current line: the pieces, the line number, then `after`
  // ("Error in line: 12.").
  void LogAtLine(MessageKind kind, DetailLevel level, std::initializer_list<std::string_view> before,
                 std::string_view after = {});
  // Forced inline: it runs for almost every token, and a report manager that bounds what it keeps no
  // longer fits the compiler's own measure.
  [[gnu::always_inline]] void LogTemplated(MessageKind kind, DetailLevel level, const MessageTemplate& tmpl,
                                           int64_t first, int64_t second = 0) {
    if (report_ != nullptr) report_->AddTemplated(kind, level, tmpl, first, second);
  }

  // ---- Token readers. The success paths are inline: they run for most tokens of a file.
  bool ReadInteger(int32_t& value) {
    if (Kind() != TokenKind::Integer) [[unlikely]] return IntegerMissing();
    value = IntegerValue();
    LogTemplated(MessageKind::LoadEvent, 4, kLoadedInteger, Position(), Line());
    NextToken();
    return true;
  }
  bool ReadNumber(double& value) {
    if (!IsNumeric()) [[unlikely]] return NumberMissing();
    value = NumberValue();
    LogTemplated(MessageKind::LoadEvent, 4, kLoadedNumber, Position(), Line());
    NextToken();
    return true;
  }
  // Any token, a line end ("**CRLF**") included; never fails. `Text` is std::string or a model text
  // field (TShortString). A section header is no record's string: the value is emptied and the header
  // stays the current token, the record cut short there.
  template <class Text>
  bool ReadString(Text& value) {
    if (Kind() == TokenKind::SectionHeader) [[unlikely]] return StringCutShort(value);
    value = Token();
    LogStringLoaded();
    NextToken();
    return true;
  }
  // ReadString, but when the token is exactly `kept` the value refers to kept's text instead of a copy
  // (kept must outlive the value): for names that thousands of records repeat.
  bool ReadStringSharing(TShortString& value, const TShortString& kept) {
    if (Kind() == TokenKind::SectionHeader) [[unlikely]] return StringCutShort(value);
    if (kept.view() == Token()) {
      value.ReferTo(kept);
    } else {
      value = Token();
    }
    LogStringLoaded();
    NextToken();
    return true;
  }
  // Do not advance; never fail.
  bool ReadPlotType(uint8_t& value);
  bool ReadCamDeviceType(uint8_t& value);
  // The characters from the current character up to the line end (at most 255; blanks inside kept);
  // the line end becomes the token. When the token is a line end that is the next line from its first
  // non-blank character.
  template <class Text>
  bool ReadRestOfLine(Text& value) {
    value = RestOfLine();
    return true;
  }
  // ReadRestOfLine, logged.
  template <class Text>
  bool ReadWholeLine(Text& value) {
    value = RestOfLine();
    LogWholeLineLoaded();
    return true;
  }

  // ---- Keyword tests (do not advance, except Next...).
  // Skips line ends, then compares ignoring case.
  bool IsKeyword(std::string_view keyword);
  // Compares the current token ignoring case.
  bool TokenIs(std::string_view keyword) const { return SameName(Token(), keyword); }
  bool NextIsKeyword(std::string_view keyword);
  template <class Text>
  bool NextString(Text& value) {
    NextToken();
    return ReadString(value);
  }
  bool NextNumber(double& value);
  bool NextInteger(int32_t& value);
  // NextString, and on success (text, layer) goes to the root's PlaneNets.
  bool NextStringToPlaneNets(int32_t layerNumber);

  // ---- Records.
  // Nothing more of the current record follows on its line: the line has ended, or the file, or a section
  // header has come (which stays the current token, for the dispatcher).
  bool LineEnded() const { return AtLineEnd() || AtEnd() || Kind() == TokenKind::SectionHeader; }
  // Moves past the current token unless it has already ended the section `type` or the file: a record that
  // meets the next section header leaves the header for the dispatcher.
  void Advance(uint8_t type) {
    if (SectionType() == type && !AtEnd()) NextToken();
  }
  // Whether the reader stands in the records of a section of that type: not at the end of it, nor on a
  // section header, which is never data, even one that opens a section of the same type (a loop over a
  // count read from a damaged record would otherwise spin on it).
  bool InRecordsOf(uint8_t type) const { return SectionType() == type && Kind() != TokenKind::SectionHeader; }

  // The block of `count` records that a record announces, in the section `type`: `readOne()` reads each,
  // from its first token (line ends before it passed), and answers whether it loaded. The count from the
  // file only bounds the loop, which also ends with the section (the end of the file ends it too), so a
  // count of two billion reads what is there. Answers whether all `count` records were there and loaded.
  template <class ReadOne>
  bool ReadCounted(uint8_t type, int64_t count, ReadOne&& readOne) {
    bool loaded = true;
    int64_t i = 0;
    for (; i < count && SectionType() == type; ++i) {
      SkipLineEnds();
      if (!InRecordsOf(type)) break;
      if (!readOne()) loaded = false;
    }
    if (i < count) RecordCutShort();
    return loaded && i >= count;
  }

  // ---- Positioning.
  // When the token is not a line end, passes the rest of the line and reads its line end.
  void SkipLine();
  // Passes at least one character, then the rest of that line, and reads its line end.
  void SkipPastLine();
  void SkipLineEnds() {
    while (AtLineEnd()) NextToken();
  }
  // Passes tokens up to the next section header (or the end of the file).
  void SkipSection();
  // The reuse suffix PowerPCB V3 and later put behind a record (".REUSE." or "REUSE" and two words, or a
  // line beginning "R"); reads nothing for older files. `Item` is a kind that can carry one (it has
  // SetReuseField1 and SetReuseField2).
  template <class Item>
  bool ReadReuseSuffix(Item& item) {
    TShortString first, second;
    bool read = false;
    const bool ok = ReadReuseWords(first, second, read);
    if (read) {
      item.SetReuseField1(first);
      item.SetReuseField2(second);
    }
    return ok;
  }

  // Fields at the end of a record that a later release writes and this reader does not know: the rest of
  // the line is passed, with one warning per record kind and file.
  void PassUnknownFields(std::string_view recordKind);

  // ---- Sections.
  void SectionFound(std::string_view name);
  void SectionDone(bool ok, std::string_view name);
  // The loop of a record section: the rest of the header line and the line ends are passed, then records
  // are read while the section type stays `type`; `readRecord(reader)` answers whether its record
  // loaded. A record reader that does not move is moved past one token. Ends with SectionDone.
  template <class RecordReader>
  bool SectionLoop(uint8_t type, std::string_view doneName, RecordReader&& readRecord) {
    SkipLine();
    SkipLineEnds();
    bool ok = true;
    sectionRecords_ = 0;
    while (SectionType() == type) {
      const uint64_t before = TokenCount();
      ++sectionRecords_;
      BeginRecord(doneName);
      if (!readRecord(*this)) ok = false;
      if (TokenCount() == before) NextToken();
      SkipLineEnds();
    }
    SectionDone(ok, doneName);
    return ok;
  }
  // A section header is never data: a record that meets one where it wants more is cut short there, and
  // the header is left for the dispatcher. BeginRecord names the record that starts at the current token
  // (by its section and line); RecordCutShort, called where a reader meets a header, says once per record
  // that it was cut short, and does nothing when the current token is no section header.
  void BeginRecord(std::string_view sectionName) {
    recordSection_ = sectionName;
    recordLine_ = Line();
    cutShortReported_ = false;
  }
  void RecordCutShort();
  // The number of the record SectionLoop is reading in its section: 1 for the first.
  int64_t SectionRecordNumber() const { return sectionRecords_; }
  // The first token of the file: program, version and units.
  bool ReadHeader();
  // Dispatches section after section until the end.
  void ReadSections();

  // ---- Netlists.
  // Whether the file was found to be a netlist: parts without placement and nets without routes, no
  // layout. The one load error that says so has been logged; the import refuses such a file.
  bool IsNetlist() const { return netlist_; }
  // Called by the *PART* grammar when a record's line ends after its part type: in a dialect that has
  // netlists, the first record of the section, with no part read before, makes the file a netlist so,
  // and the rest of the *PART* section is passed (answers true: the record is done). A later record, and
  // one the end of the file cuts, is a broken one: answers false, and the grammar goes on as before.
  bool PartWithoutPlacement();

  // ---- Reader state kept for the grammars.
  // Layer of the last route corner that named one by letter (route corners of older files).
  int32_t& LastRouteLayer() { return lastRouteLayer_; }
  // Parts dropped because a part of their designator was read before: named in a warning each, up to a
  // bound, then counted (the *PART* grammar reports the rest at the section's end).
  TDropCount& DroppedParts() { return droppedParts_; }
  // Numbers of the net classes the rules reader creates: 1, 2, ...
  int32_t NextCreatedNetClassNumber() { return ++createdNetClasses_; }
  // Numbers of the pin-pair groups it creates: 1, 2, ...
  int32_t NextCreatedGroupNumber() { return ++createdGroups_; }

 private:
  static const MessageTemplate kLoadedInteger;
  static const MessageTemplate kLoadedNumber;
  // The failing ends of ReadInteger and ReadNumber: the error, and the rest of the line skipped.
  bool IntegerMissing();
  bool NumberMissing();
  template <class Text>
  bool StringCutShort(Text& value) {
    value = std::string_view();
    RecordCutShort();
    return true;
  }
  // After a bad value: the rest of its line is passed, but a section header is left as it is.
  void PassBadValue();
  // ReadReuseSuffix but for the item: `read` tells whether a suffix with its words was read.
  bool ReadReuseWords(TShortString& first, TShortString& second, bool& read);
  void LogStringLoaded();
  void LogWholeLineLoaded();
  // Reads the rest of the line (see ReadRestOfLine) into a buffer of the reader; valid until the next call.
  std::string_view RestOfLine();
  bool Run(TPadsFileStructure& structure, bool opened);
  // Logs the netlist's load error once and marks the file.
  void FoundNetlist();

  TPadsFileStructure* structure_ = nullptr;
  TPadsDialect dialect_;
  int32_t lastRouteLayer_ = 0;
  int32_t createdNetClasses_ = 0;
  int32_t createdGroups_ = 0;
  bool netlist_ = false;
  int64_t sectionRecords_ = 0;
  TDropCount droppedParts_;
  std::string_view recordSection_;  // BeginRecord's: a section name of static storage
  int32_t recordLine_ = 0;
  bool cutShortReported_ = false;
  std::string restOfLine_;
  std::string message_;
  std::vector<std::string> unknownFieldKinds_;  // the record kinds PassUnknownFields has warned about
};

}  // namespace kestrane
