#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"

// An engine on a fake clock, stepped frame by frame.
class EngineFixture : public ::testing::Test {
protected:
    std::vector<std::string> log;  // declared first: behaviours may write to it until the engine is gone
    engine::FakeClock clock;
    engine::Engine engine{clock};

    void Step(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        engine.RunFrame();
    }
    void StepFrames(int frames, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) Step(seconds);
    }
};
