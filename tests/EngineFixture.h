#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/headless/HeadlessRunner.h"

// Every test starts on a fresh engine, stepped headless at 1/60 s, with the shipped content and a
// data folder of its own process, never the player's.
class EngineTest : public testing::Test {
protected:
    EngineTest() {
        Resources::SetRoot(std::string(QUORLIN_SOURCE_DIR) + "/assets");
        Application::UseDataDir(std::string(QUORLIN_BINARY_DIR) + "/test-data/" + std::to_string(getpid()));
    }
    Engine engine;
    HeadlessRunner run{engine};
};
