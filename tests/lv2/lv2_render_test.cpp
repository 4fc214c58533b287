// The LV2 plug-in driven as a host drives it, against the VST library's render
// of the same record: the same samples to the bit, the state as the whole
// record, smooth control moves, and hostile states refused or made safe as the
// chunk path makes them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <lv2/atom/atom.h>
#include "engine/param_index.h"
#include "instance/record_change.h"
#include "lv2/uris.h"
#include "tests/lv2/lv2_host.h"

namespace {

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(OpenLv2World(&world), 1); }
    static void TearDownTestSuite() { CloseLv2World(&world); }
    void SetUp() override { UridMapInit(&map); }
    void TearDown() override {
        for (Lv2Session& session : sessions) CloseSession(&session);
    }

    Lv2Session* Open(double rate, int block, int withMap = 1) {
        sessions.emplace_back();
        Lv2Session* session = &sessions.back();
        EXPECT_EQ(OpenSession(session, world, &map, rate, block, withMap), 1);
        return session;
    }

    PresetRecord SavedRecord(Lv2Session* session) {
        std::vector<StateProperty> properties;
        PresetRecord record;
        std::memset(&record, 0, sizeof record);
        EXPECT_EQ(SaveState(session, &properties), LV2_STATE_SUCCESS);
        // The record, then the factory preset its fields without a control came from.
        EXPECT_EQ(properties.size(), 2u);
        if (properties.size() != 2 || properties[0].value.size() != sizeof record) return record;
        EXPECT_EQ(properties[0].key, MapUri(&map, NIMBO_LV2_RECORD_KEY));
        EXPECT_EQ(properties[0].type, MapUri(&map, LV2_ATOM__Chunk));
        EXPECT_TRUE(properties[0].flags & LV2_STATE_IS_POD);
        EXPECT_EQ(properties[1].key, MapUri(&map, NIMBO_LV2_PRESET_KEY));
        EXPECT_EQ(properties[1].type, MapUri(&map, LV2_ATOM__Int));
        EXPECT_EQ(properties[1].value.size(), 4u);
        std::memcpy(&record, properties[0].value.data(), sizeof record);
        return record;
    }

    static Lv2World world;
    UridMap map;
    std::deque<Lv2Session> sessions;
};

Lv2World RenderTest::world;

// The signal rendered with `move` made at frame `at`.
template <class MoveFunction>
Stereo RenderWithMove(Lv2Session* session, const Stereo& signal, size_t at, MoveFunction move) {
    Stereo head, tail;
    head.left.assign(signal.left.begin(), signal.left.begin() + static_cast<long>(at));
    head.right.assign(signal.right.begin(), signal.right.begin() + static_cast<long>(at));
    tail.left.assign(signal.left.begin() + static_cast<long>(at), signal.left.end());
    tail.right.assign(signal.right.begin() + static_cast<long>(at), signal.right.end());
    Stereo out = RenderLv2(session, head);
    move(session);
    Stereo rest = RenderLv2(session, tail);
    out.left.insert(out.left.end(), rest.left.begin(), rest.left.end());
    out.right.insert(out.right.end(), rest.right.begin(), rest.right.end());
    return out;
}

int SameRecord(const PresetRecord& a, const PresetRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int AllFinite(const Stereo& s) {
    for (size_t i = 0; i < s.left.size(); ++i)
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i])) return 0;
    return 1;
}

// Every control set as one of the bundle's presets sets it (through lilv, as
// a host's preset menu does, or port by port from the port table): the
// factory record to the bit, rendered as the VST library renders it, at any
// block size, in place or not.
void SetFactoryControls(Lv2Session* session, int number) {
    const PresetRecord record = FactoryRecord(number);
    for (uint32_t port = kFirstControlPort; port < kPortCount; ++port)
        if (port != kPortEnabled) SetControl(session, port, PresetPortValue(port, number, &record));
}

TEST_F(RenderTest, FactoryPresetsMatchTheVstLibraryBitForBit) {
    const struct {
        int preset;
        double rate;
        int lv2Block, vstBlock;
        int throughLilv, inPlace;
    } cases[] = {
        {1, 44100, 512, 512, 0, 0},  {13, 48000, 64, 512, 1, 0}, {30, 44100, 1, 64, 0, 1},
        {49, 96000, 300, 512, 1, 1}, {73, 44100, 37, 16, 0, 0},  {40, 22050, 1024, 100, 1, 0},
    };
    for (const auto& c : cases) {
        Stereo signal = TestSignal(static_cast<size_t>(c.rate * 0.6), c.rate);
        PresetRecord record = FactoryRecord(c.preset);
        Lv2Session* session = Open(c.rate, c.lv2Block);
        if (c.throughLilv) {
            ASSERT_EQ(ApplyBundlePreset(session, world, &map, c.preset), 1);
        } else {
            SetFactoryControls(session, c.preset);
        }
        Stereo lv2 = RenderLv2(session, signal, c.inPlace);
        Stereo vst = RenderVst(record, c.rate, c.vstBlock, signal);
        EXPECT_EQ(FirstDifference(lv2, vst), -1) << "preset " << c.preset << " at " << c.rate;
        EXPECT_TRUE(SameRecord(SavedRecord(session), record)) << c.preset;
    }
}

