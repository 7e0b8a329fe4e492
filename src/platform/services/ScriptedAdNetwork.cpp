#include "platform/services/ScriptedAdNetwork.h"

#include <algorithm>

#include "platform/engine/Time.h"

int ScriptedAdNetwork::Count(const std::string& what, Format format) const {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const Call& c) { return c.what == what && c.format == format; }));
}

void ScriptedAdNetwork::Initialize(Consent given) {
    consent = given;
    initializeCalled = true;
}

void ScriptedAdNetwork::Load(Format format, const std::string&) {
    calls.push_back({"load", format, Time::realtimeSinceStartup});
}

void ScriptedAdNetwork::Show(Format format, const std::string&, const std::string&) {
    calls.push_back({"show", format, Time::realtimeSinceStartup});
    ready[format == Format::Rewarded ? 0 : 1] = false;
}

void ScriptedAdNetwork::Initialized() {
    answers.push_back([this] { Raise(listener.initialized); });
}
void ScriptedAdNetwork::Loaded(Format format) {
    answers.push_back([this, format] {
        ready[format == Format::Rewarded ? 0 : 1] = true;
        Raise(listener.loaded, format);
    });
}
void ScriptedAdNetwork::LoadFailed(Format format) {
    answers.push_back([this, format] { Raise(listener.loadFailed, format); });
}
void ScriptedAdNetwork::DisplayFailed(Format format) {
    answers.push_back([this, format] { Raise(listener.displayFailed, format); });
}
void ScriptedAdNetwork::Displayed(Format format) {
    answers.push_back([this, format] { Raise(listener.displayed, format); });
}
void ScriptedAdNetwork::Reward() {
    answers.push_back([this] { Raise(listener.rewardReceived); });
}
void ScriptedAdNetwork::Hidden(Format format) {
    answers.push_back([this, format] { Raise(listener.hidden, format); });
}

void ScriptedAdNetwork::Poll(float) {
    auto now = std::move(answers);
    answers.clear();
    for (auto& answer : now) answer();
}
