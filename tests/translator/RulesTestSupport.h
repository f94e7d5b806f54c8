#pragma once
// The rules stage on a fresh board of the simulated editor: a PADS file read into the model, the
// translator attached to it, and the host's rules, classes and from-tos read back as short texts that
// a test can compare whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/editor/Editor.h"
#include "padsreader/PadsReader.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbclassGroups.h"
#include "pcb/PcbclassRules.h"
#include "support/Paths.h"
#include "translator/RuleSteps.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane::test {

// A number as a file or a test shows it: 2.5, 45.
inline std::string Number(double v) {
  std::string text = std::to_string(v);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// One pad of a pad stack or via made by a test.
struct TPadSpec {
  int32_t Layer = PadsLayer::StackTop;
  double Width = 0;
  uint8_t Shape = PadShape::R;
  double Length = -1;  // -1: as Width
  double Drill = 0;
  double SpokeWidth = 0;
  int32_t SpokeCount = 0;
};

// A pad stack (or via definition) owned by the item, so that it finds the design's mask layers.
template <class Stack = TPadStack>
std::unique_ptr<Stack> MakeStack(TPADSItem* owner, const std::vector<TPadSpec>& pads) {
  auto stack = std::make_unique<Stack>(owner);
  for (const TPadSpec& spec : pads) {
    auto pad = std::make_unique<TPad>(stack.get());
    pad->Layer = spec.Layer;
    pad->Width = spec.Width;
    pad->Shape = spec.Shape;
    pad->Length = spec.Length < 0 ? spec.Width : spec.Length;
    pad->Drill = spec.Drill;
    pad->SpokeWidth = spec.SpokeWidth;
    pad->SpokeCount = spec.SpokeCount;
    stack->Pads.Add(std::move(pad));
  }
  return stack;
}

class RulesTest : public TranslatorTest {
 protected:
  // Reads tests/data/translator/<name> into the design and attaches it, all three rule options on.
  void LoadFixture(const std::string& name) { LoadFile(TestData("translator/" + name)); }
  void LoadFile(const std::string& path) {
    TPADSReader reader;
    reader.SetReportManager(&loadReport_);
    ASSERT_TRUE(reader.Load(design_, path)) << path;
    Ready();
  }
  // A file given as text ("\n" line ends are fine for the reader).
  void LoadText(std::string_view text) {
    TPADSReader reader;
    reader.SetReportManager(&loadReport_);
    ASSERT_TRUE(reader.LoadText(design_, text, "rules.asc"));
    Ready();
  }
  void SetRuleOptions(bool clearance, bool routing, bool highSpeed) {
    translator_->Options.CreateClearanceRules = clearance;
    translator_->Options.CreateRoutingRules = routing;
    translator_->Options.CreateHighSpeedRules = highSpeed;
  }
  void RunRules() { translator_->CreateRules(); }

  // Every rule on the board, in the order the host holds them, as Describe gives it.
  std::vector<std::string> HostRules() const {
    std::vector<std::string> out;
    for (const harnix::Handle h : harnix::BoardObjects(board_, kRuleObject)) out.push_back(Describe(h));
    return out;
  }
  // The rules whose name contains the text.
  std::vector<std::string> HostRulesNamed(std::string_view part) const {
    std::vector<std::string> out;
    for (const harnix::Handle h : harnix::BoardObjects(board_, kRuleObject)) {
      TPcbRuleExt rule(h);
      rule.Update(ReadFromHost);
      if (rule.RuleName.find(part) != std::string::npos) out.push_back(Describe(h));
    }
    return out;
  }
  // "net class POWER: GND VCC", "from-to class BUS: N1 (U1-1 : U2-1)".
  std::vector<std::string> HostClasses() const {
    std::vector<std::string> out;
    for (const harnix::Handle h : harnix::BoardObjects(board_, kClassObject)) {
      TPCBObjectClass c(h);
      c.Update(ReadFromHost);
      std::string text = std::string(c.ClassKind == TPCBObjectClass::kNetClass ? "net class " : "from-to class ") +
                         c.ClassName + ":";
      for (const std::string& m : c.Members) text += " " + m;
      out.push_back(text);
    }
    return out;
  }
  // "N1 (U1-1 : U2-1): U1-1 U2-1 N1".
  std::vector<std::string> HostFromTos() const {
    std::vector<std::string> out;
    for (const harnix::Handle h : harnix::BoardObjects(board_, kManualFromToObject)) {
      TPcbManualFromTo f(h);
      f.Update(ReadFromHost);
      out.push_back(f.FromToName + ": " + f.FromPin + " " + f.ToPin + " " + f.NetName);
    }
    return out;
  }
  // Import messages of a kind, " @" and the level after each.
  std::vector<std::string> Imports(MessageKind kind) const { return Texts(kind); }
  bool HasImport(MessageKind kind, const std::string& textAndLevel) const {
    const std::vector<std::string> all = Texts(kind);
    return std::find(all.begin(), all.end(), textAndLevel) != all.end();
  }

  // A sub-scope as a short text: "board", "layer 1", "class POWER", "net GND", "group BUS",
  // "from-to N1 (U1-1 : U2-1)", "objects track via", "via", "pad U1-1".
  static std::string SubScopeText(const TPcbSubScope& s) {
    switch (s.Kind) {
      case kBoardScope: return "board";
      case kLayerScope: return "layer " + std::to_string(s.Layer);
      case kNetClassScope: return "class " + s.Name;
      case kNetScope: return "net " + s.Name;
      case kFromToClassScope: return "group " + s.Name;
      case kFromToScope: return "from-to " + s.Name;
      case kViaScope: return "via";
      case kPadScope: return "pad " + s.Name;
      case kObjectKindScope: {
        static const char* const names[] = {"", "track", "pad", "smd", "via", "kind5", "kind6", "kind7"};
        std::string text = "objects";
        for (int k = 1; k < 8; ++k)
          if (s.ObjectKinds & ObjectKindBit(k)) text += std::string(" ") + names[k];
        return text;
      }
      default: return "kind " + std::to_string(s.Kind) + " " + s.Name;
    }
  }
  static std::string ScopeText(const TPcbScope& scope) {
    std::string text = "[";
    for (size_t i = 0; i < scope.SubScopes.size(); ++i) text += (i ? ", " : "") + SubScopeText(scope.SubScopes[i]);
    return text + "]";
  }

  // Kind name, rule name, the two scopes and the kind's values:
  // "Clearance Constraint | 'Default' PADS rule | [board] | [board] | gap 60000".
  static std::string Describe(int32_t h) {
    TPcbRuleExt rule(h);
    rule.Update(ReadFromHost);
    return std::string(RuleKindName(rule.RuleKind)) + " | " + rule.RuleName + " | " + ScopeText(rule.FirstScope) +
           " | " + ScopeText(rule.SecondScope) + " | " + Values(rule);
  }

  static std::string Values(const TPcbRuleExt& rule) {
    const int32_t h = rule.Handle;
    const auto n = [](int64_t v) { return std::to_string(v); };
    using namespace pcbapi;
    switch (rule.RuleKind) {
      case kClearanceRule: {
        int32_t gap = 0;
        PcbApi_QueryRuleClearance(ReadFromHost, h, &gap);
        return "gap " + n(gap) + (rule.Option2 == 1 ? " same net" : "");
      }
      case kParallelSegmentRule: {
        int32_t limit = 0, gap = 0;
        PcbApi_QueryRuleParallelSegment(ReadFromHost, h, &limit, &gap);
        return std::string(rule.Option1 == 1 ? "adjacent" : "same") + " layer, length " + n(limit) + " gap " + n(gap);
      }
      case kWidthRule: {
        int32_t mx = 0, pref = 0, mn = 0;
        PcbApi_QueryRuleWidth(ReadFromHost, h, &mx, &pref, &mn);
        return "max " + n(mx) + " preferred " + n(pref) + " min " + n(mn);
      }
      case kLengthRule: {
        int32_t mx = 0, mn = 0;
        PcbApi_QueryRuleLength(ReadFromHost, h, &mx, &mn);
        return "max " + n(mx) + " min " + n(mn);
      }
      case kMatchedLengthsRule: {
        int32_t tolerance = 0, amplitude = 0, gap = 0;
        uint8_t style = 0;
        PcbApi_QueryRuleMatchedLengths(ReadFromHost, h, &tolerance, &style, &amplitude, &gap);
        return "tolerance " + n(tolerance) + " style " + n(style) + " amplitude " + n(amplitude) + " gap " + n(gap);
      }
      case kStubLengthRule: {
        int32_t stub = 0;
        PcbApi_QueryRuleStubLength(ReadFromHost, h, &stub);
        return "stub " + n(stub);
      }
      case kPlaneConnectStyleRule: {
        uint8_t count = 0, style = 0;
        int32_t width = 0, gap = 0, relief = 0;
        PcbApi_QueryRuleConnectStyle(ReadFromHost, h, &count, &width, &gap, &style, &relief);
        return n(count) + " conductors width " + n(width) + " gap " + n(gap) + " style " + n(style) + " relief " +
               n(relief);
      }
      case kRoutingTopologyRule: {
        uint8_t topology = 0;
        PcbApi_QueryRuleTopology(ReadFromHost, h, &topology);
        return "topology " + n(topology);
      }
      case kRoutingPriorityRule: {
        int32_t priority = 0;
        PcbApi_QueryRuleRoutingPriority(ReadFromHost, h, &priority);
        return "priority " + n(priority);
      }
      case kRoutingLayersRule: {
        std::array<uint8_t, kPcbApiSignalLayerCount> d{};
        PcbApi_QueryRuleRoutingLayers(ReadFromHost, h, d.data());
        std::string text = "directions";
        for (size_t i = 0; i < d.size(); ++i)
          if (d[i] != 0) text += " " + n(static_cast<int64_t>(i) + 1) + ":" + n(d[i]);
        return text;
      }
      case kRoutingViaStyleRule: {
        int32_t v[6] = {};
        PcbApi_QueryRuleViaStyle(ReadFromHost, h, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        return "diameter " + n(v[0]) + "/" + n(v[1]) + "/" + n(v[2]) + " hole " + n(v[3]) + "/" + n(v[4]) + "/" +
               n(v[5]);
      }
      case kPlaneClearanceRule: {
        int32_t clearance = 0;
        PcbApi_QueryRulePlaneClearance(ReadFromHost, h, &clearance);
        return "clearance " + n(clearance);
      }
      case kSolderMaskExpansionRule: {
        int32_t e = 0;
        PcbApi_QueryRuleSolderMaskExpansion(ReadFromHost, h, &e);
        return "expansion " + n(e);
      }
      case kPasteMaskExpansionRule: {
        int32_t e = 0;
        PcbApi_QueryRulePasteMaskExpansion(ReadFromHost, h, &e);
        return "expansion " + n(e);
      }
      case kMaxViaCountRule: {
        int32_t count = 0;
        PcbApi_QueryRuleViaCount(ReadFromHost, h, &count);
        return "vias " + n(count);
      }
      case kSmdToCornerRule: {
        int32_t d = 0;
        PcbApi_QueryRuleSmdToCorner(ReadFromHost, h, &d);
        return "distance " + n(d);
      }
      case kComponentClearanceRule: {
        int32_t gap = 0, vertical = 0;
        PcbApi_QueryRuleComponentClearance(ReadFromHost, h, &gap, &vertical);
        return "gap " + n(gap) + " vertical " + n(vertical);
      }
      case kImpedanceRule: {
        double mn = 0, mx = 0;
        PcbApi_QueryRuleImpedance(ReadFromHost, h, &mn, &mx);
        return "impedance " + Number(mn) + " to " + Number(mx);
      }
      case kFlightTimeRisingRule:
      case kFlightTimeFallingRule: {
        double t = 0;
        PcbApi_QueryRuleFlightTime(ReadFromHost, h, &t);
        return "flight time " + Number(t);
      }
      default:
        return "";
    }
  }

 private:
  void Ready() {
    Attach(design_);
    SetRuleOptions(true, true, true);
  }

 protected:
  TReportManager loadReport_;
  TPadsFileStructure design_;
};

}  // namespace kestrane::test
