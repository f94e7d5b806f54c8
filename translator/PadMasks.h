#pragma once
// What a pad or via asks of the rules work once it stands on the board or in its component: plane
// connection rules made for a pad alone, and its own mask expansions or tenting (made in PlaneRules.cpp
// and Masks.cpp). The stages call these for every pad and via they create; they decide themselves
// whether the stack gives them anything to do.

#include <string_view>

namespace kestrane {

class TPadsTranslator;
class TPadStack;
class TPadsVia;
class TPcbPad;
class TPcbVia;

// A Power Plane Connect Style rule scoped to the pad, from the stack's thermal spokes. Called only for a
// through-hole pad whose route ends ask for a thermal, when thermal rules were asked for.
void CreatePadThermalRule(TPadsTranslator& translator, const TPadStack& stack, std::string_view padName);

// A Power Plane Clearance rule scoped to the pad, from the stack's anti-pad. Called for every pad.
void CreatePadPlaneClearanceRule(TPadsTranslator& translator, const TPadStack& stack, std::string_view padName);

// The full-width mask differences of a stack, in the file's units: what ApplyPadMasks takes from it. The
// pads of one footprint share a few stacks, so the component stage works these out once per stack.
struct TPadStackMasks {
  double Paste = 0;
  double Solder = 0;
};
TPadStackMasks PadStackMasks(const TPadStack& stack);

// The pad's paste and solder mask expansions (or its tenting) from the stack's mask-layer pads. Called for
// every pad once it is in its component; `pad` mirrors the host pad as written.
void ApplyPadMasks(TPadsTranslator& translator, TPcbPad& pad, const TPadStack& stack, std::string_view padName);
void ApplyPadMasks(TPadsTranslator& translator, TPcbPad& pad, const TPadStackMasks& masks, std::string_view padName);

// The via's solder mask expansion (or its tenting) from its definition. Called for every via the board
// took; `via` mirrors the host via as written.
void ApplyViaMask(TPadsTranslator& translator, TPcbVia& via, const TPadsVia& definition);

}  // namespace kestrane
