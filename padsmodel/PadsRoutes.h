#pragma once
// Connectivity: signals, their pin-to-pin connections and the corners of each routed track.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "padsmodel/PadsItem.h"

namespace kestrane {

class TPadsPinPairConnection;

// The arc word of a route corner: "CW" or "CCW" with its letters in either case, kept as written in one
// byte (a large board has millions of corners). Any other text is no arc word and leaves it empty.
class TPadsArcDirection {
 public:
  TPadsArcDirection() noexcept = default;
  TPadsArcDirection(std::string_view text) noexcept : code_(Encode(text)) {}  // NOLINT: implicit, like a text field
  TPadsArcDirection& operator=(std::string_view text) noexcept {
    code_ = Encode(text);
    return *this;
  }

  // Inline: the translator asks it of every corner.
  std::string_view view() const noexcept {
    return code_ == 0 || code_ >= kSpellings.size()
               ? std::string_view()
               : std::string_view(kSpellings[code_].data(), code_ < kFirstThreeLetterCode ? 2 : 3);
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit on purpose
  std::string str() const { return std::string(view()); }
  bool empty() const noexcept { return code_ == 0; }

  friend bool operator==(const TPadsArcDirection& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  // 0: none. "CW" 1 and "CCW" 5, plus a mask of the letters written in lower case (bit 0 the first).
  static constexpr uint8_t kFirstThreeLetterCode = 5;
  using Spellings = std::array<std::array<char, 4>, 13>;
  // Every spelling a word can have, by its code.
  static constexpr Spellings MakeSpellings() {
    Spellings table{};
    for (size_t code = 1; code < table.size(); ++code) {
      const bool three = code >= kFirstThreeLetterCode;
      const std::string_view word = three ? "CCW" : "CW";
      const size_t mask = code - (three ? kFirstThreeLetterCode : 1);
      for (size_t i = 0; i < word.size(); ++i) {
        table[code][i] = (mask >> i) & 1u ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
      }
    }
    return table;
  }
  static const Spellings kSpellings;
  static uint8_t Encode(std::string_view text) noexcept;

  uint8_t code_ = 0;
};

std::ostream& operator<<(std::ostream& out, const TPadsArcDirection& direction);

// The rarely given parts of a route corner (teardrops, jumpers, a reuse suffix), kept apart so that the
// millions of plain corners of a large board stay small.
struct TPadsTrackExtras {
  double TeardropPValue1 = 0;
  double TeardropPValue2 = 0;
  TShortString TeardropPWord;
  double TeardropNValue1 = 0;
  double TeardropNValue2 = 0;
  TShortString TeardropNWord;
  TShortString JumperName;
  TShortString JumperEnd;  // "S" start, "E" end
  TShortString ReuseWord1;
  TShortString ReuseWord2;
};

// What the stretch that leaves a route corner is. Older files name copper layers only (0 is no layer);
// the later releases end every connection on a code of its own and give unrouted stretches layer 0.
enum class CornerStretch : uint8_t {
  Copper,    // a track on Layer
  Unrouted,  // layer 0: not routed yet, or a hop through a plane
  PadEnd,    // the connection ends at its pad here; Layer is the layer the track arrives on
};

// One corner of a route; the track runs from each corner to the next of the same connection. Held by
// value in its connection.
class TPadsTrackOrArc final : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;
  TPadsTrackOrArc(TPadsTrackOrArc&&) noexcept = default;
  TPadsTrackOrArc& operator=(TPadsTrackOrArc&&) noexcept = default;

  std::string_view GetNetName() const override;
  const TPadsPinPairConnection* Connection() const noexcept;
  // Width, else the connection's SignalWidth, else the file's LineWidth.
  double SegmentWidth() const;

  double TeardropPValue1() const noexcept { return extras_ ? extras_->TeardropPValue1 : 0.0; }
  double TeardropPValue2() const noexcept { return extras_ ? extras_->TeardropPValue2 : 0.0; }
  std::string_view TeardropPWord() const noexcept { return extras_ ? extras_->TeardropPWord.view() : ""; }
  double TeardropNValue1() const noexcept { return extras_ ? extras_->TeardropNValue1 : 0.0; }
  double TeardropNValue2() const noexcept { return extras_ ? extras_->TeardropNValue2 : 0.0; }
  std::string_view TeardropNWord() const noexcept { return extras_ ? extras_->TeardropNWord.view() : ""; }
  std::string_view JumperName() const noexcept { return extras_ ? extras_->JumperName.view() : ""; }
  std::string_view JumperEnd() const noexcept { return extras_ ? extras_->JumperEnd.view() : ""; }
  std::string_view ReuseField1() const noexcept { return extras_ ? extras_->ReuseWord1.view() : ""; }
  std::string_view ReuseField2() const noexcept { return extras_ ? extras_->ReuseWord2.view() : ""; }
  void SetReuseField1(std::string_view text) { MutableExtras().ReuseWord1 = text; }
  void SetReuseField2(std::string_view text) { MutableExtras().ReuseWord2 = text; }
  // None while the corner has no teardrop, jumper or reuse data.
  const TPadsTrackExtras* Extras() const noexcept { return extras_.get(); }
  // Created on first use, for the reader.
  TPadsTrackExtras& MutableExtras();
  // For the record list; a field that can hold a heap block must be asked here.
  bool OwnsHeapData() const noexcept {
    return TPADSItem::OwnsHeapData() || extras_ != nullptr || ViaName.OwnsBlock();
  }

  double X = 0;
  double Y = 0;
  double Width = 0;  // 0: the connection's SignalWidth, then the file's LineWidth
  int32_t Layer = 0;
  int32_t SegmentFlags = 0;
  TShortString ViaName;
  TPadsArcDirection ArcDirection;  // "CW" or "CCW" as written
  uint8_t LayerByLetter = 0;
  uint8_t LayerLetter = 0;  // 'B', 'M', 'N' or 'T'
  uint8_t Thermal = 0;
  uint8_t Teardrop = 0;
  uint8_t TeardropP = 0;
  uint8_t TeardropN = 0;

  // What the stretch that leaves the corner is; one byte with ArcCentre, so that a corner stays as small.
  CornerStretch Stretch() const noexcept { return static_cast<CornerStretch>(meaning_ & kStretchMask); }
  void SetStretch(CornerStretch stretch) noexcept {
    meaning_ = static_cast<uint8_t>((meaning_ & ~kStretchMask) | static_cast<uint8_t>(stretch));
  }
  // The corner is the centre of an arc from the corner before it to the one after it.
  bool ArcCentre() const noexcept { return (meaning_ & kArcCentreBit) != 0; }
  void SetArcCentre() noexcept { meaning_ |= kArcCentreBit; }

 private:
  static constexpr uint8_t kStretchMask = 0x3;
  static constexpr uint8_t kArcCentreBit = 0x4;
  uint8_t meaning_ = 0;
  std::unique_ptr<TPadsTrackExtras> extras_;
};

class TPadsSignal;

// One pin-to-pin connection of a signal.
class TPadsPinPairConnection : public TPADSItem, public TPadsReuseSuffix {
 public:
  using TPADSItem::TPADSItem;

