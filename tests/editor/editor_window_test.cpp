// The editor's main window as a host and a user meet it: opened through the
// dispatcher in a window of ours, driven by mouse messages to its controls,
// checked through the chunk and the windows that exist.
#include <cmath>
#include <vector>
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

// The record with one audible field changed, the name kept.
PresetRecord Edited(PresetRecord record) {
    record.left.preDelay += 0.125f;
    record.right.wetLevel = -record.right.wetLevel;
    return record;
}

float ControlValue(HWND control) {
    LRESULT bits = SendMessageA(control, WM_COMMAND, 3, 0);
    uint32_t raw = static_cast<uint32_t>(bits);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

TEST_F(EditorTest, OpenBuildsTheMainWindowAndItsElevenControls) {
    AEffect* effect = NewEffect();
    ASSERT_NE(effect, nullptr);
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 106);
    EXPECT_EQ(rect->right, 549);

    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 549);
    EXPECT_EQ(client.bottom, 106);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(Children(main).size(), 11u);
    const ControlPlace places[] = {kBankDisplay, kNextPreset, kPreviousPreset, kNextBank,
                                   kPreviousBank, kReset,     kCompare,        kOffSwitch,
                                   {45, 76},      {75, 76},   {105, 76}};
    for (const ControlPlace& place : places) EXPECT_NE(ControlAt(main, place), nullptr) << place.x << "," << place.y;
    RECT display;
    GetClientRect(ControlAt(main, kBankDisplay), &display);
    EXPECT_EQ(display.right, 200);
    EXPECT_EQ(display.bottom, 55);
}

TEST_F(EditorTest, PresetStepsStopAtBothEndsOfTheBank) {
    AEffect* effect = NewEffect();
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    HWND next = ControlAt(main, kNextPreset), previous = ControlAt(main, kPreviousPreset);
    const PresetRecord first = Chunk(effect);

    Click(previous);  // at preset 1: nothing
    EXPECT_TRUE(SameBytes(Chunk(effect), first));

    Click(next);
    const PresetRecord second = Chunk(effect);
    EXPECT_FALSE(SameBytes(second, first));
    Click(previous);
    EXPECT_TRUE(SameBytes(Chunk(effect), first));

    // More clicks than the factory bank holds presets: the last one stays.
    for (int i = 0; i < 80; ++i) Click(next);
    const PresetRecord last = Chunk(effect);
    Click(next);
    EXPECT_TRUE(SameBytes(Chunk(effect), last));
    Click(previous);
    EXPECT_FALSE(SameBytes(Chunk(effect), last));
}

TEST_F(EditorTest, BankStepsWithOnlyTheFactoryBankComeBackToTheSamePreset) {
    AEffect* effect = NewEffect();
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    Click(ControlAt(main, kNextPreset));
    Click(ControlAt(main, kNextPreset));
    const PresetRecord third = Chunk(effect);
    Click(ControlAt(main, kNextBank));
    EXPECT_TRUE(SameBytes(Chunk(effect), third));
    Click(ControlAt(main, kPreviousBank));
    EXPECT_TRUE(SameBytes(Chunk(effect), third));
}

TEST_F(EditorTest, ResetGivesBackTheStoredPreset) {
    AEffect* effect = NewEffect();
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    const PresetRecord stored = Chunk(effect);
    SetChunk(effect, Edited(stored));
    ASSERT_FALSE(SameBytes(Chunk(effect), stored));
    Click(ControlAt(main, kReset));
    EXPECT_TRUE(SameBytes(Chunk(effect), stored));
}

TEST_F(EditorTest, CompareSwapsWithTheRecordAsSelectedAndBackAgain) {
    AEffect* effect = NewEffect();
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    const PresetRecord selected = Chunk(effect);
    const PresetRecord edited = Edited(selected);
    SetChunk(effect, edited);
    HWND compare = ControlAt(main, kCompare);
    Click(compare);
    EXPECT_TRUE(SameBytes(Chunk(effect), selected));
    Click(compare);
    EXPECT_TRUE(SameBytes(Chunk(effect), edited));
}

TEST_F(EditorTest, OffSwitchStopsTheOutputAndShowsItsState) {
    AEffect* effect = NewEffect();
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(effect, effMainsChanged, 0, 1);
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    HWND offSwitch = ControlAt(main, kOffSwitch);
    EXPECT_EQ(ControlValue(offSwitch), 0.0f);

    const int frames = 256;
    std::vector<float> in(frames, 0.5f), outL(frames), outR(frames);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    auto run = [&] {
        std::fill(outL.begin(), outL.end(), 7.0f);
        std::fill(outR.begin(), outR.end(), 7.0f);
        effect->processReplacing(effect, inputs, outputs, frames);
    };
    run();
    EXPECT_NE(outL[frames - 1], 7.0f);

    Click(offSwitch);
    EXPECT_EQ(ControlValue(offSwitch), 1.0f);
    run();
    for (int i = 0; i < frames; ++i) ASSERT_EQ(outL[i], 7.0f) << i;
    EXPECT_EQ(outR[frames - 1], 7.0f);

    Click(offSwitch);
    EXPECT_EQ(ControlValue(offSwitch), 0.0f);
    run();
    EXPECT_NE(outL[frames - 1], 7.0f);
}

