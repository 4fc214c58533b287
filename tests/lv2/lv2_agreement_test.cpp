// What the host shows is what plays, and what it saves is what it shows:
// sequences of control moves, preset loads (the bundle's presets as lilv
// applies them, and the Preset control), saves, restores, activations and
// deactivations, with or without a block between them. After each, every
// control and the record that plays agree, the fields without a control come
// from the right record, a save made before the next block holds what that
// block plays, and the saved state restored into a new instance with the
// host's controls plays the same samples to the bit.
#include <gtest/gtest.h>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#include "engine/param_index.h"
#include "tests/lv2/lv2_host.h"

namespace {

enum Action {
    kRun,          // one block
    kHostPreset,   // the bundle's preset `number`, as the host's preset menu applies it
    kSet,          // the control `symbol` to `value`
    kDeactivate,
    kActivate,
    kReload,       // save, then restore into a new instance with the same controls (a session reopened)
    kRestore,      // restore the case's foreign record (a state of another origin), controls as they are
};

struct Move {
    int action;
    const char* symbol;
    float value;
};

Move Block() { return {kRun, nullptr, 0}; }
Move HostPreset(int number) { return {kHostPreset, nullptr, static_cast<float>(number)}; }
Move Set(const char* symbol, float value) { return {kSet, symbol, value}; }
Move Deactivate() { return {kDeactivate, nullptr, 0}; }
Move Activate() { return {kActivate, nullptr, 0}; }
Move Reload() { return {kReload, nullptr, 0}; }
Move Restore() { return {kRestore, nullptr, 0}; }

// A record from elsewhere: factory 49 with fields no control reaches changed,
// and a pre-delay the controls do not show.
PresetRecord ForeignRecord() {
    PresetRecord record = FactoryRecord(49);
    std::memcpy(record.name, "carried over", 13);
    record.left.diffuseGain[2] = 0.31f;
    record.right.refFeedback[6] = 0.77f;
    record.left.wetTrim = 0.041f;
    record.left.preDelay = record.right.preDelay = 0.2f;
    record.left.refFeedback[0] = NAN;  // a control's field that is not a number
    return record;
}

struct Case {
    const char* name;
    std::vector<Move> moves;
    int hiddenFrom;  // the factory preset whose fields without a control play; 0: the foreign record
    int exactly;     // the factory preset that plays to the bit, or 0
};

class AgreementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(OpenLv2World(&world), 1); }
    static void TearDownTestSuite() { CloseLv2World(&world); }
    void SetUp() override { UridMapInit(&map); }
    void TearDown() override { CloseAll(); }
    void CloseAll() {
        for (Lv2Session& session : sessions) CloseSession(&session);
        sessions.clear();
        active.clear();
    }

    Lv2Session* Open() {
        sessions.emplace_back();
        Lv2Session* session = &sessions.back();
        active[session] = 1;
        EXPECT_EQ(OpenSession(session, world, &map, 44100, 256), 1);
        return session;
    }
    int& Active(Lv2Session* session) { return active[session]; }

    PresetRecord Saved(Lv2Session* session, std::vector<StateProperty>* state = nullptr) {
        std::vector<StateProperty> properties;
        PresetRecord record;
        std::memset(&record, 0, sizeof record);
        EXPECT_EQ(SaveState(session, &properties), LV2_STATE_SUCCESS);
        if (properties.size() == 2 && properties[0].value.size() == sizeof record)
            std::memcpy(&record, properties[0].value.data(), sizeof record);
        if (state) *state = properties;
        return record;
    }

    // A session reopened: a new instance, the host's controls, the state.
    Lv2Session* Reopen(Lv2Session* from) {
        std::vector<StateProperty> state;
        Saved(from, &state);
        Lv2Session* to = Open();
        std::memcpy(to->controls, from->controls, sizeof to->controls);
        EXPECT_EQ(RestoreState(to, state), LV2_STATE_SUCCESS);
        return to;
    }

    static Lv2World world;
    UridMap map;
    std::deque<Lv2Session> sessions;
    std::map<const Lv2Session*, int> active;
};

Lv2World AgreementTest::world;

int IsPolarity(uint32_t port) { return kPorts[port].kind == kKindPolarity; }

