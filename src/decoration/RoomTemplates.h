#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class DecorationCamera;

// The rooms' templates, built from our SVG art in assets/rooms/ ("room1.svg" is "Room1").
//
// A top-level element of a room's document whose id holds "Quest_" is that quest's object; below
// it, elements whose ids hold "Messy" and "Repaired" are its two groups (their id'd children are
// the parts, one sprite each; a group without any is one part), one holding "MissionPoint" is the
// marker's anchor, one holding "Cloud" a cover that parts before the messy group goes. Every other
// top-level element is fixed scenery. Data attributes say how an object animates:
//   on the quest object: data-anim-term (seconds between the groups);
//   on a group: data-anim (an animation type's name), data-move, data-size, data-fade,
//     data-zoom ("In", "Out"), data-camera-time, data-fill ("To_Top" ...), data-particle
//     ("sparkle": sparkles after the restoration), data-clip-first, data-clip-delay;
//   on a repaired part: data-clip ("swing", "spin", "bob", "pulse"), a looping clip once restored.
// 100 document units are one world unit; the document's middle is the world's origin, and its
// extent is the map the room's camera stays within.
namespace RoomTemplates {
constexpr float DocumentUnitsPerWorldUnit = 100;

// A room seen through camera (may be null): the camera stays within the room's map, zooms where
// an object asks and gives the size the pictures are drawn at.
Prefab Room(const std::string& roomKey, std::filesystem::path svg, DecorationCamera* camera);
// Room1 … Room5 from the shipped art.
std::vector<Prefab> Shipped(DecorationCamera* camera);
// Their names, "Room1" … "Room5".
std::vector<std::string> Names();
}  // namespace RoomTemplates
