/*
 * Maps a zone kind and the race direction to one effect, keeping no state.
 */
#include "ai/Node_Speed_Info.h"

namespace skid {

Node_Speed_Info::Effect Node_Speed_Info::effectOf(typeOfSpeed kind, bool reverseRace) {
    using K = typeOfSpeed;
    // There is no default label, so a compiler can warn about a kind without a case; stored values
    // outside the list drop to the return below.
    switch (kind) {
    case K::Increase: return reverseRace ? Effect::None : Effect::Boost;
    case K::Decrease: return reverseRace ? Effect::None : Effect::Brake;
    case K::ReverseInc: return reverseRace ? Effect::Boost : Effect::None;
    case K::ReverseDec: return reverseRace ? Effect::Brake : Effect::None;
    case K::DecReverseInc: return reverseRace ? Effect::Boost : Effect::Brake;
    case K::IncReverseDec: return reverseRace ? Effect::Brake : Effect::Boost;
    case K::BothInc: return Effect::Boost;
    case K::BothDec: return Effect::Brake;
    }
    return Effect::None;
}

} // namespace skid
