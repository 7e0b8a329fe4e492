#pragma once
#include <string>

// Sound effects by name. Plays nothing yet; the game calls it where a sound belongs.
class AudioAssistant {
  public:
    static void Shot(const std::string& clip);
};
