#pragma once
// The flags that cross from the race scene back to the menu: a race ridden on a bike lent for
// one race, the menu opening straight in the garage on that bike, and the splash screen being
// skipped. In memory only, for the whole run of the app; a later copy removes itself.
#include <cstdint>

#include "platform/core/Component.h"

namespace skid {

class Info_Prompter : public Component {
public:
    bool bikeTrialUsed = false;       // the bike raced (or on its way) is a trial of a locked bike
    bool goDirectlyToGarage = false;  // the next menu start opens the garage on trialBikeIndex
    bool LoadOnlyMainPage = false;    // the splash is skipped from now on
    int32_t trialBikeIndex = 0;       // the bike last taken from the garage to rider selection

    static Info_Prompter* _instance() { return instance_; }
    // The surviving holder, as the race scene and the ad layer reach it.
    static Info_Prompter* myInfoPrompterInstance() { return instance_; }

protected:
    void onCreated() override;
    void onDestroy() override;

private:
    static inline Info_Prompter* instance_ = nullptr;
};

} // namespace skid