TEST_F(EditorTest, OffSwitchStateSurvivesReopeningTheEditor) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    HWND main = OpenEditor(effect, host);
    ASSERT_NE(main, nullptr);
    Click(ControlAt(main, kOffSwitch));
    Dispatch(effect, effEditClose);
    main = OpenEditor(effect, host);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ControlValue(ControlAt(main, kOffSwitch)), 1.0f);
}

TEST_F(EditorTest, ChunkSetWhileOpenRepaintsTheBankDisplay) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    HWND main = OpenEditor(effect, host);
    ASSERT_NE(main, nullptr);
    HWND display = ControlAt(main, kBankDisplay);
    UpdateWindow(main);
    UpdateWindow(display);
    RECT dirty;
    ASSERT_FALSE(GetUpdateRect(display, &dirty, FALSE));
    PresetRecord record = Chunk(effect);
    std::strncpy(record.name, "From the host", sizeof record.name - 1);
    SetChunk(effect, record);
    EXPECT_TRUE(GetUpdateRect(display, &dirty, FALSE));
    EXPECT_EQ(std::strcmp(Chunk(effect).name, "From the host"), 0);

    // Closed: the chunk still arrives and nothing of the editor is touched.
    Dispatch(effect, effEditClose);
    std::strncpy(record.name, "While closed", sizeof record.name - 1);
    SetChunk(effect, record);
    EXPECT_EQ(std::strcmp(Chunk(effect).name, "While closed"), 0);
    EXPECT_EQ(MainWindowIn(host), nullptr);
}

TEST_F(EditorTest, ManyOpensAndClosesWithTwoInstancesLeaveNothingBehind) {
    AEffect* first = NewEffect();
    AEffect* second = NewEffect();
    HWND hostA = NewHostWindow(), hostB = NewHostWindow();
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userBefore = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    EXPECT_EQ(ClassRegistered(), 0);
    for (int round = 0; round < 40; ++round) {
        ASSERT_NE(OpenEditor(first, hostA), nullptr) << round;
        ASSERT_NE(OpenEditor(second, hostB), nullptr) << round;
        ASSERT_EQ(ClassRegistered(), 1);
        // Closing one leaves the other working.
        Dispatch(first, effEditClose);
        Pump();
        ASSERT_EQ(MainWindowIn(hostA), nullptr);
        ASSERT_EQ(ClassRegistered(), 1);
        HWND main = MainWindowIn(hostB);
        ASSERT_NE(main, nullptr);
        Click(ControlAt(main, kNextPreset));
        Dispatch(second, effEditClose);
        Pump();
        ASSERT_EQ(ClassRegistered(), 0) << round;
        ASSERT_TRUE(Children(hostA).empty());
        ASSERT_TRUE(Children(hostB).empty());
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userBefore);
}

TEST_F(EditorTest, UnbalancedHostCallsKeepTheClassCountRight) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    Dispatch(effect, effEditClose);  // close without open
    ASSERT_NE(OpenEditor(effect, host), nullptr);
    ASSERT_NE(OpenEditor(effect, host), nullptr);  // open twice: one window
    EXPECT_EQ(Children(host).size(), 1u);
    Dispatch(effect, effEditClose);
    EXPECT_EQ(ClassRegistered(), 0);
    EXPECT_TRUE(Children(host).empty());
}

TEST_F(EditorTest, HostDestroyingItsWindowOrTheEffectWhileOpenIsSafe) {
    // The host destroys its window first, then closes the editor.
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    ASSERT_NE(OpenEditor(effect, host), nullptr);
    DestroyWindow(host);
    Pump();
    Dispatch(effect, effEditIdle);
    Dispatch(effect, effEditClose);
    EXPECT_EQ(ClassRegistered(), 0);

    // The host deletes the effect with its editor still open.
    // It was the last effect: the widget classes go too, so none of them may
    // still have a window.
    CloseEffect(effect);
    AEffect* other = NewEffect();
    HWND otherHost = NewHostWindow();
    ASSERT_NE(OpenEditor(other, otherHost), nullptr);
    CloseEffect(other);
    Pump();
    EXPECT_TRUE(Children(otherHost).empty());
    EXPECT_EQ(ClassRegistered(), 0);
    WNDCLASSA info;
    EXPECT_FALSE(GetClassInfoA(PluginModule(), "C_TQ2CTL_I2p_00\xA9TQuarn", &info));
    EXPECT_FALSE(GetClassInfoA(PluginModule(), "C_TQ2CTL_Free_00\xA9TQuarn", &info));
}

