// The PGi panel as a user and a host meet it: opened with the main window's
// PGi button, its knobs and toggles driven by mouse, key, wheel and menu
// messages, checked through the chunk; a host that restores a chunk, closes
// the editor or deletes the effect at awkward moments.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_test_support.h"

namespace editor_test {
namespace {

const char kPgiTitle[] = "PGi (Pre-delay & Gain Interface)";
const ControlPlace kPgiButton = {45, 76};
const ControlPlace kLink = {5, 5};
const ControlPlace kPreDelay[2] = {{50, 15}, {50, 60}};
const ControlPlace kDry[2] = {{150, 15}, {150, 60}};
const ControlPlace kDryPolarity[2] = {{195, 5}, {195, 50}};
const ControlPlace kWet[2] = {{265, 15}, {265, 60}};
const ControlPlace kWetPolarity[2] = {{310, 5}, {310, 50}};
const char kKnobClass[] = "C_TQ2CTL_Rotatif_00\xA9TQuarn";
const char kButtonClass[] = "C_TQ2CTL_I2p_00\xA9TQuarn";

// The knob's menu commands: a preset entry i is 600 + i.
void Choose(HWND knob, int command) { SendMessageA(knob, WM_COMMAND, static_cast<WPARAM>(command), 0); }
void Key(HWND control, WPARAM key) { SendMessageA(control, WM_KEYDOWN, key, 1); }

// What ten steps of 0.01 up from v give, computed as the knob computes them.
float TenStepsUp(float v) { return 10.0f * 0.01f + v; }

class PgiPanelTest : public EditorTest {
public:
    static HWND OpenEditorIn(AEffect* effect, HWND host) {
        if (Dispatch(effect, effEditOpen, 0, 0, host) != 1) return nullptr;
        Pump();
        return MainWindowIn(host);
    }
    static void PumpAll() { Pump(); }

protected:
    // Each test starts the widget library afresh: with no stored "Rot_Mode"
    // its knobs start in the default mode 1 (inverse, not angular).
    void SetUp() override {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Quarn_Audio\\TQ2CTL\\Nimbo-V1&Q", 0, KEY_SET_VALUE, &key) == 0) {
            RegDeleteValueA(key, "Rot_Mode");
            RegCloseKey(key);
        }
    }
    HWND OpenPgi(AEffect* effect) {
        host = NewHostWindow();
        main = OpenEditor(effect, host);
        if (!main) return nullptr;
        Click(ControlAt(main, kPgiButton));
        return FindPanel(host, kPgiTitle);
    }
    // A record with the given levels and pre-delays, restored as a host does.
    static void SetLevels(AEffect* effect, float dryL, float dryR, float wetL, float wetR) {
        PresetRecord record = Chunk(effect);
        record.left.dryLevel = dryL;
        record.right.dryLevel = dryR;
        record.left.wetLevel = wetL;
        record.right.wetLevel = wetR;
        SetChunk(effect, record);
    }
    HWND host = nullptr;
    HWND main = nullptr;
};

TEST_F(PgiPanelTest, OpensOnceWithItsElevenControlsAndShowsTheRecord) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    RECT client;
    GetClientRect(panel, &client);
    EXPECT_EQ(client.right, 376);
    EXPECT_EQ(client.bottom, 106);
    EXPECT_EQ(GetWindow(panel, GW_OWNER), host);  // the main window's top-level window
    EXPECT_EQ(Children(panel).size(), 11u);
    for (ControlPlace place : {kPreDelay[0], kPreDelay[1], kDry[0], kDry[1], kWet[0], kWet[1]}) {
        HWND knob = ControlAt(panel, place);
        ASSERT_NE(knob, nullptr) << place.x << "," << place.y;
        char name[64];
        GetClassNameA(knob, name, sizeof name);
        EXPECT_STREQ(name, kKnobClass);
        GetClientRect(knob, &client);
        EXPECT_EQ(client.right, 32);
    }
    for (ControlPlace place : {kLink, kDryPolarity[0], kDryPolarity[1], kWetPolarity[0], kWetPolarity[1]}) {
        HWND button = ControlAt(panel, place);
        ASSERT_NE(button, nullptr) << place.x << "," << place.y;
        char name[64];
        GetClassNameA(button, name, sizeof name);
        EXPECT_STREQ(name, kButtonClass);
    }
    const PresetRecord record = Chunk(effect);
    EXPECT_EQ(ControlValue(ControlAt(panel, kPreDelay[0])), record.left.preDelay);
    EXPECT_EQ(ControlValue(ControlAt(panel, kPreDelay[1])), record.right.preDelay);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDry[1])), std::fabs(record.right.dryLevel));
    EXPECT_EQ(ControlValue(ControlAt(panel, kWet[0])), std::fabs(record.left.wetLevel));
    EXPECT_EQ(ControlValue(ControlAt(panel, kLink)), 1.0f);
    // Tab on a knob goes to the panel, which moves the focus to the next control.
    HWND first = ControlAt(panel, kPreDelay[0]);
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    Key(first, VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), ControlAt(panel, kPreDelay[1]));
    // A second press of the PGi button brings the same panel.
    Click(ControlAt(main, kPgiButton));
    EXPECT_EQ(FindPanel(host, kPgiTitle), panel);
    EXPECT_EQ(Children(panel).size(), 11u);
}

