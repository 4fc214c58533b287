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
    // The two records the Preset control alternates between (the fields
    // without a control of presets 1 and 25, the controls' own values).
    Stereo block = TestSignal(64, 44100);
    auto recordAt = [&](float preset) {
        SetControl(&session, kPortPreset, preset);
        RenderLv2(&session, block);
        std::vector<StateProperty> properties;
        PresetRecord record = {};
        if (SaveState(&session, &properties) == LV2_STATE_SUCCESS && properties.size() == 2 &&
            properties[0].value.size() == sizeof record)
            std::memcpy(&record, properties[0].value.data(), sizeof record);
        return record;
    };
    const PresetRecord other = recordAt(25.0f), first = recordAt(1.0f);
    ASSERT_NE(std::memcmp(&first, &other, sizeof first), 0);
    std::atomic<int> running{1};
    std::atomic<int> torn{0}, saves{0};
    std::thread saver([&] {
        while (running.load()) {
            std::vector<StateProperty> properties;
            if (SaveState(&session, &properties) != LV2_STATE_SUCCESS || properties.size() != 2) continue;
            const unsigned char* bytes = properties[0].value.data();
            if (std::memcmp(bytes, &first, 584) != 0 && std::memcmp(bytes, &other, 584) != 0) ++torn;
            ++saves;
        }
    });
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