  std::string_view GetNetName() const override;
  bool MatchesScope(const TPadsScope& scope) const override;
  const TPadsPinPairConnection* AsConnection() const noexcept override { return this; }
  const TPadsSignal* Signal() const noexcept;
  const TPadsTrackOrArc* GetSegment(int64_t index) const noexcept { return Segments.Get(index); }

  // The seven values of the signal's header line, copied into every connection of the signal.
  double SignalWidth = 0;
  int32_t SignalInt1 = 0;
  double SignalNum1 = 0;
  double SignalNum2 = 0;
  int32_t SignalInt2 = 0;
  int32_t SignalInt3 = 0;
  int32_t SignalInt4 = 0;
  TShortString PinA;  // designator "." pin name
  TShortString PinB;
  TShortString ConnectionWord;
  int32_t ConnectionNumber1 = 0;
  int32_t ConnectionNumber2 = 0;
  TList_AutoDestructRecords<TPadsTrackOrArc> Segments;  // from PinA towards PinB
};

// One *SIGNAL* line. A net may be written as several of them, each with connections of its own.
struct TPadsSignalRecord {
  uint64_t Flags = 0;  // the signal flags of the later releases (they use the top bits of 32)
  int32_t Color = 0;
  TShortString DefaultVia;  // a via named on the line
  TShortString Trailer;     // the "; ..." comment, from the ";" on
  int32_t FirstConnection = 0;  // index of its first connection in the signal's Connections
};

// A net; a signal named twice in the file is one signal with the connections of both records.
class TPadsSignal : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  bool MatchesScope(const TPadsScope& scope) const override;
  const TPadsSignal* AsSignal() const noexcept override { return this; }
  const TPadsPinPairConnection* GetConnection(int64_t index) const noexcept { return Connections.Get(index); }

  TList_AutoDestructItems<TPadsPinPairConnection> Connections;
  std::vector<TPadsSignalRecord> Records;  // in file order
};

class TPADSPCBBoard;
// The *SIGNAL* lines of the board: at least its number of nets (the signals), more where a net was written
// in several records.
int64_t SignalRecordCount(const TPADSPCBBoard& board);

}  // namespace kestrane