// A field of a channel by its index in ChannelParams.
float Field(const ChannelParams& channel, int param) {
    float value;
    std::memcpy(&value, reinterpret_cast<const char*>(&channel) + sizeof(float) * param, sizeof value);
    return value;
}
void CopyField(ChannelParams* to, const ChannelParams& from, int param) {
    std::memcpy(reinterpret_cast<char*>(to) + sizeof(float) * param,
                reinterpret_cast<const char*>(&from) + sizeof(float) * param, sizeof(float));
}

// Every knob, linked and not, stores into exactly the fields it should, each
// channel with its own sign.
TEST_F(PgiPanelTest, EveryKnobChangesItsFieldsOfTheRecord) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    SetLevels(effect, 0.5f, -0.5f, 0.25f, 0.25f);
    const struct {
        const ControlPlace* place;
        int channel;
        int param;       // preDelay 0, dryLevel 48, wetLevel 49
        float signs[2];  // of the left and the right channel
    } knobs[] = {{&kPreDelay[0], 0, 0, {1, 1}},  {&kPreDelay[1], 1, 0, {1, 1}}, {&kDry[0], 0, 48, {1, -1}},
                 {&kDry[1], 1, 48, {1, -1}},     {&kWet[0], 0, 49, {1, 1}},     {&kWet[1], 1, 49, {1, 1}}};
    for (int linked = 1; linked >= 0; --linked) {
        if (!linked) Click(ControlAt(panel, kLink));
        ASSERT_EQ(ControlValue(ControlAt(panel, kLink)), linked ? 1.0f : 0.0f);
        for (int i = 0; i < 6; ++i) {
            const auto& k = knobs[i];
            HWND knob = ControlAt(panel, *k.place);
            const PresetRecord before = Chunk(effect);
            Key(knob, VK_UP);
            const PresetRecord after = Chunk(effect);
            const float shown = ControlValue(knob);
            const ChannelParams* was[2] = {&before.left, &before.right};
            const ChannelParams* now[2] = {&after.left, &after.right};
            const int other = 1 - k.channel;
            EXPECT_EQ(Field(*now[k.channel], k.param), shown * k.signs[k.channel]) << i << " linked " << linked;
            EXPECT_NE(Field(*now[k.channel], k.param), Field(*was[k.channel], k.param)) << i;
            if (linked) {
                EXPECT_EQ(Field(*now[other], k.param), shown * k.signs[other]) << i;
                EXPECT_EQ(ControlValue(ControlAt(panel, *knobs[i ^ 1].place)), shown) << i;
            } else {
                EXPECT_EQ(Field(*now[other], k.param), Field(*was[other], k.param)) << i;
            }
            // Nothing else of the record moved.
            PresetRecord rest = after;
            CopyField(&rest.left, before.left, k.param);
            CopyField(&rest.right, before.right, k.param);
            EXPECT_TRUE(SameBytes(rest, before)) << i;
        }
    }
}

