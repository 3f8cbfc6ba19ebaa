#pragma once
// The garage's upgrades on the ride. When the bike first runs (after its own set-up) the saved
// engine, brakes and tyres levels of this bike rewrite four values of its settings record:
// engine level k multiplies bikePower by engineCurve[k] and LimitForwardSpeed by speedCurve[k],
// brakes level k brakePower by brakesCurve[k], tyres level k stiffness by tyresCurve[k]. Only
// the entry of the level is used, never a value between entries. Tyres act on the rear wheel
// only: the front wheel's grip was set when the bike was built.
//
// A saved level outside 0 ... 3 (or past its table) leaves that upgrade's values as designed,
// logs one line naming the key and the value, and does not stop the other upgrades.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class BikeControl;

class Player_Skill : public Component {
public:
    // ---- Designer and run-time fields, in the rule book's order
    BikeControl* thisBC = nullptr;  // the bike on this object, found when first run
    int32_t engineLevel = 0;
    int32_t brakesLevel = 0;
    int32_t tyresLevel = 0;
    float origBikePower = 0.0f;     // as designed, taken when first run
    float origBikeTS = 0.0f;
    float origBikeBrakes = 0.0f;
    float origBikeTyres = 0.0f;
    std::vector<float> engineCurve;
    std::vector<float> speedCurve;
    std::vector<float> tyresCurve;
    std::vector<float> brakesCurve;
    std::string ENPF_Name;          // saved keys of this bike's levels
    std::string BRPF_Name;
    std::string TYPF_Name;
    bool overwrite = false;         // use the three level fields, not the saved levels (testing)

    // Applies the levels to the bike settings record.
    void UpdateStats();

protected:
    void onStart() override;

private:
    // Level k of a table exists: 0 <= k <= 3 and the table has entry k.
    static bool usable(int32_t level, const std::vector<float>& table);
    void reportLevel(const char* what, const std::string& key, const char* field, int32_t level,
                     const std::vector<float>& table) const;
};

} // namespace skid
