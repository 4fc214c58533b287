// What a Linux user does with a file: lv2apply renders it through the bundle
// (one frame per run, no host features) with a preset's controls and gives
// the renderer's output for the same record as a chunk file, to the bit.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include "lv2/uris.h"
#include "tests/lv2/lv2_host.h"

namespace {

const std::string kFolder = NIMBO_LV2APPLY_FOLDER;

int WriteFloatWav(const std::string& path, const Stereo& signal, int rate) {
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return 0;
    std::vector<float> frames;
    for (size_t i = 0; i < signal.left.size(); ++i) {
        frames.push_back(signal.left[i]);
        frames.push_back(signal.right[i]);
    }
    sf_count_t written = sf_writef_float(file, frames.data(), static_cast<sf_count_t>(signal.left.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(signal.left.size());
}

Stereo ReadWav(const std::string& path) {
    Stereo out;
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file || info.channels != 2) {
        if (file) sf_close(file);
        return out;
    }
    std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (size_t i = 0; i < frames.size(); i += 2) {
        out.left.push_back(frames[i]);
        out.right.push_back(frames[i + 1]);
    }
    return out;
}

int RunCommand(const std::string& command) {
    std::string quiet = command + " >" + kFolder + "/last-command.log 2>&1";
    return std::system(quiet.c_str());
}

void CollectValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
    if (size == sizeof(float)) (*static_cast<std::map<std::string, float>*>(user))[symbol] = *static_cast<const float*>(value);
}

// The controls of one of the bundle's presets, as a host's preset menu sets
// them, in lv2apply's flags (each value printed so that it reads back as the
// same float).
std::string PresetFlags(const Lv2World& world, int number, const std::map<std::string, float>& changes) {
    UridMap map;
    UridMapInit(&map);
    char uri[128];
    std::snprintf(uri, sizeof uri, "%s%02d", NIMBO_LV2_PRESET_URI_PREFIX, number);
    LilvNode* node = lilv_new_uri(world.world, uri);
    lilv_world_load_resource(world.world, node);
    LilvState* state = lilv_state_new_from_world(world.world, &map.map, node);
    lilv_node_free(node);
    std::map<std::string, float> values;
    if (state) lilv_state_emit_port_values(state, CollectValue, &values);
    lilv_state_free(state);
    for (const auto& change : changes) values[change.first] = change.second;
    std::string flags;
    for (const auto& value : values) {
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value.second));
        flags += " -c " + value.first + " " + text;
    }
    return flags;
}

TEST(Lv2applyTest, RendersAsTheRendererDoes) {
    Lv2World world;
    ASSERT_EQ(OpenLv2World(&world), 1);
    const struct {
        int preset, rate;
        float dry;  // with the link on, or not a number: the preset's own
    } cases[] = {{13, 44100, NAN}, {49, 48000, -12.0f}, {1, 96000, NAN}};
    for (const auto& c : cases) {
        const std::string tag = std::to_string(c.preset) + "-" + std::to_string(c.rate);
        const std::string input = kFolder + "/in-" + tag + ".wav", chunk = kFolder + "/record-" + tag + ".bin";
        const std::string ours = kFolder + "/lv2apply-" + tag + ".wav", theirs = kFolder + "/render-" + tag + ".wav";
        Stereo signal = TestSignal(static_cast<size_t>(c.rate / 2), c.rate);
        ASSERT_EQ(WriteFloatWav(input, signal, c.rate), 1);
        PresetRecord record = FactoryRecord(c.preset);
        std::map<std::string, float> changes;
        if (c.dry == c.dry) {
            // Linked, the right channel plays the left controls (the factory
            // levels are positive: no polarity to keep).
            record.left.dryLevel = StoreOfPort(kPortDry, c.dry);
            for (int control = 0; control < kChannelControlCount; ++control)
                SetChannelParam(&record.right, ChannelControlParam(control),
                                GetChannelParam(&record.left, ChannelControlParam(control)));
            changes = {{"link", 1.0f}, {"dry", c.dry}};
        }
        const std::string controls = PresetFlags(world, c.preset, changes);
        FILE* file = std::fopen(chunk.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(&record, 1, sizeof record, file), sizeof record);
        std::fclose(file);

        ASSERT_EQ(RunCommand(std::string(NIMBO_LV2APPLY) + " -i '" + input + "' -o '" + ours + "'" + controls + " " NIMBO_LV2_URI), 0)
            << tag;
        ASSERT_EQ(RunCommand(std::string(NIMBO_RENDER) + " --input '" + input + "' --output '" + theirs + "' --chunk '" + chunk +
                      "' --tail 0 --format float"),
                  0)
            << tag;
        Stereo a = ReadWav(ours), b = ReadWav(theirs);
        ASSERT_EQ(a.left.size(), signal.left.size()) << tag;
        ASSERT_EQ(b.left.size(), signal.left.size()) << tag;
        EXPECT_EQ(std::memcmp(a.left.data(), b.left.data(), a.left.size() * 4), 0) << tag;
        EXPECT_EQ(std::memcmp(a.right.data(), b.right.data(), a.right.size() * 4), 0) << tag;
    }
    CloseLv2World(&world);
}

}  // namespace
