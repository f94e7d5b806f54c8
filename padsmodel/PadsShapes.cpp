#include "padsmodel/PadsShapes.h"

#include <algorithm>
#include <array>

#include "padsmodel/PadsFile.h"

namespace kestrane {

const TPadsAbstractPolygon* TPadsLinePrimitive::Piece() const noexcept {
  return Owner != nullptr ? Owner->AsPiece() : nullptr;
}

int32_t TPadsLinePrimitive::GetLayer() const {
  if (const TPadsAbstractComplexPolygon* shape = GetShape()) {
    const int32_t layer = shape->GetLayer();
    if (layer != PadsLayer::None) return layer;
  }
  const TPadsAbstractPolygon* piece = Piece();
  return piece != nullptr ? piece->GetLayer() : PadsLayer::None;
}

const TPadsAbstractComplexPolygon* TPadsLinePrimitive::GetShape() const {
  const TPadsAbstractPolygon* piece = Piece();
  return piece != nullptr ? piece->GetShape() : nullptr;
}

double TPadsLinePrimitive::CornerWidth() const {
  const TPadsAbstractPolygon* piece = Piece();
  if (piece != nullptr && piece->Width != 0) return piece->Width;
  const TPadsFileStructure* root = GetFileStructure(this);
  return root != nullptr ? root->LineWidth : 0.0;
}

bool TPadsLinePrimitive::IsKeepoutCorner() const {
  const TPadsAbstractPolygon* piece = Piece();
  return piece != nullptr && (piece->Kind == PieceKind::KeepoutClosed || piece->Kind == PieceKind::KeepoutCircle);
}

TPadsAbstractComplexPolygon::~TPadsAbstractComplexPolygon() = default;

const TPadsAbstractPolygon* TPadsAbstractComplexPolygon::GetPiece(int64_t index) const noexcept {
  return Pieces.Get(index);
}

uint8_t PieceKind::FromKeyword(std::string_view keyword) noexcept {
  static constexpr std::array<TKeywordKind, 14> kWords{{
      {"OPEN", Open},          {"CLOSED", Closed},        {"CIRCLE", Circle},
      {"CIRCUT", Circle},      {"COPOPN", CopOpen},       {"COPCLS", CopClosed},
      {"COPCUT", CopCut},      {"BRDCLS", BoardClosed},   {"BRDCIR", BoardCircle},
      {"COPCIR", CopCircle},   {"COPCCO", CopCircleCut},  {"CIRCUR", CircleCut},
      {"KPTCLS", KeepoutClosed}, {"KPTCIR", KeepoutCircle},
  }};
  return KindOfKeyword(kWords, keyword, Unknown);
}

uint8_t PieceKind::FromDimensionKeyword(std::string_view keyword) noexcept {
  static constexpr std::array<TKeywordKind, 7> kWords{{
      {"BASPNT", BasePoint},   {"ARWLN1", ArrowLine1},         {"ARWLN2", ArrowLine2},
      {"ARWHD1", ArrowHead1},  {"ARWHD2", ArrowHead2},         {"EXTLN1", ExtensionLine1},
      {"EXTLN2", ExtensionLine2},
  }};
  return KindOfKeyword(kWords, keyword, Unknown);
}

int32_t TPadsAbstractPolygon::GetLayer() const {
  if ((Kind == PieceKind::KeepoutClosed || Kind == PieceKind::KeepoutCircle) &&
      (Layer == PadsLayer::All || Layer == PadsLayer::Inner)) {
    const TPadsFileStructure* root = GetFileStructure(this);
    if (root != nullptr && root->Layout().KeepoutOnAllOrInner) return PadsLayer::Keepout;
  }
  return Layer;
}

const TPadsAbstractComplexPolygon* TPadsAbstractPolygon::GetShape() const {
  return Owner != nullptr ? Owner->AsComplexShape() : nullptr;
}

const TPadsRule* TPadsAbstractPolygon::FindRule(int32_t category) const {
  const TPadsAbstractComplexPolygon* shape = GetShape();
  if (shape == nullptr || shape->NetName.empty()) return nullptr;
  const TPadsFileStructure* root = GetFileStructure(this);
  if (root == nullptr) return nullptr;
  const TPadsSignal* signal = root->Board.FindSignal(shape->NetName);
  return signal != nullptr ? signal->FindRule(category) : nullptr;
}

uint8_t TPadsLinePolygon::Restriction::FromLetter(char letter) noexcept {
  switch (letter) {
    case 'P':
      return Placement;
    case 'H':
      return Height;
    case 'R':
      return Route;
    case 'C':
      return Copper;
    case 'V':
      return Via;
    case 'T':
      return TestPoint;
    case 'A':
      return Accordion;
    default:
      return 0;
  }
}

bool TPadsLinePolygon::GetArc(int64_t index, double& first, double& pointX, double& pointY, double& radius,
                              double& startDegrees, double& sweepDegrees) const {
  const TPadsLinePrimitive* corner = GetCorner(index);
  if (corner == nullptr) return false;
  const TPadsAbstractComplexPolygon* shape = GetShape();
  const double originX = shape != nullptr ? shape->X : 0.0;
  const double originY = shape != nullptr ? shape->Y : 0.0;
  radius = std::max((corner->BoxX2 - corner->BoxX1) / 2, (corner->BoxY2 - corner->BoxY1) / 2);
  first = radius;
  pointX = corner->BoxX1 + originX;
  pointY = corner->BoxY1 + originY;
  startDegrees = corner->StartAngle / 10;
  sweepDegrees = corner->SweepAngle / 10;
  return true;
}

}  // namespace kestrane
