#pragma once
#include <map>

// The decoration quests. The quest file is not read yet, so the table is empty: no quest is ever
// open or matched, and the profile's completed quests have nothing to mark.
class QuestData {
public:
    // Takes the profile's completed quests (the table is to keep this very map and add to it).
    void UpdateQuest(std::map<int, int>&) {}
    // Re-evaluates the open quests against the gem total.
    void UpdateMatchedQuest(int) {}
};
