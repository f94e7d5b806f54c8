#pragma once
// What a pad or via asks of the rules work once it stands on the board or in its component: its own
// mask expansions or tenting from its stack's mask-layer pads (made in Masks.cpp).

namespace kestrane {

class TPadsTranslator;
class TPadsVia;
class TPcbVia;

// The via's solder mask expansion (or its tenting) from its definition. Called for every via the board
// took; `via` mirrors the host via as written.
void ApplyViaMask(TPadsTranslator& translator, TPcbVia& via, const TPadsVia& definition);

}  // namespace kestrane
