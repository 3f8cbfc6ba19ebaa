#pragma once
// Marks the object the listener hears from (put it on the camera). While it is enabled the
// global AudioListener takes this object's world position and rotation every frame.
#include "platform/core/Component.h"

namespace skid {

class AudioListener;

class AudioListenerAnchor : public Component {
public:
    ~AudioListenerAnchor() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioListener;
    AudioListener* listener_ = nullptr;  // set while registered
};

} // namespace skid
