#include "app/Trace.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "board/SessionAssistant.h"
#include "decoration/DecorationAssistant.h"
#include "platform/engine/Time.h"
#include "screens/UIAssistant.h"

namespace {
void Line(nlohmann::ordered_json line) {
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}
}  // namespace

void TraceRun() {
    UIAssistant::onShowPage.push_back([](const std::string& page) {
        Line({{"frame", Time::frameCount}, {"page", page}});
    });
    SessionAssistant::onLevelStart.push_back([](int level) {
        Line({{"frame", Time::frameCount}, {"level", level}, {"start", true}});
    });
    DecorationAssistant::onQuestBought.push_back([](int id) {
        Line({{"frame", Time::frameCount}, {"quest", id}, {"bought", true}});
    });
    DecorationAssistant::onRoomLoaded.push_back([](const std::string& room) {
        Line({{"frame", Time::frameCount}, {"room", room}});
    });
    SessionAssistant::onLevelEnd.push_back([](int level, const std::string& result) {
        Line({{"frame", Time::frameCount}, {"level", level}, {"result", result}});
    });
}
