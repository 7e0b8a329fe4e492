#include "play_ui/ScoreBarStar.h"

#include "platform/engine/Engine.h"

std::vector<std::function<void()>> ScoreBarStar::onRefresh;

namespace {
const bool registered = (Engine::OnReset([] { ScoreBarStar::onRefresh.clear(); }), true);
}

void ScoreBarStar::RaiseRefresh() {
    auto handlers = onRefresh;
    for (auto& h : handlers) h();
}
