#include "screens/FrameAssistant.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "profile/TarselPrefs.h"

FrameAssistant* FrameAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { FrameAssistant::main = nullptr; }), true);
}

void FrameAssistant::Awake() {
    main = this;
    SetBattery(TarselPrefs::GetBool(keyBattery, false));
}

void FrameAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void FrameAssistant::SetBattery(bool bSet) {
    isBattery = bSet;
    Application::targetFrameRate = bSet ? BaseFPS / 2 : BaseFPS;
    TarselPrefs::SetBool(keyBattery, bSet);
}