// Each control writes exactly its field of its channel, a level keeping its
// channel's polarity and a polarity its magnitude; a value that is one of the
// knob's menu entries stores the entry exactly, as the panel does.
TEST_F(RenderTest, ControlsWriteTheirFields) {
    const struct {
        const char* symbol;
        float value;
        int channel, param;
        float stored;
    } cases[] = {
        {"pre_delay", 100.0f, kLeftChannel, kParamPreDelay, 0.1f},
        {"pre_delay_r", 100.0f, kRightChannel, kParamPreDelay, 0.1f},
        {"dry", -90.0f, kLeftChannel, kParamDryLevel, 2.5118864e-26f},
        {"wet", 0.0f, kLeftChannel, kParamWetLevel, 1.0f},
        {"wet_polarity_r", 1.0f, kRightChannel, kParamWetLevel, -0.5f},
        {"dry_polarity", 1.0f, kLeftChannel, kParamDryLevel, -0.70794576f},
        {"color_delay_r", 52.0f, kRightChannel, kParamColorDelay, 52.0f},
        {"color_feedback", -0.98f, kLeftChannel, kParamColorCoef, -0.98f},
        {"ref3_freq_resp_r", 0.25f, kRightChannel, RefFreqRespParam(2), 0.25f},
        {"ref2_feedback", -0.99f, kLeftChannel, RefFeedbackParam(1), -0.99f},
        {"decay_delay", 451.0f, kLeftChannel, kParamDecayDelay, 0.451f},
        {"decay_freq_resp_r", 0.7f, kRightChannel, kParamDecayFreqResp, 0.7f},
        {"dry", static_cast<float>(20.0 * std::log10(0.5)), kLeftChannel, kParamDryLevel, 0.5f},  // "-6 db"
        {"ref1_delay", static_cast<float>(0.15151516f * 1000.0), kLeftChannel, RefDelayParam(0), 0.15151516f},
    };
    for (const auto& c : cases) {
        Lv2Session* session = Open(44100, 64);
        SetControl(session, PortOfSymbol(c.symbol), c.value);
        RenderLv2(session, TestSignal(64, 44100));
        PresetRecord expected = FactoryRecord(1);
        SetChannelParam(c.channel == kRightChannel ? &expected.right : &expected.left, c.param, c.stored);
        EXPECT_TRUE(SameRecord(SavedRecord(session), expected)) << c.symbol << " " << c.value;
    }
}

// The largest step between neighbouring samples after frame `from`.
float LargestStep(const Stereo& s, size_t from, size_t to) {
    float largest = 0.0f;
    for (size_t i = from + 1; i < to; ++i) {
        largest = std::max(largest, std::fabs(s.left[i] - s.left[i - 1]));
        largest = std::max(largest, std::fabs(s.right[i] - s.right[i - 1]));
    }
    return largest;
}

float LargestDifference(const Stereo& a, const Stereo& b, size_t from, size_t to) {
    float largest = 0.0f;
    for (size_t i = from; i < to; ++i) {
        largest = std::max(largest, std::fabs(a.left[i] - b.left[i]));
        largest = std::max(largest, std::fabs(a.right[i] - b.right[i]));
    }
    return largest;
}

// A control moved in the middle of a low tone: the output moves from the old
// settings' to the new ones' along a ramp, never in one step. Measured against
// the two steady renders: no step may exceed the tone's own steps by more than
// an eighth of the whole change (a jump would take all of it at once).
TEST_F(RenderTest, ControlMovesAreSmooth) {
    const double rate = 44100;
    const int block = 256;
    const size_t frames = 22050, change = 43 * block, after = change + 4000;
    Stereo tone;
    for (size_t i = 0; i < frames; ++i) {
        float value = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 50.0 * static_cast<double>(i) / rate));
        tone.left.push_back(value);
        tone.right.push_back(-value);
    }
    const struct {
        uint32_t port;
        float from, to;
    } cases[] = {
        {kPortDry, -3.0f, 6.0f}, {kPortWet, -30.0f, 6.0f}, {kPortPreDelay, 36.0f, 400.0f},
        {kPortEnabled, 1.0f, 0.0f}, {kPortEnabled, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        auto render = [&](float first, float second) {
            Lv2Session* session = Open(rate, block);
            SetControl(session, c.port, first);
            return RenderWithMove(session, tone, change, [&](Lv2Session* s) { SetControl(s, c.port, second); });
        };
        Stereo before = render(c.from, c.from), moved = render(c.from, c.to), settled = render(c.to, c.to);
        float toneStep = std::max(LargestStep(before, change, after), LargestStep(settled, change, after));
        float whole = LargestDifference(before, settled, change, after);
        ASSERT_GT(whole, 0.01f) << c.port;  // the move is audible
        EXPECT_LE(LargestStep(moved, change - 1, after), toneStep + whole / 8) << "port " << c.port << " to " << c.to;
    }
}

