#pragma once
#include <functional>
#include <vector>

// The star display of a level in play. The session asks every display to redraw at a level start.
class ScoreBarStar {
public:
    static std::vector<std::function<void()>> onRefresh;
    static void RaiseRefresh();
};
