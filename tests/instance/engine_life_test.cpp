// Destruction of an Engine requested while a block is running: the Engine
// lives on until a block process call performs it, and the remembered dialog
// paths reach the store only then.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "instance/engine.h"
#include "instance/engine_memory.h"
#include "instance/block_protocol.h"
#include "instance/reverb_state.h"
#include "platform/kvstore.h"

namespace {

std::string Stored(const char* value) {
    char text[kBankPathSize];
    KvReadString(NIMBO_ENGINE_KEY, value, text, sizeof text);
    return text;
}

void ForgetPaths() {
    KvWriteString(NIMBO_ENGINE_KEY, NIMBO_LOAD_PATH_VALUE, "");
    KvWriteString(NIMBO_ENGINE_KEY, NIMBO_SAVE_PATH_VALUE, "");
}

int Processing(Engine* engine) {
    LockEnter(&engine->lock);
    int processing = engine->processing;
    LockLeave(&engine->lock);
    return processing;
}

struct LifeTest : ::testing::Test {
    void SetUp() override { ForgetPaths(); }
    void TearDown() override { ForgetPaths(); }

    // A configured Engine in a fresh slot, with dialog paths to remember.
    Engine** NewEngine(const char* load, const char* save) {
        Engine** slot = NewEngineSlot();
        if (!slot) return nullptr;
        *slot = CreateEngine();
        if (!*slot) return slot;
        Configure(*slot, 44100.0f, 2);
        CopyFixedText((*slot)->loadBankPath, kBankPathSize, load);
        CopyFixedText((*slot)->saveBankPath, kBankPathSize, save);
        return slot;
    }
};

TEST_F(LifeTest, ALaterBlockFindsTheRequestAtItsEntry) {
    const int start = LiveEngineCount();
    Engine** slot = NewEngine("entry-load.bnk", "entry-save.bnk");
    ASSERT_TRUE(slot && *slot);
    Engine* engine = *slot;

    engine->processing = 1;  // as if a block were between its entry and exit
    RequestEngineDestroy(slot);
    EXPECT_EQ(LiveEngineCount(), start + 1);
    EXPECT_EQ(engine->destroyRequested, 1);
    EXPECT_EQ(Stored(NIMBO_LOAD_PATH_VALUE), "");

    engine->processing = 0;  // that block ended without looking; the next one finds the request
    std::vector<float> in(256, 0.5f), outL(256, 3.0f), outR(256, 4.0f);
    ProcessReplace(slot, in.data(), in.data(), outL.data(), outR.data(), 256);
    EXPECT_EQ(LiveEngineCount(), start);
    for (int j = 0; j < 256; ++j) {
        ASSERT_EQ(outL[j], 3.0f) << j;
        ASSERT_EQ(outR[j], 4.0f) << j;
    }
    EXPECT_EQ(Stored(NIMBO_LOAD_PATH_VALUE), "entry-load.bnk");
    EXPECT_EQ(Stored(NIMBO_SAVE_PATH_VALUE), "entry-save.bnk");
}

TEST_F(LifeTest, TheRunningBlockDestroysTheEngineAtItsExit) {
    const int start = LiveEngineCount();
    const int frames = 1 << 19;
    std::vector<float> in(frames, 0.25f), outL(frames), outR(frames);
    // The request has to land while the block runs. Whether it does is up to
    // the scheduler: on a loaded machine this thread may not run again before
    // the block has ended, and the Engine is then destroyed at once. Each
    // attempt checks the destruction either way; the attempts go on, with a
    // new Engine, until one request has found its block running.
    bool deferred = false;
    int attempts = 0;
    for (; attempts < 500 && !deferred; ++attempts) {
        Engine** slot = NewEngine("exit-load.bnk", "exit-save.bnk");
        ASSERT_TRUE(slot && *slot);
        Engine* engine = *slot;
        std::atomic<bool> ended{false};
        std::thread audio([&] {
            ProcessReplace(slot, in.data(), in.data(), outL.data(), outR.data(), frames);
            ended = true;
        });
        while (!ended && !Processing(engine)) std::this_thread::yield();
        RequestEngineDestroy(slot);  // slot and Engine now belong to the running call
        deferred = LiveEngineCount() == start + 1;
        audio.join();
        ASSERT_EQ(LiveEngineCount(), start) << "attempt " << attempts;
        ASSERT_EQ(Stored(NIMBO_LOAD_PATH_VALUE), "exit-load.bnk") << "attempt " << attempts;
        ASSERT_EQ(Stored(NIMBO_SAVE_PATH_VALUE), "exit-save.bnk") << "attempt " << attempts;
        ForgetPaths();
    }
    EXPECT_TRUE(deferred) << "no request found its block running in " << attempts << " attempts";
}

}  // namespace
