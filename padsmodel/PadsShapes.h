#pragma once
// The shapes that decals, line items and pours are built from: a complex shape made of pieces and texts,
// a piece made of corners.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "padsmodel/PadsItem.h"
#include "padsmodel/PadsText.h"

namespace kestrane {

class TPadsAbstractPolygon;
class TPADSFootPrint;

// One corner of a piece (of a decal, line item or pour). Held by value in its piece.
class TPadsLinePrimitive final : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;
  TPadsLinePrimitive(TPadsLinePrimitive&&) noexcept = default;
  TPadsLinePrimitive& operator=(TPadsLinePrimitive&&) noexcept = default;

  struct Kinds {
    enum : uint8_t { Point = 0, ArcStart = 1 };
  };

  // The shape's layer, or the piece's when the shape has none of its own.
  int32_t GetLayer() const override;
  const TPadsAbstractComplexPolygon* GetShape() const override;

  const TPadsAbstractPolygon* Piece() const noexcept;
  // The piece's width, or the file's LineWidth when the piece gives 0.
  double CornerWidth() const;
  bool IsKeepoutCorner() const;
  // For the record list: the fields of its own are plain values (a field that can hold a heap block must
  // be asked here).
  bool OwnsHeapData() const noexcept { return TPADSItem::OwnsHeapData(); }

  uint8_t Kind = Kinds::Point;
  double X = 0;  // relative to the shape's origin
  double Y = 0;
  double StartAngle = 0;  // tenths of a degree
  double SweepAngle = 0;
  double BoxX1 = 0;  // the box of the arc's circle (decal and line-item arcs)
  double BoxY1 = 0;
  double BoxX2 = 0;
  double BoxY2 = 0;
};

// An item made of pieces and texts, placed at an origin. Base of decals, line items and pours.
class TPadsAbstractComplexPolygon : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;
  ~TPadsAbstractComplexPolygon() override;

  const TPadsAbstractComplexPolygon* GetShape() const override { return this; }
  const TPadsAbstractComplexPolygon* AsComplexShape() const noexcept override { return this; }
  // The shape as a decal; none for line items and pours.
  virtual const TPADSFootPrint* AsFootPrint() const noexcept { return nullptr; }
  const TPadsAbstractPolygon* GetPiece(int64_t index) const noexcept;

  double X = 0;
  double Y = 0;
  TShortString NetName;
  int32_t PieceCount = 0;  // announced by the record header
  int32_t TextCount = 0;
  int16_t TagGroupCount = 0;  // the groups TAG records opened in the shape
  int16_t OpenTagGroup = 0;   // while the shape is read: the group a TAG record opened and none closed yet
  TList_AutoDestructItems<TPadsAbstractPolygon> Pieces;
  TList_AutoDestructItems<TPadsText> Texts;
};

// A keyword and the kind it stands for, in the keyword tables of the model's kinds.
struct TKeywordKind {
  std::string_view word;
  uint8_t kind;
};

// The kind of `keyword` in the table, ignoring case; `otherwise` when no row has it.
template <size_t N>
uint8_t KindOfKeyword(const std::array<TKeywordKind, N>& words, std::string_view keyword, uint8_t otherwise) noexcept {
  for (const TKeywordKind& e : words)
    if (SameName(e.word, keyword)) return e.kind;
  return otherwise;
}

// Piece kinds of decals and line items (pours name their pieces by text).
struct PieceKind {
  enum : uint8_t {
    Open = 0,
    Closed = 1,
    Circle = 2,  // CIRCLE, CIRCUT
    CopOpen = 3,
    CopClosed = 4,
    CopCut = 5,
    BoardClosed = 6,
    BoardCircle = 7,
    CopCircle = 8,
    CopCircleCut = 9,  // COPCCO
    CircleCut = 10,    // CIRCUR
    KeepoutClosed = 11,
    KeepoutCircle = 12,
    // The parts of a dimension (PowerPCB V4 on): its base points, arrow lines and heads, extension lines.
    BasePoint = 13,
    ArrowLine1 = 14,
    ArrowLine2 = 15,
    ArrowHead1 = 16,
    ArrowHead2 = 17,
    ExtensionLine1 = 18,
    ExtensionLine2 = 19,
    Unknown = 255,
  };
  // The kind of a piece keyword, ignoring case; Unknown when it is none.
  static uint8_t FromKeyword(std::string_view keyword) noexcept;
  // The same for the keywords of dimension parts (BASPNT, ARWLN1 ...), which older releases do not know.
  static uint8_t FromDimensionKeyword(std::string_view keyword) noexcept;
  static bool IsDimension(uint8_t kind) noexcept { return kind >= BasePoint && kind <= ExtensionLine2; }
  static bool IsCopper(uint8_t kind) noexcept {
    return kind == CopOpen || kind == CopClosed || kind == CopCut || kind == CopCircle || kind == CopCircleCut;
  }
  static bool IsKeepout(uint8_t kind) noexcept { return kind == KeepoutClosed || kind == KeepoutCircle; }
};

// One piece: an open or closed outline made of corners.
class TPadsAbstractPolygon : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  // The arc that starts at corner `index`: its box corner (or centre) in shape coordinates plus the shape
  // origin, the radius, and the start and sweep in degrees. False when there is no such corner.
  virtual bool GetArc(int64_t index, double& first, double& pointX, double& pointY, double& radius,
                      double& startDegrees, double& sweepDegrees) const = 0;

  // Layer, except that keep-out pieces on ALL or INNER of PowerPCB V3 and later files are on the keep-out.
  int32_t GetLayer() const override;
  const TPadsAbstractComplexPolygon* GetShape() const override;
  const TPadsAbstractPolygon* AsPiece() const noexcept override { return this; }
  // The rule of the signal named by the shape's NetName.
  const TPadsRule* FindRule(int32_t category) const override;

  const TPadsLinePrimitive* GetCorner(int64_t index) const noexcept { return Corners.Get(index); }

  uint8_t Kind = PieceKind::Open;
  int16_t LineStyle = 0;  // the line style field before the layer (PowerPCB V9.4 on)
  // The group of TAG records the piece stands in, numbered from 1 within its shape; 0 when in none.
  int16_t TagGroup = 0;
  int32_t PinNumber = -1;      // copper pieces of decals: the 0-based terminal they belong to; -1 none
  int32_t DimensionFlags = 0;  // dimension parts: the flag after the layer (2048, 4096 ...)
  int32_t CornerCount = 0;     // announced
  double Width = 0;         // 0: the file's LineWidth
  int32_t Layer = 0;
  TShortString Tag;  // decal pieces: the token after the layer
  TList_AutoDestructRecords<TPadsLinePrimitive> Corners;
};

// A piece of a decal or of a line item.
class TPadsLinePolygon : public TPadsAbstractPolygon {
 public:
  using TPadsAbstractPolygon::TPadsAbstractPolygon;

  // Keep-out restriction bits (KPTCLS, KPTCIR).
  struct Restriction {
    enum : uint8_t { Placement = 1, Height = 2, Route = 4, Copper = 8, Via = 16, TestPoint = 32, Accordion = 64 };
    // The bit of a restriction letter (case counts); 0 for any other character.
    static uint8_t FromLetter(char letter) noexcept;
  };

  bool GetArc(int64_t index, double& first, double& pointX, double& pointY, double& radius, double& startDegrees,
              double& sweepDegrees) const override;

  uint8_t Restrictions = 0;
};

}  // namespace kestrane
