// The effect under load from two threads: an audio thread processing big
// blocks while the user-interface thread copies records in, flips the off
// switch, changes the rate, resumes, and finally closes the effect in the
// middle of a block. The Engine must be destroyed exactly once, by the
// running call, and nothing may be touched after that (the sanitizer builds
// check the second part).
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "instance/engine.h"
#include "plugin/reverb_effect.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

intptr_t NIMBO_CALLBACK Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

class EngineStress : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The Engine remembers its bank paths in the user's settings: keep
        // them in a folder of this test.
        char folder[] = "/tmp/nimbo-stress-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        setenv("XDG_CONFIG_HOME", folder, 1);
        setenv("XDG_RUNTIME_DIR", folder, 1);
    }
};

int ProcessingFlag(Engine* engine) {
    LockEnter(&engine->lock);
    int processing = engine->processing;
    LockLeave(&engine->lock);
    return processing;
}

TEST_F(EngineStress, CloseDuringABlockDestroysTheEngineOnce) {
    const int rounds = 12;
    const int frames = 16384;
    const int start = LiveEngineCount();
    std::vector<float> inL = Noise(frames, 1), inR = Noise(frames, 2);
    int deferred = 0;

    // A close lands in a call when the scheduler lets it: on a loaded machine
    // the rounds go on (each checked the same way) until one has.
    for (int round = 0; round < rounds || (deferred == 0 && round < 20 * rounds); ++round) {
        SCOPED_TRACE(round);
        AEffect* effect = CreateEffectForHost(Host);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(LiveEngineCount(), start + 1);
        Engine* engine = static_cast<AudioEffect*>(effect->object)->getEngine();
        ASSERT_NE(engine, nullptr);
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);

        // The audio thread starts a block only while holding the gate, so a
        // close made under the gate can never meet a call at its entry.
        std::mutex gate;
        bool closed = false;
        ProcessProc process = effect->processReplacing;
        std::atomic<int> calls{0};
        std::thread audio([&] {
            std::vector<float> outL(frames), outR(frames);
            float* inputs[2] = {inL.data(), inR.data()};
            float* outputs[2] = {outL.data(), outR.data()};
            for (;;) {
                {
                    std::lock_guard<std::mutex> hold(gate);
                    if (closed) break;
                }
                process(effect, inputs, outputs, frames);
                ++calls;
            }
        });

        for (int i = 0; i < 40; ++i) {
            PresetRecord record = RandomRecord(static_cast<uint32_t>(round * 100 + i));
            effect->dispatcher(effect, effSetChunk, 0, kPresetRecordSize, &record, 0.0f);
            if (i % 8 == 3) SetOffSwitch(engine, 1);
            if (i % 8 == 5) SetOffSwitch(engine, 0);
            // A rate change and a resume wait out a running block. Hosts make
            // them between their process calls; made under the gate they meet
            // at most the block that runs. (An audio thread that starts its
            // blocks back to back leaves them only the moments between two
            // blocks, which a loaded machine may not give this thread for
            // minutes.)
            if (i % 20 == 9 || i % 20 == 15) {
                std::lock_guard<std::mutex> hold(gate);
                if (i % 20 == 9) effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, (i & 1) ? 48000.0f : 44100.0f);
                if (i % 20 == 15) effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        SetOffSwitch(engine, 0);

        for (;;) {
            std::unique_lock<std::mutex> hold(gate);
            if (calls.load() > 0 && ProcessingFlag(engine)) {
                effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
                closed = true;
                break;
            }
            hold.unlock();
            std::this_thread::yield();
        }
        // Destroyed now (the call ended first) or at the running call's exit.
        if (LiveEngineCount() == start + 1) ++deferred;
        audio.join();
        EXPECT_EQ(LiveEngineCount(), start);
    }
    // Big blocks: nearly every close lands inside a call.
    EXPECT_GT(deferred, 0);
}

}  // namespace