// Every channel control shows its field of the record: the value the host
// holds (held to the port's range; the left one for a linked right control)
// within a millionth of the range. A control that is not a number is ignored
// by the plug-in and by this check.
void ExpectControlsShowRecord(const Lv2Session* session, const PresetRecord& record, const std::string& name) {
    const int linked = ControlOf(session, kPortLink) >= 0.5f;
    for (uint32_t port = kFirstControlPort; port < kPortCount; ++port) {
        if (kPorts[port].side == kNoSide) continue;
        const uint32_t source =
            kPorts[port].side == kRightSide && linked && !IsPolarity(port) ? ChannelControlPort(kLeftSide, kPorts[port].control) : port;
        float value = ControlOf(session, source);
        if (value != value) continue;
        const ControlRange range = ControlPortRange(port);
        if (IsPolarity(port)) value = value >= 0.5f ? 1.0f : 0.0f;
        value = std::fmin(std::fmax(value, range.minimum), range.maximum);
        EXPECT_NEAR(ShowField(port, &record), value, 1e-6 * (range.maximum - range.minimum))
            << name << ": " << kPorts[port].symbol;
    }
}

// The parts of a record no control reaches: everything but the fields of the
// channel controls.
int SameFieldsWithoutControls(const PresetRecord& a, const PresetRecord& b) {
    if (std::memcmp(&a, &b, offsetof(PresetRecord, left)) != 0) return 0;
    int controlled[kParamCount] = {};
    for (int control = 0; control < kChannelControlCount; ++control) controlled[ChannelControlParam(control)] = 1;
    for (int index = 0; index < kParamCount; ++index) {
        if (controlled[index]) continue;
        if (std::memcmp(reinterpret_cast<const char*>(&a.left) + 4 * index, reinterpret_cast<const char*>(&b.left) + 4 * index, 4) ||
            std::memcmp(reinterpret_cast<const char*>(&a.right) + 4 * index, reinterpret_cast<const char*>(&b.right) + 4 * index, 4))
            return 0;
    }
    return 1;
}

TEST_F(AgreementTest, ControlsAndRecordAgreeAfterEverySequence) {
    const float nan = NAN;
    const Case cases[] = {
        {"preset loaded, saved before any block", {HostPreset(55)}, 55, 55},
        {"preset loaded on an active plug-in, saved before its block", {Block(), HostPreset(55)}, 55, 55},
        {"reopened, deactivated, another preset, saved, reopened",
         {HostPreset(55), Block(), Reload(), Deactivate(), HostPreset(1), Reload(), Block()}, 1, 1},
        {"deactivated, then changed, then saved",
         {Block(), Deactivate(), Set("pre_delay", 80), Set("ref2_feedback_r", 0.7f), Set("wet_polarity", 1)}, 1, 0},
        {"deactivated, preset loaded, activated, saved before its block",
         {Block(), Deactivate(), HostPreset(30), Activate()}, 30, 30},
        {"the Preset control alone keeps the other controls", {Block(), Set("preset", 55), Block()}, 55, 0},
        {"Preset 0 is held to 1", {Set("preset", 30), Block(), Set("preset", 0), Block()}, 1, 0},
        {"Preset -5 is held to 1", {Set("preset", 30), Block(), Set("preset", -5)}, 1, 0},
        {"Preset 74 is held to 73", {Set("preset", 74)}, 73, 0},
        {"Preset 1e9 is held to 73", {Block(), Set("preset", 1e9f), Block()}, 73, 0},
        {"Preset not a number chooses nothing", {Set("preset", 30), Block(), Set("preset", nan), Block()}, 30, 0},
        {"restored with controls that differ from the record", {Set("pre_delay", 120), Restore()}, 0, 0},
        {"restored, run, then the Preset control moves", {Restore(), Block(), Set("preset", 12)}, 12, 0},
        {"restored while deactivated, reopened", {Block(), Deactivate(), Restore(), Reload(), Block()}, 0, 0},
        {"link: the left controls drive both channels",
         {HostPreset(13), Block(), Set("link", 1), Set("ref1_delay", 50), Set("dry", -12), Set("dry_polarity_r", 1),
          Set("pre_delay_r", 500), Block()}, 13, 0},
        {"link on, then off: the right controls play again",
         {HostPreset(13), Set("link", 1), Set("pre_delay", 200), Block(), Set("link", 0), Set("pre_delay_r", 300)}, 13, 0},
        {"values out of range are held, not numbers ignored",
         {Block(), Set("pre_delay", 5000), Set("ref1_feedback", nan), Set("color_delay_r", -4), Set("wet", 40),
          Set("dry_r", -1e30f), Set("link", nan), Block()}, 1, 0},
    };
    const Stereo signal = TestSignal(8192, 44100);
    for (const Case& c : cases) {
        CloseAll();
        Lv2Session* session = Open();
        for (const Move& move : c.moves) {
            switch (move.action) {
                case kRun: RenderLv2(session, TestSignal(256, 44100)); break;
                case kHostPreset: ASSERT_EQ(ApplyBundlePreset(session, world, &map, static_cast<int>(move.value)), 1); break;
                case kSet: SetControl(session, PortOfSymbol(move.symbol), move.value); break;
                case kDeactivate:
                    lilv_instance_deactivate(session->instance);
                    Active(session) = 0;
                    break;
                case kActivate:
                    lilv_instance_activate(session->instance);
                    Active(session) = 1;
                    break;
                case kReload: {
                    const int wasActive = Active(session);
                    session = Reopen(session);
                    if (!wasActive) {
                        lilv_instance_deactivate(session->instance);
                        Active(session) = 0;
                    }
                    break;
                }
                case kRestore: ASSERT_EQ(RestoreState(session, RecordState(&map, ForeignRecord())), LV2_STATE_SUCCESS); break;
            }
        }
        // Saved before the next block, then after it: the same record, and the
        // one the controls show.
        const PresetRecord before = Saved(session);
        if (!Active(session)) {
            lilv_instance_activate(session->instance);
            Active(session) = 1;
        }
        RenderLv2(session, TestSignal(256, 44100));
        const PresetRecord after = Saved(session);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.name;
        ExpectControlsShowRecord(session, after, c.name);
        const PresetRecord hidden = c.hiddenFrom ? FactoryRecord(c.hiddenFrom) : ForeignRecord();
        EXPECT_TRUE(SameFieldsWithoutControls(after, hidden)) << c.name;
        if (c.exactly) {
            const PresetRecord factory = FactoryRecord(c.exactly);
            EXPECT_EQ(std::memcmp(&after, &factory, sizeof after), 0) << c.name;
        }

        // Saved and reopened, it plays what the saved record plays in the VST
        // library, to the bit, and what the original plays once started
        // afresh. (A used instance differs from a new one only in the
        // reverb's floor of about 1e-30, before the signal reaches it: the
        // engine's floor depends on how long an instance has run.)
        Lv2Session* reopened = Reopen(session);
        const Stereo played = RenderLv2(reopened, signal);
        EXPECT_EQ(FirstDifference(played, RenderVst(after, 44100, 256, signal)), -1) << c.name;
        lilv_instance_deactivate(session->instance);
        lilv_instance_activate(session->instance);
        const Stereo original = RenderLv2(session, signal);
        for (size_t i = 0; i < played.left.size(); ++i) {
            ASSERT_LE(std::fabs(played.left[i] - original.left[i]), 1e-29f) << c.name << " at " << i;
            ASSERT_LE(std::fabs(played.right[i] - original.right[i]), 1e-29f) << c.name << " at " << i;
        }
        const PresetRecord again = Saved(reopened);
        EXPECT_EQ(std::memcmp(&again, &after, sizeof again), 0) << c.name;
    }
}

