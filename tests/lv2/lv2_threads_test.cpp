// The host's state save may run on another thread during run (the LV2 state
// rules allow it): it takes the record as a whole, either before or after a
// control's change, never half of one.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include "tests/lv2/lv2_host.h"

namespace {

TEST(Lv2ThreadsTest, StateSavedDuringRunIsAWholeRecord) {
    Lv2World world;
    ASSERT_EQ(OpenLv2World(&world), 1);
    UridMap map;
    UridMapInit(&map);
    MapUri(&map, "urn:quarn-audio:nimbo-v1#record");  // mapped before the threads start
    MapUri(&map, "http://lv2plug.in/ns/ext/atom#Chunk");
    Lv2Session session;
    ASSERT_EQ(OpenSession(&session, world, &map, 44100, 64), 1);
    const PresetRecord first = FactoryRecord(1), other = FactoryRecord(25);
    std::atomic<int> running{1};
    std::atomic<int> torn{0}, saves{0};
    std::thread saver([&] {
        while (running.load()) {
            std::vector<StateProperty> properties;
            if (SaveState(&session, &properties) != LV2_STATE_SUCCESS || properties.size() != 1) continue;
            const unsigned char* bytes = properties[0].value.data();
            if (std::memcmp(bytes, &first, 584) != 0 && std::memcmp(bytes, &other, 584) != 0) ++torn;
            ++saves;
        }
    });
    Stereo block = TestSignal(64, 44100);
    for (int round = 0; round < 400 || saves.load() < 50; ++round) {
        SetControl(&session, kPortPreset, round % 2 ? 25.0f : 1.0f);
        RenderLv2(&session, block);
    }
    running = 0;
    saver.join();
    EXPECT_EQ(torn.load(), 0);
    CloseSession(&session);
    CloseLv2World(&world);
}

}  // namespace
