#pragma once
#include <string>

#include "platform/engine/Clip.h"
#include "platform/engine/Component.h"

// One panel of the interface: shown and hidden by pages, with optional show and hide clips that
// play in real time. uiAnimation counts the panels playing a clip; pages do not change meanwhile.
class CPanel : public Component {
public:
    static int uiAnimation;

    bool freez = false;  // while set, page changes leave this panel as it is
    std::string hide;    // clip played when hidden; empty hides at once
    std::string show;    // clip played when shown; empty shows at once
    std::string currentClip;
    Animation* anim = nullptr;

    bool isPlaying() const { return playing; }
    void SetPlaying(bool value);

    void SetVisible(bool visible, bool immediate);
    bool GetVisible() const { return gameObject->activeSelf(); }
    void Play(const std::string& clip);
    void PlayClip(const std::string& clip);

protected:
    void Awake() override;
    void OnEnable() override { freez = false; }
    void OnDisable() override;

private:
    Routine PlayClipRoutine(std::string clip);
    bool playing = false;
};
