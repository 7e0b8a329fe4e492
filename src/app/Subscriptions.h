#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// Holds what a part follows on its object, so that it ends with it.
class Subscriptions : public Component {
public:
    std::vector<Connection> connections;
};