TEST_F(PgiPanelTest, WheelDragAndMenuEntriesReachTheRecord) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    HWND preDelay = ControlAt(panel, kPreDelay[1]);
    Choose(preDelay, 602);  // "delay 50 meters", linked: both channels
    PresetRecord record = Chunk(effect);
    EXPECT_EQ(Bits(record.left.preDelay), Bits(0.15151516f));
    EXPECT_EQ(Bits(record.right.preDelay), Bits(0.15151516f));
    EXPECT_EQ(ControlValue(ControlAt(panel, kPreDelay[0])), 0.15151516f);

    // A notch of the wheel is five steps of 0.002 s; the inverse mode (the
    // default "Rot_Mode" 1) makes a notch up lower the value.
    SendMessageA(preDelay, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(60, 60));
    const float lowered = Chunk(effect).right.preDelay;
    EXPECT_FLOAT_EQ(lowered, 0.15151516f - 5 * 0.002f);
    // A drag of four pixels upwards: four steps down in the inverse mode.
    SendMessageA(preDelay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(16, 16));
    SendMessageA(preDelay, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(16, 12));
    SendMessageA(preDelay, WM_LBUTTONUP, 0, MAKELPARAM(16, 12));
    record = Chunk(effect);
    EXPECT_FLOAT_EQ(record.right.preDelay, lowered - 4 * 0.002f);
    EXPECT_EQ(record.left.preDelay, record.right.preDelay);

    // "-6 db" on a dry knob is exactly one half, with the channel's sign.
    SetLevels(effect, -0.25f, 0.25f, 0.5f, 0.5f);
    Choose(ControlAt(panel, kDry[0]), 602);
    record = Chunk(effect);
    EXPECT_EQ(Bits(record.left.dryLevel), Bits(-0.5f));
    EXPECT_EQ(Bits(record.right.dryLevel), Bits(0.5f));
    Choose(ControlAt(panel, kWet[1]), 600);  // "+3 db"
    EXPECT_EQ(Bits(Chunk(effect).right.wetLevel), Bits(1.4125376f));
}

TEST_F(PgiPanelTest, SignsFollowTheTogglesAndTheLinkKeepsEachChannelsPolarity) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    HWND dryLeft = ControlAt(panel, kDry[0]);

    // Left dry -0.5: the knob shows 0.5 and its toggle is on; turning the
    // knob stores a negative level.
    Click(ControlAt(panel, kLink));  // off
    SetLevels(effect, -0.5f, 0.3f, -0.25f, 0.75f);
    EXPECT_EQ(ControlValue(dryLeft), 0.5f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDryPolarity[0])), 1.0f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDryPolarity[1])), 0.0f);
    Key(dryLeft, VK_UP);
    EXPECT_EQ(Chunk(effect).left.dryLevel, -TenStepsUp(0.5f));
    EXPECT_EQ(Chunk(effect).right.dryLevel, 0.3f);

    // The left wet polarity off stores 0.25, on again -0.25; with the link on
    // the right wet level stays.
    Click(ControlAt(panel, kLink));  // on
    HWND wetToggle = ControlAt(panel, kWetPolarity[0]);
    Click(wetToggle);
    EXPECT_EQ(Chunk(effect).left.wetLevel, 0.25f);
    Click(wetToggle);
    EXPECT_EQ(Chunk(effect).left.wetLevel, -0.25f);
    EXPECT_EQ(Chunk(effect).right.wetLevel, 0.75f);

    // Link on, right dry polarity on, left off: the left dry knob stores the
    // magnitude left and its negative right, and the right knob follows.
    SetLevels(effect, 0.5f, -0.5f, 0.5f, 0.5f);
    Key(dryLeft, VK_UP);
    const float x = TenStepsUp(0.5f);
    EXPECT_EQ(Chunk(effect).left.dryLevel, x);
    EXPECT_EQ(Chunk(effect).right.dryLevel, -x);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDry[1])), x);

    // Polarity on for a level of 0: minus zero; the next refresh shows the
    // toggle off again.
    SetLevels(effect, 0.5f, -0.5f, 0.0f, 0.5f);
    Click(wetToggle);
    const float minusZero = Chunk(effect).left.wetLevel;
    EXPECT_EQ(Bits(minusZero), 0x80000000u);
    EXPECT_EQ(ControlValue(wetToggle), 1.0f);
    Dispatch(effect, effEditIdle);
    SetChunk(effect, Chunk(effect));
    EXPECT_EQ(ControlValue(wetToggle), 0.0f);
    EXPECT_EQ(Bits(Chunk(effect).left.wetLevel), 0x80000000u);
}

