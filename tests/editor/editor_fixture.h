// What the editor tests share: the plug-in loaded as a host loads it, effects
// opened through main, a host window to open the editor in, the editor's
// controls found by their positions, and clicks sent to them as mouse messages.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "engine/preset_record.h"
#include "host/plugin_host.h"

namespace editor_test {

extern const char kMainClass[];  // "T.Quarn©NimboV1Q_HWND0004"

// Client positions of the main window's controls.
struct ControlPlace {
    int x, y;
};
const ControlPlace kBankDisplay = {45, 6};
const ControlPlace kNextPreset = {250, 6};
const ControlPlace kPreviousPreset = {250, 36};
const ControlPlace kNextBank = {283, 6};
const ControlPlace kPreviousBank = {283, 36};
const ControlPlace kReset = {350, 6};
const ControlPlace kCompare = {383, 6};
const ControlPlace kOffSwitch = {475, 6};

class EditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    AEffect* NewEffect();
    void CloseEffect(AEffect* effect);  // effClose, and forget it
    HWND NewHostWindow();               // a top-level window of 549 x 106 client pixels
    HWND OpenEditor(AEffect* effect, HWND host);  // the main window, or none
    static HWND MainWindowIn(HWND host);
    static HWND ControlAt(HWND mainWindow, ControlPlace place);
    static std::vector<HWND> Children(HWND window);
    static void Click(HWND control);       // press and release at (1, 1)
    static void Pump();                    // handles every queued message
    static PresetRecord Chunk(AEffect* effect);
    static void SetChunk(AEffect* effect, const PresetRecord& record);
    static int ClassRegistered();
    static HMODULE PluginModule() { return static_cast<HMODULE>(library.module); }

    static PluginLibrary library;
    std::vector<AEffect*> effects;
    std::vector<HWND> hosts;
};

inline bool SameBytes(const PresetRecord& a, const PresetRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace editor_test
