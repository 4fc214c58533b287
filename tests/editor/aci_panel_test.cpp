// The ACI panel as a host and a user meet it: opened with the main window's
// ACI button, its controls found at their places, knobs turned with keys and
// menu commands, the record checked through the chunk, the keep menu read
// while it is open, and the host closing things under it.
#include <windows.h>
#include <cmath>
#include <string>
#include <vector>
#include "editor/logic/aci_layout.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

const ControlPlace kAciButton = {105, 76};
const char kAciTitle[] = "ACI (Algorithm Control Interface)";
const UINT kMenuGetHandle = 0x01E1;  // MN_GETHMENU

// Places on the panel (client pixels).
const ControlPlace kLink = {5, 5};
const ControlPlace kLeftEcho = {215, 115}, kRightEcho = {475, 115};
ControlPlace LeftRange(int i) { return {215, 135 + 20 * i}; }
ControlPlace RightRange(int i) { return {475, 135 + 20 * i}; }
const ControlPlace kLeftRefDelay[3] = {{55, 120}, {105, 120}, {155, 120}};
const ControlPlace kRightRefDelay[3] = {{315, 120}, {365, 120}, {415, 120}};
const ControlPlace kLeftRef3FreqResp = {155, 200};
const ControlPlace kRightDecayFeedback = {365, 350};

// The windows of this thread with a class or a title (other test programs
// share the desktop).
struct ThreadWindowQuery {
    const char* className;
    const char* title;
    std::vector<HWND> found;
};
BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM parameter) {
    ThreadWindowQuery* query = reinterpret_cast<ThreadWindowQuery*>(parameter);
    char text[128] = "";
    if (query->className) {
        GetClassNameA(window, text, sizeof text);
        if (std::string(text) != query->className) return TRUE;
    }
    if (query->title) {
        GetWindowTextA(window, text, sizeof text);
        if (std::string(text) != query->title) return TRUE;
    }
    query->found.push_back(window);
    return TRUE;
}
std::vector<HWND> ThreadWindows(const char* className, const char* title) {
    ThreadWindowQuery query = {className, title, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectThreadWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}
HWND AciPanelWindow() {
    std::vector<HWND> panels = ThreadWindows(nullptr, kAciTitle);
    return panels.empty() ? nullptr : panels[0];
}

void PumpAll() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

float Value(HWND control) {
    const uint32_t bits = static_cast<uint32_t>(SendMessageA(control, WM_COMMAND, 3, 0));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Key(HWND control, WPARAM key) {
    SendMessageA(control, WM_KEYDOWN, key, 1);
    SendMessageA(control, WM_KEYUP, key, 0xC0000001);
    PumpAll();
}

std::string ClassOf(HWND window) {
    char name[128] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Live GDI objects of the process (under Wine GetObjectType answers for
// every live handle value).
int GdiObjectCount() {
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

// The main window's client pixels, as drawn on the screen.
std::vector<uint32_t> Picture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + client.right * client.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

// The menu item that keeps a field (comb 0..2 REF 1..3, 3 the decay comb;
// field 0 delay, 1 feedback, 2 Freq. Resp.), written from the menu's layout,
// not from the panel's tables.
UINT KeepItem(int channel, int comb, int field) { return 200 + 100 * channel + 10 * comb + field; }

// What a timer does while the keep menu runs its loop: reads the menu's check
// marks, optionally lets the host act, then ends the menu.
struct MenuVisit {
    std::vector<UINT> checked;
    int itemCount = -1;
    void (*hostAction)(void*) = nullptr;
    void* hostContext = nullptr;
};
MenuVisit* visit = nullptr;

VOID CALLBACK VisitMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    std::vector<HWND> menus = ThreadWindows("#32768", nullptr);
    for (HWND window : menus) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, kMenuGetHandle, 0, 0));
        if (!menu) continue;
        visit->itemCount = GetMenuItemCount(menu);
        for (UINT id = 1; id < 1000; ++id) {
            const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && (state & MF_CHECKED)) visit->checked.push_back(id);
        }
    }
    if (visit->hostAction) visit->hostAction(visit->hostContext);
    EndMenu();
}