// The Engine writes its remembered paths ("Load_B") when it is destroyed: while
// the value is missing after being deleted, the Engine still lives.
const char kEngineKey[] = "Quarn_Audio\\Nimbo-V1";

bool EngineWroteItsPaths() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kEngineKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    bool found = RegQueryValueExA(key, "Load_B", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

void ForgetEnginePaths() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kEngineKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, "Load_B");
    RegCloseKey(key);
}

// Which of the watched windows went while the Engine still lived, and which after.
struct DestroyWatch {
    std::vector<HWND> windows;
    int whileEngineLived = 0;
    int afterEngine = 0;
};
DestroyWatch* destroyWatch = nullptr;

LRESULT CALLBACK WatchDestroys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_DESTROYWND && destroyWatch)
        for (HWND window : destroyWatch->windows)
            if (reinterpret_cast<HWND>(wParam) == window)
                ++(EngineWroteItsPaths() ? destroyWatch->afterEngine : destroyWatch->whileEngineLived);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CollectOwned(HWND window, LPARAM lParam) {
    auto* found = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(lParam);
    if (window != found->first && GetAncestor(window, GA_ROOTOWNER) == found->first && IsWindowVisible(window))
        found->second.push_back(window);
    return TRUE;
}

// The panels open over the host's window (owned by it, not its children).
std::vector<HWND> PanelsOver(HWND host) {
    std::pair<HWND, std::vector<HWND>> found(host, {});
    EnumThreadWindows(GetCurrentThreadId(), CollectOwned, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

// Every panel open (each as it is built, opened through its button on the main
// window or the bank display) when the host deletes the effect: each window,
// the main window included, goes before the Engine does.
TEST_F(EditorTest, DeletingTheEffectClosesEveryPanelBeforeTheEngineGoes) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    HWND mainWindow = OpenEditor(effect, host);
    ASSERT_NE(mainWindow, nullptr);
    const ControlPlace panelOpeners[] = {kBankDisplay, {45, 76}, {75, 76}, {105, 76}};  // bank, PGi, CPi, ACI
    for (const ControlPlace& place : panelOpeners) {
        HWND opener = ControlAt(mainWindow, place);
        ASSERT_NE(opener, nullptr) << place.x << "," << place.y;
        Click(opener);
    }
    DestroyWatch watch;
    watch.windows = PanelsOver(host);
    const size_t panelCount = watch.windows.size();
    watch.windows.push_back(mainWindow);

    ForgetEnginePaths();
    ASSERT_FALSE(EngineWroteItsPaths());
    destroyWatch = &watch;
    HHOOK hook = SetWindowsHookExA(WH_CBT, WatchDestroys, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    CloseEffect(effect);
    UnhookWindowsHookEx(hook);
    destroyWatch = nullptr;
    Pump();

    EXPECT_TRUE(EngineWroteItsPaths());
    EXPECT_EQ(watch.whileEngineLived, static_cast<int>(panelCount) + 1);
    EXPECT_EQ(watch.afterEngine, 0);
    for (HWND window : watch.windows) EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(PanelsOver(host).empty());
}

// Holding the next-preset button keeps stepping (auto-repeat); releasing it stops.
TEST_F(EditorTest, HeldNextPresetButtonRepeatsUntilReleased) {
    AEffect* effect = NewEffect();
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    HWND next = ControlAt(main, kNextPreset);
    const PresetRecord first = Chunk(effect);
    SendMessageA(next, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    for (DWORD end = GetTickCount() + 1000; GetTickCount() < end;) {
        Pump();
        Sleep(5);
    }
    SendMessageA(next, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    const PresetRecord held = Chunk(effect);
    for (DWORD end = GetTickCount() + 300; GetTickCount() < end;) {
        Pump();
        Sleep(5);
    }
    EXPECT_TRUE(SameBytes(Chunk(effect), held));

    // Count the steps the hold made by walking back to the first preset.
    HWND previous = ControlAt(main, kPreviousPreset);
    int steps = 0;
    while (!SameBytes(Chunk(effect), first) && steps < 80) {
        Click(previous);
        ++steps;
    }
    EXPECT_GE(steps, 2);  // the press and at least one repeat
    EXPECT_LE(steps, 6);
}

}  // namespace
}  // namespace editor_test
