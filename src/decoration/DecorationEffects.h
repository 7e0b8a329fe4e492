#pragma once
#include <string>

class GameObject;

// The decoration's particle effects by name: "fx_missionClear" (a burst of gold where an object
// is bought), "fx_stars_explosion" (the celebration's bursts of stars) and "fx_stars_cannon" (its
// confetti). nullptr for any other name.
namespace DecorationEffects {
GameObject* Make(const std::string& key, GameObject* parent);
}
