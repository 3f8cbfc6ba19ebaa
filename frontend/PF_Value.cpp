/*
 * Formats one stored value by its declared kind and copies it to a text each frame, writing only
 * when the two differ.
 */
#include "frontend/PF_Value.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiText.h"
#include "race/RaceClockText.h"

namespace skid {

void PF_Value::onStart() {
    // A text set beforehand is kept; if none is found either, update() does nothing.
    if (!thisTxt) thisTxt = gameObject().getComponent<UiText>();
}

std::string PF_Value::valueText() const {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    // Without a store the shown text becomes empty.
    if (!prefs) return {};
    switch (dataType) {
    case typesOfData::Integer: return std::to_string(prefs->readInt(playerPrefName));
    case typesOfData::Float: return RaceClockText::decimalText(prefs->readFloat(playerPrefName));
    case typesOfData::String: return prefs->readText(playerPrefName);
    }
    return {};
}

void PF_Value::update() {
    if (!thisTxt) return;
    std::string text = valueText();
    if (text != thisTxt->text) thisTxt->text = std::move(text);
}

} // namespace skid
