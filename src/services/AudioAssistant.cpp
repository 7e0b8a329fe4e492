#include "services/AudioAssistant.h"

void AudioAssistant::Shot(const std::string&) {}
