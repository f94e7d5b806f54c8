// Layers of shapes and corners, arcs, designator labels of parts, route widths and rule scopes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "tests/support/Formats.h"

namespace kestrane {
namespace {

TEST(ShapeLayerTest, CornersTakeTheKeepoutOrThePieceLayer) {
  struct Case {
    const char* what;
    uint8_t format;
    bool lineItem;        // a *LINES* item, else a decal
    uint8_t lineKind;     // for line items
    uint8_t pieceKind;
    int32_t pieceLayer;
    int32_t pieceResult;  // GetLayer of the piece
    int32_t cornerResult;
  };
  const std::vector<Case> cases = {
      {"drawing line", 14, true, LineKind::Lines, PieceKind::Open, 20, 20, 20},
      {"board outline", 14, true, LineKind::Board, PieceKind::BoardClosed, 0, 0, -120},
      {"keep-out item", 14, true, LineKind::Keepout, PieceKind::KeepoutClosed, 1, 1, -120},
      {"D_ drawing", 14, true, LineKind::DrawingD, PieceKind::Open, 26, 26, 26},
      {"decal keep-out on ALL, V3.5", 14, false, 0, PieceKind::KeepoutClosed, -150, -120, -130},
      {"keep-out on INNER in a line item, V5", 15, true, LineKind::Lines, PieceKind::KeepoutCircle, -140, -120, -120},
      {"keep-out on ALL, V2: no keep-out code", 12, true, LineKind::Lines, PieceKind::KeepoutClosed, -150, -150, -150},
      {"closed piece on ALL stays", 14, true, LineKind::Lines, PieceKind::Closed, -150, -150, -150},
      {"keep-out on TOP stays", 14, true, LineKind::Lines, PieceKind::KeepoutClosed, -100, -100, -100},
  };
  for (const Case& c : cases) {
    TPadsFileStructure root;
    root.SetFormat(test::FormatOfCode(c.format));
    TPadsAbstractComplexPolygon* shape = nullptr;
    if (c.lineItem) {
      auto line = std::make_unique<TPADSLine>(&root.Board);
      line->Kind = c.lineKind;
      shape = root.Board.Lines.AddPadsItemObject("L", std::move(line));
    } else {
      shape = root.Board.Decals.AddPadsItemObject("D", std::make_unique<TPADSFootPrint>(&root.Board));
    }
    auto piece = std::make_unique<TPadsLinePolygon>(shape);
    piece->Kind = c.pieceKind;
    piece->Layer = c.pieceLayer;
    piece->Corners.Add(TPadsLinePrimitive(piece.get()));
    const TPadsLinePolygon* p = piece.get();
    shape->Pieces.Add(std::move(piece));
    EXPECT_EQ(p->GetLayer(), c.pieceResult) << c.what;
    EXPECT_EQ(p->GetCorner(0)->GetLayer(), c.cornerResult) << c.what;
    EXPECT_EQ(p->GetCorner(0)->GetShape(), p->GetShape()) << c.what;
    EXPECT_EQ(p->GetCorner(0)->IsKeepoutCorner(),
              c.pieceKind == PieceKind::KeepoutClosed || c.pieceKind == PieceKind::KeepoutCircle)
        << c.what;
  }
}

TEST(ShapeTest, CornerWidthAndArcs) {
  TPadsFileStructure root;
  root.LineWidth = 8;
  auto line = std::make_unique<TPADSLine>(&root.Board);
  line->X = 1000;
  line->Y = 2000;
  auto piece = std::make_unique<TPadsLinePolygon>(line.get());
  TPadsLinePrimitive arc(piece.get());
  arc.Kind = TPadsLinePrimitive::Kinds::ArcStart;
  arc.StartAngle = 900;
  arc.SweepAngle = -1800;
  arc.BoxX1 = -50;
  arc.BoxY1 = -50;
  arc.BoxX2 = 50;
  arc.BoxY2 = 50;
  piece->Corners.Add(std::move(arc));
  TPadsLinePrimitive flat(piece.get());
  flat.BoxX1 = 0;
  flat.BoxY1 = 0;
  flat.BoxX2 = 40;
  flat.BoxY2 = 100;
  piece->Corners.Add(std::move(flat));
  TPadsLinePolygon* p = piece.get();
  line->Pieces.Add(std::move(piece));
  root.Board.Lines.AddPadsItemObject("L", std::move(line));

  double first, x, y, radius, start, sweep;
  ASSERT_TRUE(p->GetArc(0, first, x, y, radius, start, sweep));
  EXPECT_EQ(radius, 50);
  EXPECT_EQ(first, 50);
  EXPECT_EQ(x, 950);
  EXPECT_EQ(y, 1950);
  EXPECT_EQ(start, 90);
  EXPECT_EQ(sweep, -180);
  ASSERT_TRUE(p->GetArc(1, first, x, y, radius, start, sweep));
  EXPECT_EQ(radius, 50);  // the larger half of the box
  EXPECT_FALSE(p->GetArc(2, first, x, y, radius, start, sweep));
  EXPECT_FALSE(p->GetArc(-1, first, x, y, radius, start, sweep));

  EXPECT_EQ(p->GetCorner(0)->CornerWidth(), 8);  // piece width 0: the file's line width
  p->Width = 12;
  EXPECT_EQ(p->GetCorner(0)->CornerWidth(), 12);
}

TEST(PourTest, ArcRadiusFromTheNeighbours) {
  TPadsFileStructure root;
  auto pour = std::make_unique<TPadsPour>(&root.Board);
  pour->X = 100;
  pour->Y = 200;
  pour->PourType = "pourout";
  auto piece = std::make_unique<TPadsPourPolygon>(pour.get());
  const std::vector<std::pair<double, double>> points = {{0, 10}, {0, 0}, {10, 0}};
  for (auto [x, y] : points) {
    TPadsLinePrimitive corner(piece.get());
    corner.X = x;
    corner.Y = y;
    corner.StartAngle = 900;
    corner.SweepAngle = -900;
    piece->Corners.Add(std::move(corner));
  }
  const TPadsPourPolygon* p = piece.get();
  pour->Pieces.Add(std::move(piece));
  const TPadsPour* stored = root.Board.Pours.AddPadsItemObject("P", std::move(pour));
  EXPECT_TRUE(stored->IsPourOutline());

  struct Case {
    int64_t index;
    bool found;
    double x, y, radius;
  };
  for (const Case& c : std::vector<Case>{{1, true, 100, 200, 10}, {0, true, 100, 210, 10}, {2, true, 110, 200, 10},
                                         {3, false, 0, 0, 0}}) {
    double first = -1, x = 0, y = 0, radius = 0, start = 0, sweep = 0;
    EXPECT_EQ(p->GetArc(c.index, first, x, y, radius, start, sweep), c.found) << c.index;
    if (!c.found) continue;
    EXPECT_EQ(first, 0) << c.index;
    EXPECT_EQ(x, c.x) << c.index;
    EXPECT_EQ(y, c.y) << c.index;
    EXPECT_EQ(radius, c.radius) << c.index;
    EXPECT_EQ(start, 90) << c.index;
    EXPECT_EQ(sweep, -90) << c.index;
  }
}

TEST(PartTest, DesignatorFromLabelsOrPartLine) {
  struct Case {
    const char* what;
    uint8_t format;
    std::vector<std::string> labels;  // contents; label i is at x = 10 * (i + 1)
    double x, height;
  };
  const std::vector<Case> cases = {
      {"V5 with Ref.Des. second", 15, {"Part Type", "Ref.Des.", "REF.DES."}, 20, 2},
      {"V5 without Ref.Des.", 15, {"Part Type"}, 0, 0},
      {"V3 ignoring case", 13, {"ref.des."}, 10, 1},
      {"V2 from the part line", 12, {"Ref.Des."}, 555, 0},
  };
  for (const Case& c : cases) {
    TPadsFileStructure root;
    root.SetFormat(test::FormatOfCode(c.format));
    auto part = std::make_unique<TPadsPart>(&root.Board);
    part->LabelX = 555;
    part->LabelY = 666;
    part->LabelRotation = 90;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      auto label = std::make_unique<TPadsLabel>(&part->Labels);
      label->Content = c.labels[i];
      label->X = 10.0 * static_cast<double>(i + 1);
      label->Y = label->X + 1;
      label->Rotation = label->X + 2;
      label->Height = static_cast<double>(i + 1);
      label->Width = 0.5;
      part->Labels.AddLabel(std::move(label));
    }
    const TPadsPart* p = root.Board.Parts.AddPadsItemObject("U1", std::move(part));
    const bool fromLine = c.format < 13;
    EXPECT_EQ(p->RefDesX(), c.x) << c.what;
    EXPECT_EQ(p->RefDesY(), fromLine ? 666 : (c.x == 0 ? 0 : c.x + 1)) << c.what;
    EXPECT_EQ(p->RefDesRotation(), fromLine ? 90 : (c.x == 0 ? 0 : c.x + 2)) << c.what;
    EXPECT_EQ(p->RefDesHeight(), c.height) << c.what;
    EXPECT_EQ(p->RefDesWidth(), c.height == 0 ? 0 : 0.5) << c.what;
  }
  TPadsPart loose(nullptr);
  loose.LabelX = 5;
  EXPECT_EQ(loose.RefDesX(), 0);
}

TEST(PartTest, PinNamesThroughThePartType) {
  TPadsFileStructure root;
  auto type = std::make_unique<TPADSPartType>(&root.Board);
  type->PinNames = {"A", "K"};
  root.Board.PartTypes.AddPadsItemObject("DIODE", std::move(type));
  TPadsPart part(&root.Board);
  part.PartTypeName = "diode@SOD80";
  EXPECT_EQ(part.PinName(2), "K");
  EXPECT_EQ(part.PinName(3), "");
  part.PartTypeName = "OTHER";
  EXPECT_EQ(part.PinName(1), "");
}

TEST(LabelListTest, RemoveTakesTheLabelOut) {
  TPADSLabelList list(nullptr);
  auto* first = list.AddLabel(std::make_unique<TPadsLabel>(&list));
  auto* second = list.AddLabel(std::make_unique<TPadsLabel>(&list));
  EXPECT_EQ(second->Visibility, TPadsLabel::Visibilities::NoneShown);
  std::unique_ptr<TPadsLabel> taken = list.RemoveLabel(second);
  EXPECT_EQ(taken.get(), second);
  EXPECT_EQ(list.LabelTotal(), 1);
  EXPECT_EQ(list.GetLabel(0), first);
  EXPECT_EQ(list.RemoveLabel(second), nullptr);
}

TEST(LineKindTest, Keywords) {
  const std::vector<std::pair<const char*, uint8_t>> cases = {
      {"LINES", 0}, {"board", 1}, {"COPPER", 2}, {"COPCUT", 3}, {"COPPOUR", 4}, {"KeepOut", 5}, {"LINE", 255}};
  for (const auto& [word, kind] : cases) EXPECT_EQ(LineKind::FromKeyword(word), kind) << word;
}

TEST(RouteTest, SegmentWidthFallsBackToSignalThenFile) {
  struct Case {
    double corner, signal, file, result;
  };
  for (const Case& c : std::vector<Case>{{0, 12, 8, 12}, {0, 0, 8, 8}, {5, 12, 8, 5}, {0, 0, 0, 0}}) {
    TPadsFileStructure root;
    root.LineWidth = c.file;
    auto signal = std::make_unique<TPadsSignal>(&root.Board);
    signal->Name = "N1";
    auto connection = std::make_unique<TPadsPinPairConnection>(signal.get());
    connection->SignalWidth = c.signal;
    TPadsTrackOrArc corner(connection.get());
    corner.Width = c.corner;
    const TPadsTrackOrArc& stored = connection->Segments.Add(std::move(corner));
    signal->Connections.Add(std::move(connection));
    root.Board.Signals.AddPadsItemObject("N1", std::move(signal));
    EXPECT_EQ(stored.SegmentWidth(), c.result) << c.corner << " " << c.signal << " " << c.file;
    EXPECT_EQ(stored.GetNetName(), "N1");
  }
}

TEST(RouteTest, CornerExtrasAreMadeOnDemand) {
  TPadsTrackOrArc corner(nullptr);
  EXPECT_EQ(corner.Extras(), nullptr);
  EXPECT_EQ(corner.JumperName(), "");
  EXPECT_EQ(corner.TeardropPValue1(), 0);
  corner.MutableExtras().JumperName = "J1";
  corner.MutableExtras().JumperEnd = "S";
  corner.MutableExtras().TeardropNValue2 = 25;
  EXPECT_EQ(corner.JumperName(), "J1");
  EXPECT_EQ(corner.JumperEnd(), "S");
  EXPECT_EQ(corner.TeardropNValue2(), 25);
  EXPECT_EQ(corner.GetNetName(), "");
  EXPECT_EQ(corner.ReuseField1(), "");
  corner.SetReuseField2("sig");
  EXPECT_EQ(corner.ReuseField1(), "");
  EXPECT_EQ(corner.ReuseField2(), "sig");
  EXPECT_EQ(corner.JumperName(), "J1");
  // Plain corners stay small: millions of them on a large board.
  EXPECT_LE(sizeof(TPadsTrackOrArc), 80u);
}

// The arc word keeps its spelling in a byte: every case mix of the two words, and nothing else.
TEST(RouteTest, ArcWordKeepsItsSpelling) {
  struct Case {
    const char* text;
    const char* kept;
    bool clockwise;  // what the translator asks: the word is "CW", ignoring case
    bool counter;    // ... "CCW"
  };
  const std::vector<Case> cases = {
      {"CW", "CW", true, false},      {"cw", "cw", true, false},      {"cW", "cW", true, false},
      {"Cw", "Cw", true, false},      {"CCW", "CCW", false, true},    {"ccw", "ccw", false, true},
      {"cCw", "cCw", false, true},    {"CcW", "CcW", false, true},    {"ccW", "ccW", false, true},
      {"", "", false, false},         {"C", "", false, false},        {"W", "", false, false},
      {"CWW", "", false, false},      {"CCCW", "", false, false},     {"WC", "", false, false},
      {"CLOCKWISE", "", false, false}, {"C W", "", false, false},     {"DW", "", false, false},
  };
  for (const Case& c : cases) {
    TPadsTrackOrArc corner(nullptr);
    corner.ArcDirection = c.text;
    EXPECT_EQ(corner.ArcDirection.view(), c.kept) << c.text;
    EXPECT_EQ(corner.ArcDirection.empty(), *c.kept == '\0') << c.text;
    EXPECT_EQ(SameName(corner.ArcDirection, "CW"), c.clockwise) << c.text;
    EXPECT_EQ(SameName(corner.ArcDirection, "CCW"), c.counter) << c.text;
    // A word once kept can be replaced, also by none.
    corner.ArcDirection = "ccw";
    corner.ArcDirection = c.text;
    EXPECT_EQ(corner.ArcDirection, c.kept) << c.text;
  }
}

// A list frees its block without visiting the corners while none holds a heap block of its own; one
// that does (at any position, of any field) must have every corner destroyed, or its text leaks (the
// sanitizer build reports it). The corners must also come through the list's growth unchanged.
TEST(RouteTest, CornerListsKeepAndFreeWhatTheirCornersHold) {
  struct Case {
    const char* what;
    int at;  // the corner that holds a heap block; -1: none does
    void (*give)(TPadsTrackOrArc&);
  };
  const std::vector<Case> cases = {
      {"plain corners only", -1, nullptr},
      {"a long via name first", 0, [](TPadsTrackOrArc& k) { k.ViaName = "STANDARDVIA"; }},
      {"a jumper in the middle", 20, [](TPadsTrackOrArc& k) { k.MutableExtras().JumperName = "J1"; }},
      {"a reuse suffix last", 39, [](TPadsTrackOrArc& k) { k.SetReuseField1("REUSE"); }},
      {"a long name", 7, [](TPadsTrackOrArc& k) { k.Name = "a name of some length"; }},
      {"a teardrop word", 33, [](TPadsTrackOrArc& k) { k.MutableExtras().TeardropNWord = "WORD"; }},
  };
  for (const Case& c : cases) {
    TPadsPinPairConnection connection(nullptr);
    for (int k = 0; k < 40; ++k) {  // no Reserve: the list grows several times
      TPadsTrackOrArc corner(&connection);
      corner.X = k;
      corner.ViaName = k % 3 == 0 ? "VIA" : "";
      if (k == c.at) c.give(corner);
      connection.Segments.Add(std::move(corner));
    }
    ASSERT_EQ(connection.Segments.Count(), 40) << c.what;
    int k = 0;
    for (const TPadsTrackOrArc& corner : connection.Segments) {
      EXPECT_EQ(corner.X, k) << c.what;
      EXPECT_EQ(corner.Connection(), &connection) << c.what;
      if (k != c.at) {
        EXPECT_EQ(corner.ViaName, k % 3 == 0 ? "VIA" : "") << c.what << " " << k;
      }
      ++k;
    }
    if (c.at >= 0) {
      const TPadsTrackOrArc& held = *connection.Segments.Get(c.at);
      EXPECT_TRUE(held.ViaName == "STANDARDVIA" || held.JumperName() == "J1" || held.ReuseField1() == "REUSE" ||
                  held.Name == "a name of some length" || held.TeardropNWord() == "WORD")
          << c.what;
    }
  }
}

// Corners, pieces and connections find their owner by its kind: an owner of another kind (or none) is
// no piece, shape, connection or signal, and every kind derived from the one asked for is one.
TEST(OwnerLinkTest, OwnersAreFoundByTheirKind) {
  TPadsCluster other(nullptr);
  TPADSLine line(nullptr);
  TPadsPour pour(nullptr);
  TPADSFootPrint decal(nullptr);
  TPadsLinePolygon linePiece(&line);
  TPadsPourPolygon pourPiece(&pour);
  TPadsSignal signal(nullptr);
  TPadsPinPairConnection connection(&signal);
  struct Case {
    const char* what;
    TPADSItem* owner;
    const TPadsAbstractPolygon* piece;               // what a shape corner under the owner finds
    const TPadsAbstractComplexPolygon* shape;        // what a piece under the owner finds
    const TPadsPinPairConnection* connection;        // what a route corner finds
    const TPadsSignal* signal;                       // what a connection finds
  };
  const std::vector<Case> cases = {
      {"no owner", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"a cluster", &other, nullptr, nullptr, nullptr, nullptr},
      {"a line item", &line, nullptr, &line, nullptr, nullptr},
      {"a pour", &pour, nullptr, &pour, nullptr, nullptr},
      {"a decal", &decal, nullptr, &decal, nullptr, nullptr},
      {"a line piece", &linePiece, &linePiece, nullptr, nullptr, nullptr},
      {"a pour piece", &pourPiece, &pourPiece, nullptr, nullptr, nullptr},
      {"a signal", &signal, nullptr, nullptr, nullptr, &signal},
      {"a connection", &connection, nullptr, nullptr, &connection, nullptr},
  };
  for (const Case& c : cases) {
    const TPadsLinePrimitive shapeCorner(c.owner);
    EXPECT_EQ(shapeCorner.Piece(), c.piece) << c.what;
    EXPECT_EQ(shapeCorner.GetShape(), c.piece != nullptr ? c.piece->GetShape() : nullptr) << c.what;
    const TPadsLinePolygon piece(c.owner);
    EXPECT_EQ(piece.GetShape(), c.shape) << c.what;
    const TPadsTrackOrArc routeCorner(c.owner);
    EXPECT_EQ(routeCorner.Connection(), c.connection) << c.what;
    const TPadsPinPairConnection link(c.owner);
    EXPECT_EQ(link.Signal(), c.signal) << c.what;
  }
  EXPECT_EQ(linePiece.GetShape(), &line);
  EXPECT_EQ(TPadsLinePrimitive(&pourPiece).GetShape(), &pour);
  EXPECT_EQ(decal.AsFootPrint(), &decal);
  EXPECT_EQ(line.AsFootPrint(), nullptr);
  EXPECT_EQ(pour.AsFootPrint(), nullptr);
}

TEST(ScopeTest, SignalsAndConnections) {
  TPadsFileStructure root;
  auto signal = std::make_unique<TPadsSignal>(&root.Board);
  signal->Name = "Gnd";
  auto connection = std::make_unique<TPadsPinPairConnection>(signal.get());
  connection->PinA = "U1.1";
  connection->PinB = "U2.3";
  const TPadsPinPairConnection* c = signal->Connections.Add(std::move(connection));
  const TPadsSignal* s = root.Board.Signals.AddPadsItemObject("Gnd", std::move(signal));

  struct Case {
    uint8_t kind;
    const char* text;
    bool signal, connection;
  };
  const std::vector<Case> cases = {
      {TPadsScope::Default, "DEFAULT", true, true},
      {TPadsScope::Net, "Gnd", true, true},
      {TPadsScope::Net, "GND", false, false},  // exact
      {TPadsScope::Connection, "U1.1,U2.3", false, true},
      {TPadsScope::Connection, "U2.3,U1.1", false, true},
      {TPadsScope::Connection, "U1.10,U2.3", false, true},  // a substring test
      {TPadsScope::Connection, "u1.1,u2.3", false, false},
      {TPadsScope::Connection, "U1.1,U2.4", false, false},
      {TPadsScope::Layer, "1", false, false},
      {9, "Gnd", false, false},
  };
  for (const Case& k : cases) {
    TPadsScope scope;
    scope.Kind = k.kind;
    scope.Text = k.text;
    EXPECT_EQ(s->MatchesScope(scope), k.signal) << int(k.kind) << " " << k.text;
    EXPECT_EQ(c->MatchesScope(scope), k.connection) << int(k.kind) << " " << k.text;
  }
  TPADSItem plain(nullptr);
  EXPECT_FALSE(plain.MatchesScope(TPadsScope{}));
  EXPECT_EQ(plain.FindRule(0), nullptr);
  EXPECT_EQ(plain.GetLayer(), PadsLayer::None);
}

}  // namespace
}  // namespace kestrane