TEST_F(PgiPanelTest, AChunkRestoreWhileOpenMovesTheKnobsAndShowsOutOfRangeValuesAtTheLimit) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    PresetRecord record = Chunk(effect);
    record.left.preDelay = 0.2f;
    record.right.preDelay = 5.0f;    // beyond the knob's 1 s
    record.left.dryLevel = -3.0f;    // beyond +6 dB, inverted
    record.right.dryLevel = NAN;
    record.left.wetLevel = 0.125f;
    record.right.wetLevel = -0.0625f;
    SetChunk(effect, record);
    EXPECT_EQ(ControlValue(ControlAt(panel, kPreDelay[0])), 0.2f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kPreDelay[1])), 1.0f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDry[0])), 1.9952623f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDryPolarity[0])), 1.0f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kDry[1])), 2.5118864e-26f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kWet[0])), 0.125f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kWet[1])), 0.0625f);
    EXPECT_EQ(ControlValue(ControlAt(panel, kWetPolarity[1])), 1.0f);
    // The record keeps what it holds until a knob is turned.
    const PresetRecord kept = Chunk(effect);
    EXPECT_EQ(kept.right.preDelay, 5.0f);
    EXPECT_EQ(kept.left.dryLevel, -3.0f);
    EXPECT_TRUE(std::isnan(kept.right.dryLevel));
}

TEST_F(PgiPanelTest, AngularModePinsInTheDeadZoneAndTheModesTurnTheWheelRound) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    HWND knob = ControlAt(panel, kPreDelay[1]);
    Choose(knob, 12);  // "Angular Mousemove Mode": Rot_Mode 1 becomes 3
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(17, 17));
    const struct {
        int x, y;
        float expected;
    } points[] = {{22, 29, 1.0f}, {12, 29, 0.0f}, {27, 27, 1.0f}, {7, 27, 0.0f}};  // both sides of the gap below
    for (const auto& p : points) {
        SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        const PresetRecord record = Chunk(effect);
        EXPECT_EQ(record.right.preDelay, p.expected) << p.x << "," << p.y;
        EXPECT_EQ(record.left.preDelay, p.expected) << p.x << "," << p.y;
    }
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(17, 5));  // straight up
    EXPECT_NEAR(Chunk(effect).right.preDelay, 130.0f / 261.0f, 1e-4f);
    SendMessageA(knob, WM_LBUTTONUP, 0, MAKELPARAM(17, 5));
    const float up = Chunk(effect).right.preDelay;

    // Rot_Mode 3: the inverse bit is set, so a notch up lowers the value,
    // and "Inverse Mousemove Mode" changes nothing.
    Choose(knob, 10);
    SendMessageA(knob, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(60, 60));
    const float lowered = Chunk(effect).right.preDelay;
    EXPECT_FLOAT_EQ(lowered, up - 5 * 0.002f);
    Choose(knob, 12);  // back to 1
    Choose(knob, 10);  // 0: a notch up raises the value
    SendMessageA(knob, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(60, 60));
    EXPECT_FLOAT_EQ(Chunk(effect).right.preDelay, lowered + 10 * 0.002f);
    Choose(knob, 10);  // 1 again, for the next test
}

struct KeepLook {
    UINT states[8];
};
const UINT kKeepIds[8] = {100, 101, 200, 201, 202, 300, 301, 302};
int ReadKeepMenu(HMENU menu, void* data) {
    KeepLook* look = static_cast<KeepLook*>(data);
    for (int i = 0; i < 8; ++i) look->states[i] = GetMenuState(menu, kKeepIds[i], MF_BYCOMMAND);
    return 1;
}

TEST_F(PgiPanelTest, KeepMenuKeepsTheRightDryLevelOverAPresetStep) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    Click(ControlAt(panel, kLink));  // off
    Choose(ControlAt(panel, kDry[1]), 603);  // "-24 db"
    const PresetRecord before = Chunk(effect);
    SendMessageA(panel, WM_COMMAND, 301, 0);  // "Keep Dry Level (R)"

    KeepLook look = {};
    LookAtNextMenu(ReadKeepMenu, &look);
    SendMessageA(panel, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(120, 100));
    Pump();
    ASSERT_TRUE(MenuWasSeen());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ((look.states[i] & MF_CHECKED) != 0, kKeepIds[i] == 301) << kKeepIds[i];
        EXPECT_EQ((look.states[i] & MF_MENUBARBREAK) != 0, kKeepIds[i] == 200 || kKeepIds[i] == 300) << kKeepIds[i];
    }

    Click(ControlAt(main, kNextPreset));
    PresetRecord record = Chunk(effect);
    EXPECT_NE(std::memcmp(record.name, before.name, sizeof record.name), 0);
    EXPECT_EQ(Bits(record.right.dryLevel), Bits(before.right.dryLevel));
    EXPECT_EQ(ControlValue(ControlAt(panel, kDry[1])), std::fabs(before.right.dryLevel));

    SendMessageA(panel, WM_COMMAND, 100, 0);  // "Keep All Parameters"
    LookAtNextMenu(ReadKeepMenu, &look);
    SendMessageA(panel, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(120, 100));
    Pump();
    for (int i = 0; i < 8; ++i) EXPECT_EQ((look.states[i] & MF_CHECKED) != 0, i >= 2) << kKeepIds[i];
    SendMessageA(panel, WM_COMMAND, 101, 0);  // "Keep nothing"
    SendMessageA(panel, WM_COMMAND, 999, 0);  // ignored
    const PresetRecord at = Chunk(effect);
    Click(ControlAt(main, kNextPreset));
    EXPECT_FALSE(SameBytes(Chunk(effect), at));
}

