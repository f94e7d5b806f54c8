#pragma once
// The pieces the rules stage is built from, shared by its sources (Rules.cpp, RuleScopes.cpp,
// ClearanceRules.cpp, PlaneRules.cpp, Masks.cpp) and by the pad and via stages through PadMasks.h.
//
// Every host rule made from a PADS rule follows one pattern (CreateHostRule): a new rule object of the
// kind with the host's defaults, its two scopes emptied and filled from the PADS scopes, a unique name,
// the kind's values, then onto the board. A rule whose scopes cannot be expressed never reaches the board.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pcb/Pcbtypes.h"
#include "translator/PadMasks.h"

namespace kestrane {

class TPadsTranslator;
class TPadsRule;
class TPadsRulesCollection;
class TPcbRuleExt;
class TPadStack;
class TPadsVia;
class TPcbPad;
class TPcbVia;
struct TPadsScope;

// How one host rule departs from the common pattern.
struct THostRuleRecipe {
  // Called after the scopes are filled and before the commit: object-kind limits, option bytes.
  std::function<void(TPcbRuleExt&)> Shape{};
  // Writes the kind's values to the committed host rule.
  std::function<void(int32_t rule)> Values{};
  // "routing" or "clearance": the import event "Created ... from PADS <source> rule: ..."; empty: none.
  std::string_view EventSource{};
  // Scopes already translated for an earlier rule of the same PADS rule, taken instead of translating.
  const TPcbRuleExt* Scopes = nullptr;
  // The name is written once more after the rule is on the board.
  bool NameAfterAdd = false;
};

// One host rule of the kind from the PADS rule; its host handle, 0 when it was not made.
int32_t CreateHostRule(TPadsTranslator& t, uint8_t ruleKind, const TPadsRule& rule,
                       const THostRuleRecipe& recipe = {});

// The rule's name as its scopes read ("'Net vs. Class' PADS rule"); empty for a rule without a rank.
std::string RuleDescription(const TPadsRule& rule);
// The name, or the name with "_" and the next counter value when it was used before; recorded as used.
std::string UniqueRuleName(TPadsTranslator& t, std::string_view name);
// Fills the two scopes of the host rule (kind taken from it) from the PADS rule's scopes; false, with
// the warnings, when the host kind cannot take them.
bool TranslateScopes(TPadsTranslator& t, TPcbRuleExt& hostRule, const TPadsRule& rule);
// Makes sure the host from-to of each pin-pair scope of the rule exists.
void PrepareConnectionScope(TPadsTranslator& t, const TPadsRule& rule);
// The host from-to name of a pin pair written first pin "," second pin: net " (" U1-3 " : " U7-12 ")";
// the host manual from-to is created the first time the name is asked for. Empty when the board has no
// such pin pair.
std::string EnsureFromTo(TPadsTranslator& t, std::string_view pinPair);
// part "." pin as the host names pins and pads: part "-" pin (the first "." only).
std::string HostPinName(std::string_view padsPin);

// The rules of the design being translated. The rules stage is the one stage that writes to the model:
// it orders the rules by rank and marks the clearance rules it has translated, which later rules look at.
TPadsRulesCollection& MutableRules(TPadsTranslator& t);

// Clearance rules: the host rules one PADS clearance rule gives, then its translated flag.
void TranslateClearanceRule(TPadsTranslator& t, TPadsRule& rule);
void GeneralClearance(TPadsTranslator& t, const TPadsRule& rule);
// orientation 1: first scope the pair's first object kind; 2: the two swapped.
void PairClearance(TPadsTranslator& t, const TPadsRule& rule, int pair, int orientation);

// The board's connect style from the header's thermal settings.
void CreateDefaultPlaneConnectStyle(TPadsTranslator& t);
// The board-wide solder and paste mask expansions from the CAM documents.
void CreateCamMaskRules(TPadsTranslator& t);
// What the pad and via stages call for each pad and via (its thermal and plane clearance rules, its mask
// expansions or tenting) is declared in PadMasks.h, included above.
// A basic-unit length (1/38100 mil) as Coord, rounded to a whole mil.
Coord BasicToCoord(double basic);

}  // namespace kestrane
