#pragma once
// Collects every message of one import in six lists and writes the translation report.
//
// The reader logs an event for almost every token, so a large file yields tens of millions of messages.
// They are kept as a compact byte stream per list (a header byte, then either the text or a template
// number with two integers) and formatted only when the report is built.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

enum class MessageKind : uint8_t {
  LoadEvent = 0,
  LoadWarning = 1,
  LoadError = 2,
  ImportEvent = 3,
  ImportWarning = 4,
  ImportError = 5,
};
inline constexpr int kMessageKindCount = 6;

using DetailLevel = uint8_t;
inline constexpr DetailLevel kMaxDetailLevel = 4;
inline constexpr size_t kMaxMessageLength = 255;

// A fixed message text with up to two integer fields, written "%1" and "%2" in the text. Define each one
// once with static storage; its number is given on construction.
class MessageTemplate {
 public:
  explicit MessageTemplate(const char* format);
  const char* Format() const { return format_; }
  uint32_t Id() const { return id_; }
  static const MessageTemplate* FromId(uint32_t id);

 private:
  const char* format_;
  uint32_t id_;
};

// Formats a template with its two values, cut to the message length.
std::string FormatTemplate(const MessageTemplate& tmpl, int64_t first, int64_t second);

class TReportManager {
 public:
  TReportManager();

  void SetFileName(std::string_view path);
  const std::string& FileName() const { return fileName_; }

  void SetLoadErrorLevel(DetailLevel level) { SetThreshold(MessageKind::LoadError, level); }
  void SetLoadWarningLevel(DetailLevel level) { SetThreshold(MessageKind::LoadWarning, level); }
  void SetLoadEventLevel(DetailLevel level) { SetThreshold(MessageKind::LoadEvent, level); }
  void SetImportErrorLevel(DetailLevel level) { SetThreshold(MessageKind::ImportError, level); }
  void SetImportWarningLevel(DetailLevel level) { SetThreshold(MessageKind::ImportWarning, level); }
  void SetImportEventLevel(DetailLevel level) { SetThreshold(MessageKind::ImportEvent, level); }
  void SetThreshold(MessageKind kind, DetailLevel level);
  DetailLevel Threshold(MessageKind kind) const { return thresholds_[Index(kind)]; }

  void AddLoadEvent(std::string_view text, DetailLevel level) { Add(MessageKind::LoadEvent, text, level); }
  void AddLoadWarning(std::string_view text, DetailLevel level) { Add(MessageKind::LoadWarning, text, level); }
  void AddLoadError(std::string_view text, DetailLevel level) { Add(MessageKind::LoadError, text, level); }
  void AddImportEvent(std::string_view text, DetailLevel level) { Add(MessageKind::ImportEvent, text, level); }
  void AddImportWarning(std::string_view text, DetailLevel level) { Add(MessageKind::ImportWarning, text, level); }
  void AddImportError(std::string_view text, DetailLevel level) { Add(MessageKind::ImportError, text, level); }

  // Texts longer than 255 characters are cut; an empty text is listed but not counted.
  void Add(MessageKind kind, std::string_view text, DetailLevel level);
  // The compact form of Add for messages made from a template and two integers.
  void AddTemplated(MessageKind kind, DetailLevel level, const MessageTemplate& tmpl, int64_t first,
                    int64_t second = 0);

  void ClearMessages();
  int32_t CountMessages(MessageKind kind) const;
  // Number of entries in a list, whatever their level (empty ones included).
  size_t ListSize(MessageKind kind) const { return lists_[Index(kind)].entries; }
  // The texts of one list with their levels, in insertion order (for tests and diagnostics).
  std::vector<std::pair<std::string, DetailLevel>> Messages(MessageKind kind) const;
  // Bytes held by the message lists.
  size_t MemoryUsed() const;

  void BuildReport(std::vector<std::string>& lines) const;
  // Writes the report file and shows the status dialog when errors or warnings were counted.
  void FinishReport();

  // Where FinishReport writes (empty before; chosen at FinishReport).
  const std::string& ReportPath() const { return reportPath_; }

 private:
  struct List {
    std::vector<uint8_t> bytes;
    size_t entries = 0;
    // Template values are stored as differences from the list's previous ones: they are mostly line
    // numbers and positions, which change little from one message to the next.
    int64_t lastFirst = 0;
    int64_t lastSecond = 0;
    std::array<int32_t, kMaxDetailLevel + 1> counts{};
  };
  static size_t Index(MessageKind kind) { return static_cast<size_t>(kind) % kMessageKindCount; }
  void Count(List& list, DetailLevel level);
  template <class Visit>
  void ForEach(MessageKind kind, Visit&& visit) const;
  void AppendListed(MessageKind kind, std::vector<std::string>& lines) const;
  std::string ChooseReportPath() const;

  std::array<DetailLevel, kMessageKindCount> thresholds_{};
  std::array<List, kMessageKindCount> lists_;
  std::string fileName_;
  std::string reportPath_;
};

}  // namespace kestrane
