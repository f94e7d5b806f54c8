#include "padsmodel/PadsPlaced.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "padsmodel/PadsFile.h"

namespace kestrane {

const TPadsLabel* TPadsPart::FindRefDesLabel() const noexcept {
  for (const TPadsLabel& label : Labels.Labels())
    if (SameName(label.Content, "Ref.Des.")) return &label;
  return nullptr;
}

namespace {

// Value of the designator label (V3 and later) or of the part line; 0 when the part has no root.
template <class FromLabel, class FromLine>
double RefDesValue(const TPadsPart& part, FromLabel fromLabel, FromLine fromLine) {
  const TPadsFileStructure* root = GetFileStructure(&part);
  if (root == nullptr) return 0.0;
  if (!root->Layout().RefDesFromLabels) return fromLine();
  const TPadsLabel* label = part.FindRefDesLabel();
  return label != nullptr ? fromLabel(*label) : 0.0;
}

}  // namespace

double TPadsPart::RefDesHeight() const {
  return RefDesValue(*this, [](const TPadsLabel& l) { return l.Height; }, [] { return 0.0; });
}
double TPadsPart::RefDesWidth() const {
  return RefDesValue(*this, [](const TPadsLabel& l) { return l.Width; }, [] { return 0.0; });
}
double TPadsPart::RefDesX() const {
  return RefDesValue(*this, [](const TPadsLabel& l) { return l.X; }, [this] { return LabelX; });
}
double TPadsPart::RefDesY() const {
  return RefDesValue(*this, [](const TPadsLabel& l) { return l.Y; }, [this] { return LabelY; });
}
double TPadsPart::RefDesRotation() const {
  return RefDesValue(*this, [](const TPadsLabel& l) { return l.Rotation; }, [this] { return LabelRotation; });
}

std::string_view TPadsPart::PinName(int64_t n) const {
  const TPadsFileStructure* root = GetFileStructure(this);
  if (root == nullptr) return {};
  const TPADSPartType* type = root->Board.FindPartType(PartTypeName);
  return type != nullptr ? type->PinName(n) : std::string_view();
}

std::string_view TPadsPart::PadName(int64_t n) const {
  const std::string_view name = PinName(n);
  if (!name.empty()) return name;
  const TPadsFileStructure* root = GetFileStructure(this);
  const TPADSFootPrint* decal = root != nullptr ? root->Board.FindDecalForPart(*this) : nullptr;
  return decal != nullptr ? decal->TerminalName(n) : std::string_view();
}

uint8_t LineKind::FromKeyword(std::string_view keyword) noexcept {
  struct Entry {
    std::string_view word;
    uint8_t kind;
  };
  static constexpr std::array<Entry, 6> kWords{{
      {"LINES", Lines}, {"BOARD", Board}, {"COPCUT", CopCut}, {"KEEPOUT", Keepout}, {"COPPER", Copper},
      {"COPPOUR", CopPour},
  }};
  for (const Entry& e : kWords)
    if (SameName(e.word, keyword)) return e.kind;
  return Unknown;
}

int32_t TPADSLine::GetLayer() const {
  return Kind == LineKind::Board || Kind == LineKind::Keepout ? PadsLayer::Keepout : PadsLayer::None;
}

bool TPadsPour::IsPourOutline() const noexcept { return SameName(PourType, "POUROUT"); }

bool TPadsPourPolygon::GetArc(int64_t index, double& first, double& pointX, double& pointY, double& radius,
                              double& startDegrees, double& sweepDegrees) const {
  const TPadsLinePrimitive* corner = GetCorner(index);
  if (corner == nullptr) return false;
  // A missing neighbour (first or last corner) adds no distance.
  const TPadsLinePrimitive* before = GetCorner(index - 1);
  const TPadsLinePrimitive* after = GetCorner(index + 1);
  if (before == nullptr) before = corner;
  if (after == nullptr) after = corner;
  const TPadsAbstractComplexPolygon* shape = GetShape();
  first = 0;
  pointX = corner->X + (shape != nullptr ? shape->X : 0.0);
  pointY = corner->Y + (shape != nullptr ? shape->Y : 0.0);
  radius = std::max({std::fabs(after->X - corner->X), std::fabs(before->X - corner->X),
                     std::fabs(after->Y - corner->Y), std::fabs(before->Y - corner->Y)});
  startDegrees = corner->StartAngle / 10;
  sweepDegrees = corner->SweepAngle / 10;
  return true;
}

}  // namespace kestrane
