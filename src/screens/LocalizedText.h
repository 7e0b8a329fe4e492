#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// Puts the phrase of key, in the player's language, into the text on the same object; shows it
// anew whenever the object is shown and whenever the language changes.
class LocalizedText : public Component {
public:
    explicit LocalizedText(std::string key, std::vector<std::string> args = {})
        : key(std::move(key)), args(std::move(args)) {}

    std::string key;
    std::vector<std::string> args;  // fill "{0}", "{1}", … of the phrase

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;
};
