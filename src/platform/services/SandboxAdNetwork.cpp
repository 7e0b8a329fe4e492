#include "platform/services/SandboxAdNetwork.h"

#include "platform/engine/Engine.h"

void SandboxAdNetwork::Initialize(Consent given) {
    consent = given;
    After(0, [this] { Raise(listener.initialized); });
}

void SandboxAdNetwork::Load(Format format, const std::string&) {
    size_t i = Index(format);
    if (loading[i]) return;  // the answer to the load in flight will come
    if (ready[i]) return After(0, [this, format] { Raise(listener.loaded, format); });
    loading[i] = true;
    After(options.loadSeconds, [this, format, i] {
        loading[i] = false;
        if (options.fill == Fill::NoFill) return Raise(listener.loadFailed, format);
        ready[i] = true;
        Raise(listener.loaded, format);
    });
}

void SandboxAdNetwork::Show(Format format, const std::string& unitId, const std::string& placement) {
    size_t i = Index(format);
    if (!ready[i] || current || options.fill == Fill::Fail) {
        After(0, [this, format] { Raise(listener.displayFailed, format); });
        return;
    }
    ready[i] = false;
    current = Showing{format, placement, options.adSeconds, options.adSeconds};
    After(0, [this, format, unitId, placement] {
        Raise(listener.displayed, format);
        Raise(listener.revenuePaid, format, AdImpression{"sandbox", unitId, placement, 0});
    });
}

void SandboxAdNetwork::Close() {
    if (!current) return;
    Format format = current->format;
    current.reset();
    After(0, [this, format] { Raise(listener.hidden, format); });
}

// The countdown ran out: a rewarded ad pays (before hiding, or just after when late) and hides.
void SandboxAdNetwork::Finish() {
    Format format = current->format;
    current.reset();
    if (format == Format::Rewarded && options.fill != Fill::Late) Raise(listener.rewardReceived);
    Raise(listener.hidden, format);
    if (format == Format::Rewarded && options.fill == Fill::Late)
        After(options.lateRewardSeconds, [this] { Raise(listener.rewardReceived); });
}

void SandboxAdNetwork::Poll(float realDelta) {
    if (current && (current->secondsLeft -= realDelta) <= 0) Finish();
    answers.Advance(realDelta);
    // A resting game still gets its answers on time; an ad on the screen counts down every frame.
    Engine::WakeWithin(current ? 0 : answers.SecondsUntilNext());
}
