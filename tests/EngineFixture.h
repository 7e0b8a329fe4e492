#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessRunner.h"

// Every test starts on a fresh engine, stepped headless at 1/60 s.
class EngineTest : public testing::Test {
protected:
    Engine engine;
    HeadlessRunner run{engine};
};
