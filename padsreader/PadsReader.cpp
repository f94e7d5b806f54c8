#include "padsreader/PadsReader.h"

#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {

TPADSReader::TPADSReader() = default;
TPADSReader::~TPADSReader() = default;

void TPADSReader::SetReportManager(TReportManager* manager) {
  report_ = manager;
  SetLexerReport(manager);
  if (report_ != nullptr) report_->ClearMessages();
}

// Needs a bound model: the pointer is dereferenced unchecked, whereas FormatVersion answers 0
// without one.
TPADSPCBBoard& TPADSReader::Board() const { return structure_->Board; }

bool TPADSReader::Load(TPadsFileStructure& structure, std::string_view fileName) {
  return Run(structure, OpenFile(fileName));
}

bool TPADSReader::LoadText(TPadsFileStructure& structure, std::string_view text, std::string_view name) {
  OpenText(text, name);
  return Run(structure, true);
}

void TPADSReader::Attach(TPadsFileStructure& structure, std::string_view text, std::string_view name) {
  structure_ = &structure;
  SetOddCharFlags(structure.OddCharsInSection.data());
  OpenText(text, name);
  Start();
  lastRouteLayer_ = 0;
  droppedParts_ = {};
  netlist_ = false;
  unknownFieldKinds_.clear();
  NextToken();
}

bool TPADSReader::Run(TPadsFileStructure& structure, bool opened) {
  if (!opened) {
    LogError("Error opening file: " + FileName(), 1);
    Close();
    return false;
  }
  structure_ = &structure;
  if (structure.FileName.empty()) structure.FileName = FileName();
  SetOddCharFlags(structure.OddCharsInSection.data());
  lastRouteLayer_ = 0;
  droppedParts_ = {};
  netlist_ = false;
  unknownFieldKinds_.clear();
  Start();

  std::string shortName = FileName();
  if (const size_t slash = shortName.find_last_of("/\\"); slash != std::string::npos) shortName.erase(0, slash + 1);
  progress_->Begin("Loading " + shortName + " ...");

  ReadHeader();
  ReadSections();
  // A 250-layer file without a single remark line comes from another writer of the format, which marks
  // a text's new lines with `_`.
  structure.TextUnderscoreNewline = Dialect().Layers250 && RemarkLines() == 0;

  Close();
  progress_->End();
  return true;
}

void TPADSReader::ReadSections() {
  while (SectionType() != section::End) {
    const uint8_t type = SectionType();
    const uint64_t before = TokenCount();
    // A section whose grammar names no records has no record to say was cut short.
    BeginRecord({});
    switch (type) {
      case section::Pcb: SectionFound("*PCB*"); ReadGlobalSettings(*this); break;
      case section::Text: SectionFound("*TEXT*"); ReadTextSection(*this); break;
      case section::Lines: SectionFound("*LINES*"); ReadLinesSection(*this); break;
      case section::Cluster: SectionFound("*CLUSTER*"); ReadClusterSection(*this); break;
      case section::Via: SectionFound("*VIA*"); ReadViaSection(*this); break;
      case section::PartDecal: SectionFound("*DECAL*"); ReadDecalSection(*this); break;
      case section::PartType: SectionFound("*PARTTYPE*"); ReadPartTypeSection(*this); break;
      case section::Part: SectionFound("*PART*"); ReadPartSection(*this); break;
      case section::Jumper: SectionFound("*JUMPERS*"); ReadJumperSection(*this); break;
      case section::Route: SectionFound("*ROUTE*"); ReadRouteSection(*this); break;
      case section::Misc: SectionFound("*MISC*"); ReadMiscSection(*this); break;
      case section::Pour: SectionFound("*POURS*"); ReadPourSection(*this); break;
      case section::Net:
      case section::Connection:
        // Nets in place of routes: before any placed part, in a dialect that has netlists, the file is
        // one. A *CONNECTION* section after *ROUTE* is the route grammar's and never comes here.
        if (Dialect().NetlistForms && Board().Parts.Count() == 0) FoundNetlist();
        SkipSection();
        break;
      default: SkipSection(); break;  // *REUSE*, *TESTPOINT* and the like are passed whole
    }
    // A grammar returns at the next section header. One that stopped anywhere else, or read nothing,
    // must not make the dispatcher read the same place again.
    if (SectionType() == type && (Kind() != TokenKind::SectionHeader || TokenCount() == before)) SkipSection();
  }
}

void TPADSReader::FoundNetlist() {
  if (netlist_) return;
  netlist_ = true;
  // What was said of the file before it showed itself a netlist (a header without units, say) only hides
  // the one thing a user needs to know of it.
  if (report_ != nullptr) {
    report_->ClearList(MessageKind::LoadError);
    report_->ClearList(MessageKind::LoadWarning);
  }
  LogError(kNetlistRefused, 1);
}

bool TPADSReader::PartWithoutPlacement() {
  if (!Dialect().NetlistForms || !AtLineEnd() || SectionRecordNumber() != 1 || Board().Parts.Count() != 0) return false;
  FoundNetlist();
  SkipSection();
  return true;
}

// [line end] .REUSE.|REUSE word [word], or R ... (a line passed unread); V3 and later only
bool TPADSReader::ReadReuseWords(TShortString& first, TShortString& second, bool& read) {
  read = false;
  if (!structure_->Layout().HasReuseSuffix) return true;
  // The suffix may stand on the line after its record. Without a keyword there, the token stays
  // current for the caller.
  if (AtLineEnd()) NextToken();
  if (TokenIs(".REUSE.") || TokenIs("REUSE")) {
    NextToken();
    // Texts carry one word after the keyword, other records two: a word that is missing leaves its field
    // empty and the line end in place, so that what follows the line is not taken for the record.
    const bool ok1 = AtLineEnd() || ReadString(first);
    // With ".REUSE. A" and then a line end, first becomes "A", second stays empty and the result
    // is still true.
    const bool ok2 = AtLineEnd() || ReadString(second);
    read = true;
    return ok1 && ok2;
  }
  // Such a line is passed without setting read, so ReadReuseSuffix leaves the item's fields alone.
  if (TokenIs("R")) SkipLine();
  return true;
}

void TPADSReader::PassUnknownFields(std::string_view recordKind) {
  if (LineEnded()) return;
  bool warned = false;
  for (const std::string& kind : unknownFieldKinds_) warned |= kind == recordKind;
  if (!warned) {
    unknownFieldKinds_.emplace_back(recordKind);
    LogAtLine(MessageKind::LoadWarning, 1, {"Unknown fields at the end of a ", recordKind, " record passed, line: "},
              " (reported once for this kind).");
  }
  SkipLine();
}

}  // namespace kestrane
