#pragma once
// A saved-value text: shows one key of the saved record on the text of its own object, read
// afresh every frame, so a balance changed anywhere shows at once. The coin balance on every
// screen is one of these, bound to "PL_Money".
#include <string>

#include "platform/core/Component.h"

namespace skid {

class UiText;

class PF_Value : public Component {
public:
    enum class typesOfData { Integer = 0, Float = 1, String = 2 };

    typesOfData dataType = typesOfData::Integer;
    std::string playerPrefName;
    UiText* thisTxt = nullptr;  // the text on the same object, taken at first run

    // What the text shows for the stored value now ("" for a kind that is not one of the three).
    std::string valueText() const;

protected:
    void onStart() override;
    void update() override;
};

} // namespace skid
