#include "MirrorCases.h"

namespace kestrane::testing {
namespace {

Fields Common(const TPCBObject& o) { return {F(o.BitField2), F(o.BitField3), F(o.Flags), F(o.Tag), F(o.Layer), F(o.Net)}; }


template <class T>
const T& As(const TPCBObject& o) {
  return static_cast<const T&>(o);
}

const std::vector<std::string> kFlagCalls = {"PcbApi_GetObjectBitField2", "PcbApi_GetObjectBitField3"};

std::vector<std::string> WithFlagCalls(std::vector<std::string> rest) {
  std::vector<std::string> all = kFlagCalls;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

}  // namespace

std::vector<MirrorCase> Cases() {
  return {
      {"base", [] { return std::make_unique<TPCBObject>(); },
       [](const TPCBObject& o) {
         Fields f = Common(o);
         f.insert(f.end(), {F(o.PrimWord), F(o.PrimByte)});  // the base order puts PrimWord first
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPrimitive"})},
      {"track", [] { return std::make_unique<TPcbTrack>(); },
       [](const TPCBObject& o) {
         auto& t = As<TPcbTrack>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(t.PrimByte), F(t.PrimWord), F(t.X), F(t.Y), F(t.X2), F(t.Y2), F(t.Width), F(t.Aux1),
                            F(t.Aux2), F(t.Aux3)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryTrack"})},
      {"via", [] { return std::make_unique<TPcbVia>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbVia>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.Size), F(v.HoleSize), F(v.LowLayer),
                            F(v.HighLayer)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryVia"})},
      {"fill", [] { return std::make_unique<TPcbFill>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbFill>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.X2), F(v.Y2), F(v.Aux1), F(v.Rotation)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryFill"})},
      {"arc", [] { return std::make_unique<TPcbArc>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbArc>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.Radius), F(v.StartAngle),
                            F(v.EndAngle), F(v.LineWidth), F(v.Aux1)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryArc"})},
      {"text", [] { return std::make_unique<TPcbText>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbText>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.Size), F(v.Style), F(v.Rotation),
                            F(v.Mirrored), F(v.Text), F(v.LineWidth), F(v.Aux2), F(v.Aux3)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryText"})},
      {"pad", [] { return std::make_unique<TPcbPad>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbPad>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.TopXSize), F(v.TopYSize),
                            F(v.MidXSize), F(v.MidYSize), F(v.BotXSize), F(v.BotYSize), F(v.HoleSize),
                            F(v.TopShape), F(v.MidShape), F(v.BotShape), F(v.Name), F(v.PadByte), F(v.Plated),
                            F(v.Rotation), F(v.StackMode)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPad", "PcbApi_QueryPadStackMode"})},
      {"polygon", [] { return std::make_unique<TPcbPolygon>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbPolygon>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PolyByteA), F(v.PolyByteB), F(v.PolyByteC), F(v.GridSize),
                            F(v.TrackWidth), F(v.PolyByteD), F(v.HatchAngled), F(v.PolyWord), F(v.SplitPlane),
                            F(v.VertexCount), F(v.Vertices[0].X)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPolygon"})},
      {"board outline", [] { return std::make_unique<TPcbBoardOutline>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbPolygon>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PolyByteA), F(v.PolyByteB), F(v.PolyByteC), F(v.GridSize),
                            F(v.TrackWidth), F(v.PolyByteD), F(v.HatchAngled), F(v.PolyWord), F(v.SplitPlane),
                            F(v.VertexCount), F(v.Vertices[0].X)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPolygon"})},
      {"component", [] { return std::make_unique<TPcbComponent>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbComponent>(o);
         Fields f = {F(v.BitField2), F(v.BitField3), F(v.ChannelOffset), F(v.ComponentKind), F(v.Flags), F(v.Tag),
                     F(v.Layer), F(v.PrimByte), F(v.DesignatorText), F(v.CommentText), F(v.Pattern),
                     F(v.CompByteA), F(v.CompByteB), F(v.X), F(v.Y), F(v.CompWordA), F(v.Rotation),
                     F(v.CompByteC), F(v.CompWordB), F(v.CompByteD), F(v.CompByteE), F(v.GroupIndex)};
         for (const std::string& link : v.SourceLinks) f.push_back(link);
         return f;
       },
       WithFlagCalls({"PcbApi_QueryComponentChannelOffset", "PcbApi_QueryComponentKind", "PcbApi_QueryComponent",
                      "PcbApi_QueryComponentEx", "PcbApi_QueryComponentSourceLinks"})},
      {"net", [] { return std::make_unique<TPcbNet>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbNet>(o);
         return Fields{F(v.BitField2), F(v.BitField3), F(v.Tag), F(v.Name), F(v.NetByteA), F(v.NetByteB)};
       },
       WithFlagCalls({"PcbApi_QueryNet"})},
      {"from-to", [] { return std::make_unique<TPcbFromTo>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbFromTo>(o);
         return Fields{F(v.BitField2), F(v.BitField3), F(v.Tag),     F(v.X),       F(v.Y),
                       F(v.FromLayer), F(v.X2),        F(v.Y2),      F(v.ToLayer), F(v.Net)};
       },
       WithFlagCalls({"PcbApi_QueryFromTo"})},
      {"manual from-to", [] { return std::make_unique<TPcbManualFromTo>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbManualFromTo>(o);
         return Fields{F(v.BitField2), F(v.BitField3), F(v.Tag), v.FromPin, v.ToPin, v.NetName, v.FromToName};
       },
       WithFlagCalls({"PcbApi_QueryManualFromTo"})},
      {"coordinate", [] { return std::make_unique<TPcbCoordinate>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbCoordinate>(o);
         Fields f = {F(v.BitField2), F(v.BitField3), F(v.Flags), F(v.Tag), F(v.PrimByte), F(v.X), F(v.Y), F(v.Layer)};
         for (int32_t value : v.CoordValues) f.push_back(F(value));
         return f;
       },
       WithFlagCalls({"PcbApi_QueryCoordinate"})},
      {"plain rule", [] { return std::make_unique<TPcbRule>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbRule>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimWord), F(v.PrimByte), F(v.Record[0])});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPrimitive", "PcbApi_QueryRule"})},
  };
}


}  // namespace kestrane::testing
