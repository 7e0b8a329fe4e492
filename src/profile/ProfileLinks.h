#pragma once
#include <functional>

// How the profile reaches the subsystems wired in around it: the start-up flow, the screens and the
// decoration quests. Each owner fills in its entry when it is created; an entry left empty means
// that subsystem is not in the game yet, and the step is skipped. Cleared by the engine's reset.
struct ProfileLinks {
    // The profile start waits until this holds: no panel animating and the start-up version check done.
    static std::function<bool()> startupReady;
    // The very first start of the game: level 1 is loaded and play starts at once.
    static std::function<void()> playFirstLevel;
    // Every later start: the level map's start-up popups begin (they run as their owner's routine).
    static std::function<void()> startLevelMapPopups;
    // The terms version the server announces, which AgreeTerms accepts.
    static std::function<int()> announcedTermsVersion;
    // The decoration quests match themselves against the new gem total.
    static std::function<void(int)> gemTotalChanged;
};
