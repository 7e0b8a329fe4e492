#pragma once

class AdsAssistantS;
class AudioAssistant;
class CloudAssistant;
class DecorationAssistant;
class ProfileAssistant;
class StoreAssistant;
class ThemeAssistant;
class SyncAssistant;
class TrackingAssistant;
class UIAssistant;

// The parts of the game a page or a component may need, instead of their static main pointers.
// app/ owns it (for the scene's life) and fills it in as it builds the parts; builders and
// components are handed it and look at it when they act, so a part built later is found too.
struct GameContext {
    ProfileAssistant* profile = nullptr;
    UIAssistant* pages = nullptr;
    AdsAssistantS* ads = nullptr;
    StoreAssistant* store = nullptr;
    AudioAssistant* audio = nullptr;
    TrackingAssistant* analytics = nullptr;
    CloudAssistant* cloud = nullptr;  // none without the gateway
    ThemeAssistant* themes = nullptr;
    DecorationAssistant* room = nullptr;  // the room behind the Room page, with its camera
    SyncAssistant* startup = nullptr;  // the start-up: version check, episodes, rooms' data
};
