// Effects created and deleted on several threads at once, as hosts scan and
// build plug-ins: the shared resources are started once for the first effect
// alive and ended with the last, every effect finds them started, and the
// editor objects (kept in a process-wide list by the editor side) are made
// and deleted one at a time. The shell is linked here with a stand-in for the
// editor side that records what it sees; the ThreadSanitizer build checks
// that the shell's own count and the list are never touched at once.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include "instance/engine.h"
#include "plugin/reverb_effect.h"
#include "plugin/shared_resources.h"

namespace {

std::atomic<int> resourcesStarted{0};
std::atomic<int> starts{0}, ends{0};
std::atomic<int> faults{0};

// Plain on purpose: the shell makes and deletes editors one at a time.
std::vector<AEffEditor*> editorsAlive;

class StandInEditor : public AEffEditor {
public:
    explicit StandInEditor(AudioEffect* owner) : AEffEditor(owner) {
        editorsAlive.push_back(this);
        owner->setEditor(this);
    }
    ~StandInEditor() override {
        editorsAlive.erase(std::find(editorsAlive.begin(), editorsAlive.end(), this));
    }
};

intptr_t NIMBO_CALLBACK Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

// A real start and end take their time (classes, fonts, bitmaps): the yields
// give another thread the moment to come in between.
void StartSharedResources() {
    if (resourcesStarted.load() != 0) ++faults;  // started while running
    std::this_thread::yield();
    resourcesStarted.store(1);
    ++starts;
}

void EndSharedResources() {
    if (resourcesStarted.load() != 1) ++faults;  // ended while not running
    std::this_thread::yield();
    resourcesStarted.store(0);
    ++ends;
}

AEffEditor* CreateReverbEditor(AudioEffect* effect) {
    if (resourcesStarted.load() != 1) ++faults;  // an editor without its resources
    return new StandInEditor(effect);
}

namespace {

TEST(EffectThreads, CreationAndDeletionOnSeveralThreads) {
    const int threads = 6, rounds = 12;
    const int liveBefore = LiveEngineCount();
    std::atomic<int> ready{0};
    std::atomic<int> effectsMade{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t) {
        hosts.emplace_back([&, t] {
            ++ready;
            while (ready.load() < threads) std::this_thread::yield();
            std::vector<float> in(64, 0.25f), outL(64), outR(64);
            float* inputs[2] = {in.data(), in.data()};
            float* outputs[2] = {outL.data(), outR.data()};
            for (int round = 0; round < rounds; ++round) {
                // Some threads hold two effects for a while, so the count
                // climbs and falls back to zero in every order.
                AEffect* first = CreateEffectForHost(Host);
                AEffect* second = (round + t) % 3 == 0 ? CreateEffectForHost(Host) : nullptr;
                if (!first) continue;
                ++effectsMade;
                if (resourcesStarted.load() != 1) ++faults;
                first->dispatcher(first, effSetSampleRate, 0, 0, nullptr, 48000.0f);
                first->dispatcher(first, effMainsChanged, 0, 1, nullptr, 0.0f);
                first->processReplacing(first, inputs, outputs, 64);
                first->dispatcher(first, effClose, 0, 0, nullptr, 0.0f);
                if (second) second->dispatcher(second, effClose, 0, 0, nullptr, 0.0f);
            }
        });
    }
    for (std::thread& host : hosts) host.join();

    EXPECT_EQ(effectsMade.load(), threads * rounds);
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(ReverbEffect::instanceCount, 0);
    EXPECT_EQ(resourcesStarted.load(), 0);
    EXPECT_GE(starts.load(), 1);
    EXPECT_EQ(starts.load(), ends.load());
    EXPECT_TRUE(editorsAlive.empty());
    EXPECT_EQ(LiveEngineCount(), liveBefore);
}

}  // namespace