// ---- Hosts at awkward moments, and leaks ------------------------------------------

enum class HostAct { CloseEditor, CloseEffect };
struct HostInMenu {
    PgiPanelTest* test;
    AEffect* effect;
    HostAct act;
};
int HostActsInsideTheMenu(HMENU, void* data) {
    HostInMenu* in = static_cast<HostInMenu*>(data);
    if (in->act == HostAct::CloseEditor)
        Dispatch(in->effect, effEditClose);
    else
        Dispatch(in->effect, effClose);
    return 1;
}

TEST_F(PgiPanelTest, TheHostClosingTheEditorOrTheEffectWhileAKnobMenuOrTheKeepMenuIsOpenIsSafe) {
    for (HostAct act : {HostAct::CloseEditor, HostAct::CloseEffect}) {
        for (int keepMenu = 0; keepMenu < 2; ++keepMenu) {
            AEffect* effect = NewEffect();
            HWND panel = OpenPgi(effect);
            ASSERT_NE(panel, nullptr);
            HostInMenu in = {this, effect, act};
            LookAtNextMenu(HostActsInsideTheMenu, &in);
            if (keepMenu)
                SendMessageA(panel, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(120, 100));
            else
                SendMessageA(ControlAt(panel, kWet[0]), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(16, 16));
            Pump();
            EXPECT_TRUE(MenuWasSeen());
            EXPECT_FALSE(IsWindow(panel));
            if (act == HostAct::CloseEffect) {
                effects.erase(std::find(effects.begin(), effects.end(), effect));
            } else {
                // The effect goes on: its editor opens again with the panel.
                EXPECT_NE(OpenPgi(effect), nullptr);
                Dispatch(effect, effEditClose);
            }
        }
    }
    EXPECT_EQ(ClassRegistered(), 0);
}

// The host acting from inside the modal loop of a knob's edit box or
// value-entry dialog, once that window (owned by the panel) is up.
struct HostInDialog {
    HWND panel;
    AEffect* effect;
    HostAct act;
    bool acted;
} hostInDialog;

BOOL CALLBACK FindOwned(HWND window, LPARAM data) {
    HWND* found = reinterpret_cast<HWND*>(data);
    if (GetWindow(window, GW_OWNER) == found[0] && IsWindowVisible(window)) {
        found[1] = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK HostActsInsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND found[2] = {hostInDialog.panel, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(found));
    if (!found[1]) return;
    KillTimer(nullptr, timer);
    hostInDialog.acted = true;
    Dispatch(hostInDialog.effect, hostInDialog.act == HostAct::CloseEditor ? effEditClose : effClose);
}

void CALLBACK EndAStrayDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND found[2] = {hostInDialog.panel, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(found));
    if (found[1]) PostMessageA(found[1], WM_CLOSE, 0, 0);
}

TEST_F(PgiPanelTest, TheHostClosingTheEditorOrTheEffectWhileAKnobIsBeingTypedIntoIsSafe) {
    // A time knob opens the value-entry dialog, a level knob the edit box.
    for (HostAct act : {HostAct::CloseEditor, HostAct::CloseEffect}) {
        for (const ControlPlace* place : {&kPreDelay[0], &kDry[1]}) {
            AEffect* effect = NewEffect();
            HWND panel = OpenPgi(effect);
            ASSERT_NE(panel, nullptr);
            const PresetRecord before = Chunk(effect);
            hostInDialog = {panel, effect, act, false};
            UINT_PTR acting = SetTimer(nullptr, 0, 20, HostActsInsideTheDialog);
            UINT_PTR rescue = SetTimer(nullptr, 0, 5000, EndAStrayDialog);
            SendMessageA(ControlAt(panel, *place), WM_KEYDOWN, VK_INSERT, 1);
            Pump();
            KillTimer(nullptr, acting);
            KillTimer(nullptr, rescue);
            EXPECT_TRUE(hostInDialog.acted) << place->x;
            EXPECT_FALSE(IsWindow(panel));
            if (act == HostAct::CloseEffect) {
                effects.erase(std::find(effects.begin(), effects.end(), effect));
            } else {
                EXPECT_TRUE(SameBytes(Chunk(effect), before));  // nothing was typed
                EXPECT_NE(OpenPgi(effect), nullptr);
                Dispatch(effect, effEditClose);
            }
        }
    }
    EXPECT_EQ(ClassRegistered(), 0);
}

