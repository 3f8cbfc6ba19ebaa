#pragma once
// Flashing lights of a police bike. The camera's "e" key switches them; the flashing
// itself belongs to the bike accessories and joins this component later.
#include "platform/core/Component.h"

namespace skid {

class PoliceLights : public Component {
public:
    bool activeLight = false;
};

} // namespace skid
