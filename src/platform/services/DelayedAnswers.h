#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

// A sandbox service's answers that come a while after the call, as a real vendor's do. Time moves
// on only through Advance, so a test decides exactly when each answer arrives.
class DelayedAnswers {
public:
    void After(float seconds, std::function<void()> action) { due.push_back({seconds, std::move(action)}); }

    // Answers due now run in the order they were given; an answer may schedule more.
    void Advance(float realDelta) {
        std::vector<Due> now;
        for (auto it = due.begin(); it != due.end();) {
            if ((it->secondsLeft -= realDelta) <= 0) {
                now.push_back(std::move(*it));
                it = due.erase(it);
            } else {
                ++it;
            }
        }
        for (Due& d : now) d.action();
    }

    // Seconds of Advance until the next answer is due; infinity when none waits.
    float SecondsUntilNext() const {
        float next = std::numeric_limits<float>::infinity();
        for (const Due& d : due) next = std::min(next, d.secondsLeft);
        return std::max(next, 0.f);
    }

private:
    struct Due {
        float secondsLeft;
        std::function<void()> action;
    };
    std::vector<Due> due;
};