TEST_F(PgiPanelTest, TheHostClosingTheEditorOrTheEffectWhileAKnobIsDraggedIsSafe) {
    for (int round = 0; round < 3; ++round) {
        AEffect* effect = NewEffect();
        HWND panel = OpenPgi(effect);
        ASSERT_NE(panel, nullptr);
        HWND knob = ControlAt(panel, kDry[round % 2]);
        SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(16, 16));
        SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(16, 10));
        ASSERT_EQ(GetCapture(), knob);
        switch (round) {
            case 0: Dispatch(effect, effEditClose); break;
            case 1: DestroyWindow(host); break;  // the host's window goes first
            default: CloseEffect(effect); break;
        }
        Pump();
        EXPECT_FALSE(IsWindow(knob));
        EXPECT_NE(GetCapture(), knob);
        if (round < 2) {
            Dispatch(effect, effEditClose);
            EXPECT_NE(OpenPgi(effect), nullptr);
        }
    }
}

// The main window's client area as the screen shows it, as 32-bit pixels.
std::vector<uint32_t> Picture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + client.right * client.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::vector<uint32_t> MainWindowPicture(AEffect* effect, HWND host) {
    HWND editor = nullptr;
    for (int i = 0; i < 3 && !editor; ++i) editor = PgiPanelTest::OpenEditorIn(effect, host);
    if (!editor) return {};
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(50);
    PgiPanelTest::PumpAll();
    std::vector<uint32_t> pixels = Picture(editor);
    Dispatch(effect, effEditClose);
    PgiPanelTest::PumpAll();
    return pixels;
}

const int kSoakRounds = 500;
TEST_F(PgiPanelTest, OpeningAndClosingTheEditorWithThePanelOpenLeavesNothingBehind) {
    AEffect* effect = NewEffect();
    HWND window = NewHostWindow();
    // A first round makes what the system keeps once it has shown a dialog.
    ASSERT_NE(OpenEditor(effect, window), nullptr);
    Click(ControlAt(MainWindowIn(window), kPgiButton));
    Dispatch(effect, effEditClose);
    Pump();
    const std::vector<uint32_t> pictureBefore = MainWindowPicture(effect, window);
    ASSERT_FALSE(pictureBefore.empty());
    ASSERT_GT(std::count_if(pictureBefore.begin(), pictureBefore.end(),
                            [&](uint32_t pixel) { return pixel != pictureBefore[0]; }),
              1000);  // the editor's artwork, not an empty grab
    const int windows = ThreadWindowCount();
    const int objects = LiveGdiObjects();
    const ControlPlace* knobs[] = {&kPreDelay[0], &kDry[1], &kWet[0], &kWet[1]};
    for (int round = 0; round < kSoakRounds; ++round) {
        HWND editor = OpenEditor(effect, window);
        ASSERT_NE(editor, nullptr) << round;
        Click(ControlAt(editor, kPgiButton));
        HWND panel = FindPanel(window, kPgiTitle);
        ASSERT_NE(panel, nullptr) << round;
        HWND knob = ControlAt(panel, *knobs[round % 4]);
        SetFocus(knob);
        SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(16, 16));
        SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(16, 16 - round % 7));
        if (round % 3 == 0) SendMessageA(knob, WM_LBUTTONUP, 0, MAKELPARAM(16, 10));  // else the close ends the drag
        UpdateWindow(panel);
        Dispatch(effect, effEditClose);
        Pump();
        ASSERT_FALSE(IsWindow(panel)) << round;
        ASSERT_EQ(ClassRegistered(), 0) << round;
    }
    EXPECT_EQ(ThreadWindowCount(), windows);
    EXPECT_LE(LiveGdiObjects(), objects);
    // And the editor still looks as it did.
    EXPECT_TRUE(MainWindowPicture(effect, window) == pictureBefore);
}

}  // namespace
}  // namespace editor_test
