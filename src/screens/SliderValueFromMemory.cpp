#include "screens/SliderValueFromMemory.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Slider.h"
#include "profile/TarselPrefs.h"

void SliderValueFromMemory::OnEnable() {
    if (auto* slider = GetComponent<Slider>()) slider->SetValue(TarselPrefs::GetFloat(key, 0));
}