// Right-clicks the panel's background and visits the menu while it is open.
void RightClickWithVisit(HWND panel, MenuVisit* menuVisit) {
    visit = menuVisit;
    SetTimer(nullptr, 0, 100, VisitMenu);
    SendMessageA(panel, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 392));
    SendMessageA(panel, WM_RBUTTONUP, 0, MAKELPARAM(300, 392));
    PumpAll();
    visit = nullptr;
}

class AciPanelTest : public EditorTest {
protected:
    // A new effect with its editor and ACI panel open.
    HWND OpenPanel(AEffect** effectOut = nullptr) {
        AEffect* effect = NewEffect();
        if (effectOut) *effectOut = effect;
        main = OpenEditor(effect, NewHostWindow());
        return main ? OpenPanelOf(main) : nullptr;
    }
    static HWND OpenPanelOf(HWND mainWindow) {
        Click(ControlAt(mainWindow, kAciButton));

        return AciPanelWindow();
    }
    HWND main = nullptr;
};

TEST_F(AciPanelTest, OpensOnceWithEveryControlAtItsPlaceAndTheDefaultChoices) {
    HWND panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    RECT client;
    GetClientRect(panel, &client);
    EXPECT_EQ(client.right, 565);
    EXPECT_EQ(client.bottom, 400);
    EXPECT_EQ(GetWindow(panel, GW_OWNER), GetAncestor(main, GA_ROOT));
    EXPECT_EQ(Children(panel).size(), 41u);
    for (const AciControl& control : kAciControls) {
        HWND window = ControlAt(panel, {control.x, control.y});
        ASSERT_NE(window, nullptr) << control.x << "," << control.y;
        EXPECT_EQ(GetDlgCtrlID(window), control.id) << control.x << "," << control.y;
        const bool knob = control.kind == kAciDelayKnob || control.kind == kAciCoefKnob;
        const bool display = control.kind == kAciReflectionDisplay || control.kind == kAciDecayDisplay;
        EXPECT_EQ(ClassOf(window), std::string(knob ? "C_TQ2CTL_Rotatif_00\xA9TQuarn"
                                               : display ? "C_TQ2CTL_Free_00\xA9TQuarn"
                                                         : "C_TQ2CTL_I2p_00\xA9TQuarn"));
        RECT size;
        GetClientRect(window, &size);
        EXPECT_EQ(size.right, knob ? 32 : display ? 248 : control.kind == kAciLinkToggle ? 28 : 19);
    }
    // Link on, 20 dB on both sides, first echo only.
    EXPECT_EQ(Value(ControlAt(panel, kLink)), 1.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Value(ControlAt(panel, LeftRange(i))), i == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(Value(ControlAt(panel, RightRange(i))), i == 0 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(Value(ControlAt(panel, kLeftEcho)), 0.0f);
    EXPECT_EQ(Value(ControlAt(panel, kRightEcho)), 0.0f);

    // The ACI button again brings the same panel forward.
    Click(ControlAt(main, kAciButton));
    EXPECT_EQ(ThreadWindows(nullptr, kAciTitle).size(), 1u);
    EXPECT_EQ(AciPanelWindow(), panel);
}

TEST_F(AciPanelTest, ChoicesLastWhileTheEditorIsOpenAndLinkIsOnAgainWithEveryOpening) {
    AEffect* effect = nullptr;
    HWND panel = OpenPanel(&effect);
    ASSERT_NE(panel, nullptr);
    Click(ControlAt(panel, LeftRange(2)));  // 36 dB
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(2))), 1.0f);
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(0))), 0.0f);
    EXPECT_EQ(Value(ControlAt(panel, RightRange(0))), 1.0f);  // the other channel's group is its own
    Click(ControlAt(panel, LeftRange(2)));                    // pressed again: stays on
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(2))), 1.0f);
    Click(ControlAt(panel, kRightEcho));
    Click(ControlAt(panel, kLink));
    EXPECT_EQ(Value(ControlAt(panel, kLink)), 0.0f);

    SendMessageA(panel, WM_CLOSE, 0, 0);
    EXPECT_EQ(AciPanelWindow(), nullptr);
    panel = OpenPanelOf(main);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(2))), 1.0f);
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(0))), 0.0f);
    EXPECT_EQ(Value(ControlAt(panel, kRightEcho)), 1.0f);
    EXPECT_EQ(Value(ControlAt(panel, kLeftEcho)), 0.0f);
    EXPECT_EQ(Value(ControlAt(panel, kLink)), 0.0f);

    // A new editor window starts from the defaults, link on.
    Dispatch(effect, effEditClose);
    EXPECT_EQ(AciPanelWindow(), nullptr);
    main = OpenEditor(effect, hosts.back());
    ASSERT_NE(main, nullptr);
    panel = OpenPanelOf(main);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Value(ControlAt(panel, kLink)), 1.0f);
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(0))), 1.0f);
    EXPECT_EQ(Value(ControlAt(panel, LeftRange(2))), 0.0f);
    EXPECT_EQ(Value(ControlAt(panel, kRightEcho)), 0.0f);
}

