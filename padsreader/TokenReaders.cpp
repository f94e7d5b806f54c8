// The logging, token readers, keyword tests and positioning of the reader.
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

namespace kestrane {

// Members: ReadInteger and ReadNumber log them inline.
const MessageTemplate TPADSReader::kLoadedInteger("Loaded integer from position %1 in line: %2.");
const MessageTemplate TPADSReader::kLoadedNumber("Loaded number from position %1 in line: %2.");

namespace {

const MessageTemplate kExpectedInteger("Expected integer in line: %2 at position %1");
const MessageTemplate kLoadedString("Loaded string from position %1 in line: %2.");
const MessageTemplate kLoadedPlotType("Loaded plot type from position %1 in line: %2.");
const MessageTemplate kLoadedDeviceType("Loaded CAM device type from position %1 in line: %2.");
const MessageTemplate kLoadedWholeLine("Loaded whole line: %1.");

}  // namespace

void TPADSReader::Log(std::string_view message, MessageKind kind, DetailLevel level) {
  if (report_ != nullptr) report_->Add(kind, message, level);
}

void TPADSReader::LogJoined(MessageKind kind, DetailLevel level, std::initializer_list<std::string_view> pieces) {
  if (report_ == nullptr) return;
  message_.clear();
  for (std::string_view piece : pieces) message_ += piece;
  Log(message_, kind, level);
}

void TPADSReader::LogAtLine(MessageKind kind, DetailLevel level, std::initializer_list<std::string_view> before,
                            std::string_view after) {
  if (report_ == nullptr) return;
  message_.clear();
  for (std::string_view piece : before) message_ += piece;
  message_ += std::to_string(Line());
  message_ += after;
  Log(message_, kind, level);
}

bool TPADSReader::IntegerMissing() {
  LogTemplated(MessageKind::LoadError, 1, kExpectedInteger, Position(), Line());
  PassBadValue();
  return false;
}

void TPADSReader::PassBadValue() {
  // The rest of a header's line belongs to its section, which is read from the header.
  if (Kind() == TokenKind::SectionHeader) [[unlikely]] {
    RecordCutShort();
    return;
  }
  SkipLine();
}

void TPADSReader::RecordCutShort() {
  if (Kind() != TokenKind::SectionHeader || cutShortReported_ || recordSection_.empty()) return;
  cutShortReported_ = true;
  if (report_ == nullptr) return;
  std::string m = "The record of the ";
  m += recordSection_;
  m += " section in line ";
  m += std::to_string(recordLine_);
  m += " was cut short by the section header ";
  m += Token();
  m += " in line ";
  m += std::to_string(Line());
  m += ": the rest of the record is missing, the section is read from its header.";
  report_->AddLoadError(m, 1);
}

bool TPADSReader::NumberMissing() {
  if (report_ != nullptr) {
    std::string m = "Expected number in line: ";
    m += std::to_string(Line());
    m += " at position ";
    m += std::to_string(Position());
    m += " and found this: ";
    m += Token();
    report_->AddLoadError(m, 1);
  }
  PassBadValue();
  return false;
}

void TPADSReader::LogStringLoaded() {
  LogTemplated(MessageKind::LoadEvent, 4, kLoadedString, Position(), Line());
}

bool TPADSReader::ReadPlotType(uint8_t& value) {
  LogTemplated(MessageKind::LoadEvent, 4, kLoadedPlotType, Position(), Line());
  static constexpr std::string_view kTypes[] = {"CUSTOM",   "PLANE",         "ROUTING",
                                                "PASTE_MASK", "SOLDER_MASK", "ASSEMBLY",
                                                "DRILL_DRAWING", "NC_DRILL", "VERIFY_PHOTO"};
  // Nine, one past the last index, stands for an unknown word, and the answer is true even then.
  // The token is not passed here.
  value = 9;
  for (uint8_t i = 0; i < 9; ++i) {
    if (TokenIs(kTypes[i])) {
      value = i;
      break;
    }
  }
  return true;
}

bool TPADSReader::ReadCamDeviceType(uint8_t& value) {
  static constexpr std::string_view kTypes[] = {"PRINTER", "PEN", "PHOTO", "DRILL"};
  value = 4;
  for (uint8_t i = 0; i < 4; ++i) {
    if (TokenIs(kTypes[i])) {
      value = i;
      break;
    }
  }
  LogTemplated(MessageKind::LoadEvent, 4, kLoadedDeviceType, Position(), Line());
  return true;
}

std::string_view TPADSReader::RestOfLine() {
  // A line that begins with a section header is none of the record's text: the record ends before it.
  if (Kind() == TokenKind::SectionHeader || (AtLineEnd() && LineStartsWithSectionHeader())) [[unlikely]] {
    if (AtLineEnd()) NextToken();
    RecordCutShort();
    restOfLine_.clear();
    return restOfLine_;
  }
  CopyToLineEnd(restOfLine_);
  CheckOddCharacters(restOfLine_);
  NextToken();
  return restOfLine_;
}

void TPADSReader::LogWholeLineLoaded() {
  LogTemplated(MessageKind::LoadEvent, 4, kLoadedWholeLine, Line());
}

// Line ends are passed even when the answer is false; where the end of the line matters, test with
// TokenIs instead.
bool TPADSReader::IsKeyword(std::string_view keyword) {
  SkipLineEnds();
  return TokenIs(keyword);
}

bool TPADSReader::NextIsKeyword(std::string_view keyword) {
  NextToken();
  return IsKeyword(keyword);
}

bool TPADSReader::NextStringToPlaneNets(int32_t layerNumber) {
  std::string net;
  if (!NextString(net)) return false;
  structure_->PlaneNets.push_back(TPlaneNet{net, layerNumber});
  return true;
}

bool TPADSReader::NextNumber(double& value) {
  NextToken();
  return ReadNumber(value);
}

bool TPADSReader::NextInteger(int32_t& value) {
  NextToken();
  return ReadInteger(value);
}

void TPADSReader::SkipLine() {
  // At a line end nothing moves, so a reader that has used up its line can call this without
  // losing the next one.
  if (AtLineEnd()) return;
  PassToLineEnd();
  NextToken();
}

void TPADSReader::SkipPastLine() {
  // One character is passed before the search for the line end, so unlike SkipLine this moves on
  // even when the current token is a line end.
  PassCharacter();
  PassToLineEnd();
  NextToken();
}

void TPADSReader::SkipSection() {
  if (SectionType() == section::End) {
    SkipLine();
    return;
  }
  // The current token may be the section's own header, so the loop must move before it tests;
  // testing first would stop at once.
  do {
    NextToken();
  } while (Kind() != TokenKind::SectionHeader && SectionType() != section::End && !AtEnd());
}

void TPADSReader::SectionFound(std::string_view name) {
  if (report_ == nullptr) return;
  std::string m(name);
  m += " Section Found";
  report_->AddLoadEvent(m, 3);
}

void TPADSReader::SectionDone(bool ok, std::string_view name) {
  if (report_ == nullptr) return;
  if (!ok) {
    std::string m = "Errors encountered while processing of ";
    m += name;
    m += " section.";
    report_->AddLoadError(m, 1);
    report_->AddLoadError("Some data might be discarded. Please check the file.", 3);
  }
  // This event follows the errors too: it marks the end of the section, not its success.
  std::string m = "Finished ";
  m += name;
  m += " section.";
  report_->AddLoadEvent(m, 3);
}

}  // namespace kestrane
