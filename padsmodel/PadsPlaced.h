#pragma once
// The objects placed on the board: parts and jumpers with their labels, *LINES* items, pours, clusters.

#include <cstdint>
#include <vector>

#include "padsmodel/PadsItem.h"
#include "padsmodel/PadsShapes.h"
#include "padsmodel/PadsText.h"

namespace kestrane {

class TPADSPartType;

// One attribute of ATTRIBUTE VALUES: its name (blanks kept, quotes taken off) and its value as written.
struct TPadsAttribute {
  TShortString Name;
  TShortString Value;
};

// Base of parts and jumpers.
class TPadsLabeledItem : public TPADSItem {
 public:
  explicit TPadsLabeledItem(TPADSItem* owner) : TPADSItem(owner), Labels(this) {}

  double X = 0;
  double Y = 0;
  double Rotation = 0;  // degrees
  int32_t LabelCount = 0;  // announced (PowerPCB V3 and later)
  TPADSLabelList Labels;
};

// A placed part, kept in the board's Parts by its reference designator.
class TPadsPart : public TPadsLabeledItem, public TPadsReuseSuffix {
 public:
  using TPadsLabeledItem::TPadsLabeledItem;

  // The reference designator's label ("Ref.Des.") for PowerPCB V3 and later, else the part line's values.
  // Each is 0 when the part is not attached to a root.
  double RefDesHeight() const;
  double RefDesWidth() const;
  double RefDesX() const;
  double RefDesY() const;
  double RefDesRotation() const;
  // The first label whose content is "Ref.Des." (ignoring case), none when there is none.
  const TPadsLabel* FindRefDesLabel() const noexcept;
  // The pin name of terminal n from the part's type; empty when there is none.
  std::string_view PinName(int64_t n) const;
  // The name connections give terminal n: the part type's pin name, else the name on the terminal's
  // T line in the part's decal; empty when neither names it (pins are then known by number).
  std::string_view PadName(int64_t n) const;

  TShortString PartTypeName;  // optionally followed by "@" and a decal name
  uint8_t Glued = 0;          // U 0, G 1
  uint8_t Mirrored = 0;       // N 0, M 1 (bottom side)
  int32_t AltDecalIndex = 0;  // zero-based position in the part type's DecalNames
  // From PowerPCB V3 on these are the cluster id, the cluster attribute and the brother id.
  int32_t ExtraNumber1 = 0;
  int32_t ExtraNumber2 = 0;
  TShortString ExtraText;
  double LabelX = 0;  // designator position on the part line (below PowerPCB V3)
  double LabelY = 0;
  double LabelRotation = 0;
  // From the PART blocks of ATTRIBUTE VALUES in *MISC*, in file order.
  std::vector<TPadsAttribute> Attributes;
};

class TPadsJumper : public TPadsLabeledItem {
 public:
  using TPadsLabeledItem::TPadsLabeledItem;

  TShortString JumperWord1;
  double JumperNumber1 = 0;
  double JumperNumber2 = 0;
  double JumperNumber3 = 0;
  TShortString JumperWord2;
  TShortString JumperWord3;
};

struct LineKind {
  enum : uint8_t { Lines = 0, Board = 1, Copper = 2, CopCut = 3, CopPour = 4, Keepout = 5, DrawingD = 6,
                   Unknown = 255 };
  // The kind of a *LINES* item keyword, ignoring case (kind 6 is decided by the name); Unknown for others.
  static uint8_t FromKeyword(std::string_view keyword) noexcept;
};

// A *LINES* item: drawing, board outline, copper, cut-out, pour outline or keep-out.
class TPADSLine : public TPadsAbstractComplexPolygon, public TPadsReuseSuffix {
 public:
  using TPadsAbstractComplexPolygon::TPadsAbstractComplexPolygon;

  // Board outlines and keep-outs are on the keep-out layer code; other items have no layer of their own.
  int32_t GetLayer() const override;

  uint8_t Kind = LineKind::Lines;
};

class TPadsPour : public TPadsAbstractComplexPolygon, public TPadsReuseSuffix {
 public:
  using TPadsAbstractComplexPolygon::TPadsAbstractComplexPolygon;

  bool IsPourOutline() const noexcept;  // PourType "POUROUT", ignoring case

  TShortString PourType;
  TShortString PourWord2;
  TShortString PourWord3;
};

// One piece of a pour; its arc corners hold the centre.
class TPadsPourPolygon : public TPadsAbstractPolygon {
 public:
  using TPadsAbstractPolygon::TPadsAbstractPolygon;

  bool GetArc(int64_t index, double& first, double& pointX, double& pointY, double& radius, double& startDegrees,
              double& sweepDegrees) const override;

  TShortString PieceType;
  int32_t PointCount = 0;
  int32_t ArcCount = 0;
};

class TPadsCluster : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  TShortString ClusterName;  // the item's Name stays empty
  double X = 0;
  double Y = 0;
  int32_t ClusterNumber1 = 0;
  int32_t ClusterNumber2 = 0;
  int32_t ClusterNumber3 = 0;
  TShortString ClusterWord1;
  TShortString ClusterWord2;
  TShortString ClusterWord3;
};

}  // namespace kestrane