TEST_F(AciPanelTest, KnobsChangeBothChannelsWhileLinkedAndOnlyTheirOwnOtherwise) {
    AEffect* effect = nullptr;
    HWND panel = OpenPanel(&effect);
    ASSERT_NE(panel, nullptr);

    // Linked, from the left: REF 2 delay up by ten steps of 1 ms.
    PresetRecord before = Chunk(effect);
    HWND leftDelay = ControlAt(panel, kLeftRefDelay[1]), rightDelay = ControlAt(panel, kRightRefDelay[1]);
    Key(leftDelay, VK_UP);
    PresetRecord after = Chunk(effect);
    EXPECT_NEAR(after.left.refDelay[1], before.left.refDelay[1] + 0.01f, 1e-6);
    EXPECT_EQ(after.right.refDelay[1], after.left.refDelay[1]);
    EXPECT_EQ(Value(rightDelay), after.left.refDelay[1]);  // the other knob moved with it
    PresetRecord expected = before;
    expected.left.refDelay[1] = expected.right.refDelay[1] = after.left.refDelay[1];
    EXPECT_TRUE(SameBytes(after, expected));

    // Linked, from the right: the decay feedback down by ten steps.
    before = after;
    Key(ControlAt(panel, kRightDecayFeedback), VK_DOWN);
    after = Chunk(effect);
    EXPECT_NE(after.right.decayFeedback, before.right.decayFeedback);
    EXPECT_EQ(after.left.decayFeedback, after.right.decayFeedback);
    EXPECT_EQ(Value(ControlAt(panel, {105, 350})), after.right.decayFeedback);

    // Unlinked: only the knob's own channel.
    Click(ControlAt(panel, kLink));
    before = after;
    Key(ControlAt(panel, kLeftRef3FreqResp), VK_UP);
    after = Chunk(effect);
    expected = before;
    expected.left.refFreqResp[2] = after.left.refFreqResp[2];
    EXPECT_NE(after.left.refFreqResp[2], before.left.refFreqResp[2]);
    EXPECT_TRUE(SameBytes(after, expected));
    EXPECT_EQ(Value(ControlAt(panel, {415, 200})), before.right.refFreqResp[2]);

    // "delay 50 meters" from the right REF 1 delay knob's menu.
    before = after;
    SendMessageA(ControlAt(panel, kRightRefDelay[0]), WM_COMMAND, 600 + 2, 0);
    Pump();
    after = Chunk(effect);
    EXPECT_EQ(after.right.refDelay[0], 0.15151516f);
    expected = before;
    expected.right.refDelay[0] = 0.15151516f;
    EXPECT_TRUE(SameBytes(after, expected));
}