// A preset loaded mid-stream from the host's menu is de-clicked as the
// editor's preset step is: the samples are those of the VST library given the
// new record as a chunk at the same frame.
TEST_F(RenderTest, PresetChangedMidStreamMatchesTheVstLibrary) {
    const struct {
        int from, to;
        double rate;
        int block;
        size_t at;
    } cases[] = {{1, 73, 44100, 256, 256 * 20}, {30, 12, 48000, 64, 64 * 111}, {55, 56, 44100, 512, 512 * 9}};
    for (const auto& c : cases) {
        Stereo signal = TestSignal(static_cast<size_t>(c.rate * 0.5), c.rate);
        Lv2Session* session = Open(c.rate, c.block);
        ASSERT_EQ(ApplyBundlePreset(session, world, &map, c.from), 1);
        Stereo lv2 = RenderWithMove(session, signal, c.at, [&](Lv2Session* s) { ApplyBundlePreset(s, world, &map, c.to); });
        PresetRecord later = FactoryRecord(c.to);
        Stereo vst = RenderVst(FactoryRecord(c.from), c.rate, c.block, signal, &later, c.at);
        EXPECT_EQ(FirstDifference(lv2, vst), -1) << c.from << " to " << c.to;
    }
}

// Bypassed from the start, the output is the input, bit for bit.
TEST_F(RenderTest, BypassedFromTheStartPassesTheInput) {
    Lv2Session* session = Open(48000, 128);
    SetControl(session, kPortEnabled, 0.0f);
    Stereo signal = TestSignal(9600, 48000);
    EXPECT_EQ(FirstDifference(RenderLv2(session, signal), signal), -1);
}

// Saved and restored into a new instance with the host's controls (a session
// reopened), also through lilv's own state as hosts keep it (the record and
// the port values): the same 584 bytes and the same samples.
TEST_F(RenderTest, StateRoundTripGivesTheSameRecordAndSamples) {
    Stereo signal = TestSignal(26460, 44100);
    Lv2Session* original = Open(44100, 512);
    SetFactoryControls(original, 49);
    SetControl(original, kPortDry, -10.0f);
    SetControl(original, PortOfSymbol("pre_delay_r"), 120.0f);
    Stereo first = RenderLv2(original, signal);
    std::vector<StateProperty> saved;
    ASSERT_EQ(SaveState(original, &saved), LV2_STATE_SUCCESS);
    PresetRecord expected = FactoryRecord(49);
    expected.left.dryLevel = StoreOfPort(kPortDry, -10.0f);
    expected.right.preDelay = 0.12f;
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_EQ(saved[0].value.size(), 584u);
    EXPECT_EQ(std::memcmp(saved[0].value.data(), &expected, 584), 0);

    Lv2Session* restored = Open(44100, 512);
    std::memcpy(restored->controls, original->controls, sizeof restored->controls);
    ASSERT_EQ(RestoreState(restored, saved), LV2_STATE_SUCCESS);
    EXPECT_EQ(FirstDifference(RenderLv2(restored, signal), first), -1);
    EXPECT_TRUE(SameRecord(SavedRecord(restored), expected));

    LilvState* state = LilvStateOf(original, world, &map);
    ASSERT_NE(state, nullptr);
    Lv2Session* fromLilv = Open(44100, 512);
    RestoreLilvState(fromLilv, state);
    EXPECT_TRUE(SameRecord(SavedRecord(fromLilv), expected));
    EXPECT_EQ(FirstDifference(RenderLv2(fromLilv, signal), first), -1);
    lilv_state_free(state);
}

