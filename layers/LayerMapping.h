#pragma once
// The correspondence between the PADS layers of a file's layer space and the host's layers: the two rules
// that propose a mapping, the rows and the names and type texts the options dialog shows for a PADS layer.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "layers/HostLayers.h"
#include "padsmodel/PadsItem.h"

namespace kestrane {

class TPadsFileStructure;
class TPadsLayer;

// Entry n is the host layer for PADS layer n of the file's layer space, 0 for "Not Imported"; entry 0 is
// always 0 and entries above the space are never looked at. Sized for the largest space, so that the
// lookup of every object's layer stays a test against the space and an index.
using TLayerMap = std::array<PcbLayer, TPadsLayerSpace::Largest + 1>;

// The PADS layer of each row of the options dialog (and of each key of the settings file), first row
// first.
using TPadsLayerRows = std::vector<int32_t>;

// The rows for a layer space: each of its layers in order, 1 .. 30 for the formats read so far.
TPadsLayerRows PadsLayerRows(const TPadsLayerSpace& space);

// The place a documentation layer of the 250-layer numbering (121 .. 130) takes in the 30-layer one
// (21 .. 30); 0 for any other number.
int32_t ClassicDocumentationPlace(int32_t n);

// The rows for a design. The 30-layer space shows each of its layers. A wider space shows, in order,
// the layers the file defines (not the placeholders its numbering fills the rest with) or puts
// something on, or, without layer definitions, its copper and documentation layers; copper layers that
// find no host copper left are not offered.
TPadsLayerRows PadsLayerRows(const TPadsFileStructure& design);

// Host layers already proposed while a mapping is built (values 0..87).
using TUsedHostLayers = std::bitset<88>;

// The lowest layer of low..high not in the set; 0 when every one is taken.
PcbLayer FirstFreeLayer(int low, int high, const TUsedHostLayers& used);

// The first layer definition of that number in file order, or none.
const TPadsLayer* FirstLayerDefinition(const TPadsFileStructure& design, int32_t number);

// The proposal from the file's layer definitions. PADS layer n takes the proposal for the first
// definition numbered n; definitions are visited in file order (so that free layers go to them in that
// order), definitions numbered outside the design's layer space and repeated numbers are passed over,
// and a PADS layer without a definition gets the proposal of the rule by number. A mask, paste or silk
// layer goes to its side by the names the copper layers associate (or a name that says bottom), so
// that its number does not matter. In a wider space only the layers offered as rows are proposed, an
// unassigned layer takes a mechanical layer, and copper beyond the host's gets none.
TLayerMap BuildMappingFromLayerData(const TPadsFileStructure& design);

// The proposal for a file without layer definitions, from the layer numbers alone; in a wider space
// its documentation layers 121 .. 130 take the places of 21 .. 30.
TLayerMap BuildMappingByNumber(const TPadsFileStructure& design);

// The proposal the options dialog starts with and offers again on "Load Layer Info From File".
TLayerMap ProposeLayerMapping(const TPadsFileStructure& design);

// What the dialog shows of a design and what it cannot: the proposal, the rows, and the layers of a
// wider space that hold copper the host has no layer left for (their entries stay "Not Imported").
struct TLayerPlan {
  TLayerMap Proposal{};
  TPadsLayerRows Rows;
  std::vector<int32_t> BeyondHost;
  int64_t BeyondHostObjects = 0;  // what the design puts on those layers (TPadsLayerUse)
};
TLayerPlan PlanLayers(const TPadsFileStructure& design);

// False when every copper layer of the design surely finds a host layer, so that BeyondHost is empty:
// asked without a look at the design's objects, before the plan is worked out only for its report.
bool CopperMayExceedHost(const TPadsFileStructure& design);

// The name shown for PADS layer n: the file's own name when it has layer definitions, else "L" and the
// number with the usual name of that layer.
std::string PadsLayerDisplayName(const TPadsFileStructure& design, int32_t number);

// The kind of PADS layer n, from its first definition, as the options dialog names it.
std::string PadsLayerTypeText(const TPadsFileStructure& design, int32_t number);

}  // namespace kestrane
