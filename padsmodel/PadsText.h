#pragma once
// Texts and labels: free texts of the board, texts of line items and decals, and the labels of decals,
// parts and jumpers.

#include <cstdint>
#include <memory>

#include "padsmodel/PadsItem.h"

namespace kestrane {

// The font line that follows a text or label from PowerPCB V2005 on: `STYLE[,H=n,D=n] FACE`.
struct TPadsFont {
  TShortString Style;  // Regular, Bold, Italic ...; empty when the file gives no font line
  TShortString Face;   // "<Romansim Stroke Font>" for the stroke font, else a system font's name
  int32_t Height = 0;   // H=, in the font's own units; 0 when not given
  int32_t Descent = 0;  // D=
};

class TPadsText : public TPADSItem, public TPadsReuseSuffix {
 public:
  using TPADSItem::TPADSItem;

  double X = 0;  // relative to the owner's origin for texts of a decal or line item
  double Y = 0;
  double Rotation = 0;  // degrees
  int32_t Layer = 0;
  double Height = 0;
  double Width = 0;  // stroke width
  uint8_t Mirrored = 0;
  // 0 none; 1 to 9: left, centre, right (in blocks of three) by up, centre, down.
  uint8_t Justification = 0;
  int32_t Ndim = 0;  // the dimension field after the justification (PowerPCB V4 on)
  TShortString Content;
  TPadsFont Font;
};

class TPadsLabel : public TPadsText {
 public:
  using TPadsText::TPadsText;

  struct Visibilities {
    enum : uint8_t { Value = 0, FullName = 1, NameOnly = 2, FullBoth = 3, Both = 4, NoneShown = 5 };
  };
  struct RightReadings {
    enum : uint8_t { NoneSet = 0, Ortho = 1, Angled = 2 };
  };
  uint8_t Visibility = Visibilities::NoneShown;
  uint8_t RightReading = RightReadings::NoneSet;
};

// The labels of a decal, part or jumper, in file order.
class TPADSLabelList : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  TPadsLabel* AddLabel(std::unique_ptr<TPadsLabel> label) { return labels_.Add(std::move(label)); }
  // Takes a label out without freeing it.
  std::unique_ptr<TPadsLabel> RemoveLabel(const TPadsLabel* label) { return labels_.Remove(label); }
  const TPadsLabel* GetLabel(int64_t index) const noexcept { return labels_.Get(index); }
  int32_t LabelTotal() const noexcept { return labels_.Count(); }
  const TList_AutoDestructItems<TPadsLabel>& Labels() const noexcept { return labels_; }

  int32_t Count = 0;  // labels announced by the owner's record

 private:
  TList_AutoDestructItems<TPadsLabel> labels_;
};

}  // namespace kestrane