// A state of the wrong size or type, or none, is refused and changes nothing;
// a record of the right size with fields that are not numbers, or absurd, is
// taken as the chunk path takes it and plays finite samples.
TEST_F(RenderTest, HostileStatesAreRefusedOrMadeSafe) {
    const uint32_t key = MapUri(&map, NIMBO_LV2_RECORD_KEY), chunk = MapUri(&map, LV2_ATOM__Chunk);
    const uint32_t text = MapUri(&map, "http://lv2plug.in/ns/ext/atom#String");
    Stereo signal = TestSignal(8820, 44100);
    Lv2Session* reference = Open(44100, 256);
    Stereo plain = RenderLv2(reference, signal);
    const struct {
        uint32_t key, type;
        size_t size;
    } refused[] = {{key, chunk, 583}, {key, chunk, 585}, {key, chunk, 0}, {key, text, 584}, {key + 100, chunk, 584}};
    for (const auto& c : refused) {
        Lv2Session* session = Open(44100, 256);
        std::vector<StateProperty> state = {{c.key, c.type, LV2_STATE_IS_POD, std::vector<unsigned char>(c.size, 0x7F)}};
        EXPECT_NE(RestoreState(session, state), LV2_STATE_SUCCESS) << c.size;
        EXPECT_EQ(FirstDifference(RenderLv2(session, signal), plain), -1) << c.size;
    }

    // A preset number that is odd is only not taken: the record's own fields
    // without a control stay (the Preset control, at 1, loads nothing over them).
    const uint32_t presetKey = MapUri(&map, NIMBO_LV2_PRESET_KEY), integer = MapUri(&map, LV2_ATOM__Int);
    const struct {
        uint32_t type;
        int32_t number;
        size_t size;
    } oddNumbers[] = {{integer, 0, 4}, {integer, 74, 4}, {integer, -1, 4}, {integer, 61, 2}, {chunk, 61, 4}};
    for (const auto& c : oddNumbers) {
        Lv2Session* session = Open(44100, 256);
        std::vector<StateProperty> state = RecordState(&map, FactoryRecord(61));
        state.push_back({presetKey, c.type, LV2_STATE_IS_POD, std::vector<unsigned char>(c.size)});
        std::memcpy(state[1].value.data(), &c.number, c.size);
        ASSERT_EQ(RestoreState(session, state), LV2_STATE_SUCCESS) << c.number;
        RenderLv2(session, signal);
        const PresetRecord played = SavedRecord(session);
        EXPECT_STREQ(played.name, FactoryRecord(61).name) << c.number << " " << c.size;
        EXPECT_EQ(played.left.diffuseGain[0], FactoryRecord(61).left.diffuseGain[0]) << c.number;
    }

    PresetRecord hostile = FactoryRecord(61);
    hostile.left.dryLevel = NAN;
    hostile.right.wetLevel = INFINITY;
    hostile.left.refFeedback[0] = NAN;
    hostile.right.refFeedback[3] = 50.0f;
    hostile.left.preDelay = 1e30f;
    hostile.right.decayDelay = -INFINITY;
    hostile.left.diffuseDamp[1] = NAN;
    hostile.right.colorDelay = 1e9f;
    hostile.name[23] = 'x';  // no terminator
    std::vector<StateProperty> state = {{key, chunk, LV2_STATE_IS_POD, std::vector<unsigned char>(584)}};
    std::memcpy(state[0].value.data(), &hostile, 584);
    Lv2Session* session = Open(44100, 256);
    ASSERT_EQ(RestoreState(session, state), LV2_STATE_SUCCESS);
    Stereo out = RenderLv2(session, signal);
    EXPECT_TRUE(AllFinite(out));
    // The fields without a control carried as they came, the others as the
    // controls show them.
    PresetRecord played = SavedRecord(session);
    PresetRecord expected = hostile;
    const PresetRecord first = FactoryRecord(1);
    for (int control = 0; control < kChannelControlCount; ++control) {
        const int param = ChannelControlParam(control);
        SetChannelParam(&expected.left, param, GetChannelParam(&first.left, param));
        SetChannelParam(&expected.right, param, GetChannelParam(&first.right, param));
    }
    EXPECT_TRUE(SameRecord(played, expected));
    EXPECT_EQ(FirstDifference(out, RenderVst(played, 44100, 256, signal)), -1);
}

// Without a URID map (lv2apply offers none) the plug-in runs; its state
// cannot be saved and says so.
TEST_F(RenderTest, WithoutFeaturesItRunsAndRefusesState) {
    Lv2Session* session = Open(44100, 1, 0);
    Stereo signal = TestSignal(4410, 44100);
    EXPECT_EQ(FirstDifference(RenderLv2(session, signal), RenderVst(FactoryRecord(1), 44100, 512, signal)), -1);
    std::vector<StateProperty> properties;
    EXPECT_EQ(SaveState(session, &properties), LV2_STATE_ERR_NO_FEATURE);
    EXPECT_TRUE(properties.empty());
}

TEST_F(RenderTest, RatesTheReverbCannotRunAtGiveNoInstance) {
    for (double rate : {0.0, 8000.0, 11000.0, -44100.0, 1e12, static_cast<double>(NAN)})
        EXPECT_EQ(lilv_plugin_instantiate(world.plugin, rate, nullptr), nullptr) << rate;
}

}  // namespace