TEST_F(AciPanelTest, ChunkRestoredWhileOpenMovesTheKnobsAndKeepsValuesBeyondTheirRange) {
    AEffect* effect = nullptr;
    HWND panel = OpenPanel(&effect);
    ASSERT_NE(panel, nullptr);
    PresetRecord record = Chunk(effect);
    record.left.refFeedback[2] = 0.33f;
    record.right.decayDelay = 0.5f;
    record.right.refFreqResp[1] = -0.25f;
    record.left.refDelay[0] = 5.0f;        // beyond the knob's 0..1
    record.right.refFeedback[0] = -40.0f;  // beyond -0.99..0.99
    SetChunk(effect, record);
    Pump();
    EXPECT_EQ(Value(ControlAt(panel, {155, 160})), 0.33f);
    EXPECT_EQ(Value(ControlAt(panel, {315, 350})), 0.5f);
    EXPECT_EQ(Value(ControlAt(panel, {365, 200})), -0.25f);
    EXPECT_EQ(Value(ControlAt(panel, {55, 120})), 1.0f);
    EXPECT_EQ(Value(ControlAt(panel, {315, 160})), -0.99f);
    EXPECT_TRUE(SameBytes(Chunk(effect), record));  // shown limited, kept as it is
    UpdateWindow(panel);                              // the displays paint whatever the record holds
    Pump();
}

TEST_F(AciPanelTest, KeepMenuCommandsSetTheFlagsItsCheckMarksShowAndSelectionKeeps) {
    AEffect* effect = nullptr;
    HWND panel = OpenPanel(&effect);
    ASSERT_NE(panel, nullptr);
    auto command = [&](UINT id) {
        SendMessageA(panel, WM_COMMAND, id, 0);
        Pump();
    };
    auto checkedItems = [&]() {
        MenuVisit menuVisit;
        RightClickWithVisit(panel, &menuVisit);
        EXPECT_EQ(menuVisit.itemCount, 42);
        return menuVisit.checked;
    };
    // The model: which of the 24 flags are 1, and the items that must be checked.
    bool kept[2][4][3] = {};
    auto expectedItems = [&]() {
        std::vector<UINT> items;
        for (UINT id = 1; id < 1000; ++id)
            for (int channel = 0; channel < 2; ++channel)
                for (int comb = 0; comb < 4; ++comb)
                    for (int field = 0; field < 3; ++field)
                        if (KeepItem(channel, comb, field) == id && kept[channel][comb][field]) items.push_back(id);
        return items;
    };

    EXPECT_EQ(checkedItems(), expectedItems());  // nothing kept at the start
    command(100);                                // Keep All Parameters
    for (auto& channel : kept)
        for (auto& comb : channel)
            for (bool& field : comb) field = true;
    EXPECT_EQ(checkedItems(), expectedItems());
    command(111);  // Keep Left Early Ref [2]: one of its flags is kept, so all three go
    for (bool& field : kept[0][1]) field = false;
    command(331);  // Keep DECAY Feedback (R): toggled off
    kept[1][3][1] = false;
    EXPECT_EQ(checkedItems(), expectedItems());
    command(101);  // Keep nothing
    for (auto& channel : kept)
        for (auto& comb : channel)
            for (bool& field : comb) field = false;
    command(122);  // Keep Right Early Ref [3]: none kept, so all three are set
    for (bool& field : kept[1][2]) field = true;
    command(212);  // Keep REF 2 Freq. Resp. (L)
    kept[0][1][2] = true;
    command(999);  // not an item: nothing
    EXPECT_EQ(checkedItems(), expectedItems());

    // What selection does with them: stepping on to a preset of another
    // family brings the kept field of the first preset along.
    command(101);
    const PresetRecord first = Chunk(effect);
    int steps = 0;
    PresetRecord target = first;
    while (target.left.refDelay[0] == first.left.refDelay[0] && steps < 80) {
        Click(ControlAt(main, kNextPreset));
        target = Chunk(effect);
        ++steps;
    }
    ASSERT_NE(target.left.refDelay[0], first.left.refDelay[0]);
    for (int i = 0; i < steps; ++i) Click(ControlAt(main, kPreviousPreset));
    ASSERT_TRUE(SameBytes(Chunk(effect), first));
    command(200);  // Keep REF 1 Delay (L)
    for (int i = 0; i < steps; ++i) Click(ControlAt(main, kNextPreset));
    PresetRecord expected = target;
    expected.left.refDelay[0] = first.left.refDelay[0];
    EXPECT_TRUE(SameBytes(Chunk(effect), expected));
}