// The link as the panels' link: the left controls write both channels, each
// level with its own channel's polarity; the right controls wait.
TEST_F(AgreementTest, LinkDrivesBothChannelsFromTheLeft) {
    Lv2Session* session = Open();
    ASSERT_EQ(ApplyBundlePreset(session, world, &map, 13), 1);
    SetControl(session, PortOfSymbol("wet_polarity_r"), 1);
    SetControl(session, kPortLink, 1);
    SetControl(session, PortOfSymbol("ref2_delay"), 123);
    SetControl(session, PortOfSymbol("color_feedback"), 0.5f);
    SetControl(session, kPortWet, -12);
    SetControl(session, PortOfSymbol("ref2_delay_r"), 900);  // waits
    RenderLv2(session, TestSignal(256, 44100));
    PresetRecord record = Saved(session);
    for (const ChannelParams* channel : {&record.left, &record.right}) {
        EXPECT_EQ(channel->refDelay[1], StoreOfPort(PortOfSymbol("ref2_delay"), 123)) << (channel == &record.left);
        EXPECT_EQ(channel->colorCoef, 0.5f);
        EXPECT_EQ(std::fabs(channel->wetLevel), StoreOfPort(kPortWet, -12));
    }
    EXPECT_GT(record.left.wetLevel, 0.0f);
    EXPECT_LT(record.right.wetLevel, 0.0f);
    // A factory preset's right channel differs from its left; linked, the
    // right plays the left controls throughout.
    EXPECT_EQ(record.right.refDelay[0], record.left.refDelay[0]);
    EXPECT_EQ(record.right.refFreqResp[0], record.left.refFreqResp[0]);

    SetControl(session, kPortLink, 0);
    RenderLv2(session, TestSignal(256, 44100));
    record = Saved(session);
    EXPECT_EQ(record.right.refDelay[1], StoreOfPort(PortOfSymbol("ref2_delay_r"), 900));
    EXPECT_EQ(record.right.refDelay[0], FactoryRecord(13).right.refDelay[0]);
    EXPECT_EQ(record.left.refDelay[1], StoreOfPort(PortOfSymbol("ref2_delay"), 123));
}

}  // namespace
