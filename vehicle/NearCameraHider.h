#pragma once
// Hides the rider while the camera is inside his head: the bike's close view sits at the
// rider's eyes, and from there his helmet would fill the screen and his forearms would cross
// the road as two dark bars on their way to the grips. The windscreen right below the eyes
// goes with him. The parts are those of the bike the camera on this object follows, found
// again whenever it follows another one; a part hidden by someone else stays hidden.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class MeshRenderer;
class Transform;

class NearCameraHider : public Component {
public:
    // Under the followed bike: the rider's root, his head and bike parts right below the eyes.
    std::string riderRoot = "bikerMan";
    std::string head = "Helmet";
    std::vector<std::string> nearParts{"Screen"};
    float radius = 0.45f;  // m from the head's origin: closer than this the camera is inside it

    bool hiding() const { return hidden_; }

protected:
    void lateUpdate() override;

private:
    void follow(Transform* bike);
    void hide();
    void show();

    Transform* bike_ = nullptr;
    Transform* head_ = nullptr;
    std::vector<MeshRenderer*> parts_;
    std::vector<MeshRenderer*> hiddenParts_;  // the ones this hid, to be shown again
    bool hidden_ = false;
};

} // namespace skid