struct HostAction {
    AEffect* effect;
    int destroyEffect;
};

TEST_F(AciPanelTest, HostClosingTheEditorOrDestroyingTheEffectWhileTheMenuOrPanelIsOpen) {
    for (int destroyEffect : {0, 1})
        for (int inMenu : {0, 1}) {
            AEffect* effect = nullptr;
            HWND panel = OpenPanel(&effect);
            ASSERT_NE(panel, nullptr);
            auto act = [](void* context) {
                HostAction* action = static_cast<HostAction*>(context);
                if (action->destroyEffect)
                    Dispatch(action->effect, effClose);
                else
                    Dispatch(action->effect, effEditClose);
            };
            HostAction action = {effect, destroyEffect};
            if (inMenu) {
                MenuVisit menuVisit;
                menuVisit.hostAction = act;
                menuVisit.hostContext = &action;
                RightClickWithVisit(panel, &menuVisit);
            } else {
                act(&action);
            }
            Pump();
            EXPECT_FALSE(IsWindow(panel)) << destroyEffect << inMenu;
            EXPECT_EQ(AciPanelWindow(), nullptr);
            EXPECT_EQ(MainWindowIn(hosts.back()), nullptr) << destroyEffect << inMenu;
            if (destroyEffect) {
                for (size_t i = 0; i < effects.size(); ++i)
                    if (effects[i] == effect) effects.erase(effects.begin() + static_cast<long>(i));
            } else {
                // The editor opens again with a working panel.
                main = OpenEditor(effect, hosts.back());
                ASSERT_NE(main, nullptr);
                ASSERT_NE(OpenPanelOf(main), nullptr);
                Dispatch(effect, effEditClose);
            }
        }
}

TEST_F(AciPanelTest, TabOnADisplayMovesTheFocusOn) {
    HWND panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    SetForegroundWindow(panel);
    for (ControlPlace place : {ControlPlace{45, 10}, ControlPlace{305, 245}}) {
        HWND display = ControlAt(panel, place);
        SendMessageA(display, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(panel), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        ASSERT_EQ(GetFocus(), display);
        SendMessageA(display, WM_KEYDOWN, VK_TAB, 1);
        Pump();
        EXPECT_NE(GetFocus(), display);
        EXPECT_TRUE(IsChild(panel, GetFocus()));
    }
}

TEST_F(AciPanelTest, FiveHundredEditorOpeningsWithThePanelOpenLeaveNothingBehind) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    auto round = [&](std::vector<uint32_t>* picture) {
        HWND mainWindow = OpenEditor(effect, host);
        if (!mainWindow) return false;
        if (picture) *picture = Picture(mainWindow);
        HWND panel = OpenPanelOf(mainWindow);
        if (!panel) return false;
        UpdateWindow(panel);
        Dispatch(effect, effEditClose);
        Pump();
        return !IsWindow(panel);
    };
    std::vector<uint32_t> firstPicture, lastPicture;
    ASSERT_TRUE(round(&firstPicture));  // the first round loads what stays loaded
    const int objects = GdiObjectCount();
    const size_t windows = ThreadWindows(nullptr, nullptr).size();
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(round(nullptr)) << "round " << i;
    EXPECT_EQ(GdiObjectCount(), objects);
    EXPECT_EQ(ThreadWindows(nullptr, nullptr).size(), windows);
    ASSERT_TRUE(round(&lastPicture));
    EXPECT_EQ(lastPicture, firstPicture);
    EXPECT_EQ(GdiObjectCount(), objects);
}

}  // namespace
}  // namespace editor_test
