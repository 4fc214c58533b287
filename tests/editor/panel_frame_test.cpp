// The frame every pop-up panel is built on: the in-memory template, the
// sizing to a client area, single-instance opening, the keep menu's items and
// check marks, and the release of the template.
#include <windows.h>
#include <gtest/gtest.h>
#include "editor/panel_frame.h"

namespace {

// A minimal dialog procedure and this record stand in for a real panel, so the frame functions can
// be observed from outside. OpenPanel hands the record to WM_INITDIALOG, which attaches it to the
// dialog; later messages look it up there, and WM_DESTROY clears the window handle and releases
// the panel. The counters show how often each stage ran. The second test needs no dialog: it
// builds a menu and redraws its check marks from an integer mask.
struct TestPanel {
    HWND window;
    HGLOBAL templateBlock;
    int clientWidth, clientHeight;
    int initCalls;
    int destroyCalls;
};

INT_PTR CALLBACK TestPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    TestPanel* panel = static_cast<TestPanel*>(PanelObject(dialog));
    switch (message) {
    case WM_INITDIALOG:
        // The lookup above ran before anything was attached, so the record must come from lParam
        // here.
        panel = reinterpret_cast<TestPanel*>(lParam);
        panel->window = dialog;
        AttachPanelObject(dialog, lParam);
        SizePanel(dialog, panel->clientWidth, panel->clientHeight);
        ++panel->initCalls;
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        if (panel) {
            ++panel->destroyCalls;
            // The test passes this handle back to OpenPanel as the existing window, so it must not
            // outlive the dialog.
            panel->window = nullptr;
            ReleasePanel(dialog, &panel->templateBlock);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

class PanelFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "PanelFrameTestOwner";
        RegisterClassA(&windowClass);
        owner = CreateWindowExA(0, "PanelFrameTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        // The window goes first, because a class can't be unregistered while a window of it
        // exists.
        DestroyWindow(owner);
        UnregisterClassA("PanelFrameTestOwner", GetModuleHandleA(nullptr));
    }
    HWND owner = nullptr;
};

TEST_F(PanelFrameTest, OpensOnceSizedToItsClientAreaWithoutKeepingItsTemplate) {
    const struct {
        DWORD style;
        int width, height;
    } cases[] = {{kPanelStyle, 565, 400}, {kPanelStyle, 376, 106}, {kPanelStyleClipped, 340, 300}};
    for (const auto& c : cases) {
        // A zeroed record for each case means no existing window, so OpenPanel has to build one,
        // and the counters start from 0.
        TestPanel panel = {};
        panel.clientWidth = c.width;
        panel.clientHeight = c.height;
        HWND window = OpenPanel(owner, panel.window, &panel.templateBlock, c.style, TestPanelProc, &panel);
        ASSERT_NE(window, nullptr);
        // WM_INITDIALOG stored its handle while OpenPanel was still running, so both must agree.
        EXPECT_EQ(window, panel.window);
        EXPECT_EQ(panel.templateBlock, nullptr);  // freed once the dialog was made
        // Masking ignores style bits outside the requested ones and checks that none of those
        // requested is absent.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & c.style, c.style);
        EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);

        // Opening again brings the same window forward and builds nothing.
        EXPECT_EQ(OpenPanel(owner, panel.window, &panel.templateBlock, c.style, TestPanelProc, &panel), window);
        EXPECT_EQ(panel.initCalls, 1);

        // SendMessageA returns after WM_CLOSE has destroyed the dialog and WM_DESTROY has run, so
        // the results can be checked at once.
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(panel.window, nullptr);
        EXPECT_EQ(panel.templateBlock, nullptr);
        EXPECT_EQ(panel.destroyCalls, 1);
    }
}

TEST_F(PanelFrameTest, KeepMenuHasItsItemsColumnsAndCheckMarksFromTheMask) {
    // A null text makes a separator, and MF_MENUBARBREAK starts a new column with a dividing bar.
    const KeepMenuItem items[] = {
        {"Keep All Parameters", 100, 0}, {"Keep nothing", 101, 0}, {nullptr, 0, 0},
        {"Keep Pre-Delay (L)", 200, MF_MENUBARBREAK}, {"Keep Dry Level (L)", 201, 0},
    };
    // Each pair ties a command to its index in the mask: command 201 follows keepMask[96].
    const KeepCheck checks[] = {{200, 0}, {201, 96}};
    HMENU menu = BuildKeepMenu(items, 5);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    // The separator is looked up by position, since its id of 0 is no command.
    EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(menu, 200, MF_BYCOMMAND) & MF_MENUBARBREAK);
    char text[64];
    GetMenuStringA(menu, 201, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Keep Dry Level (L)");

    int32_t keepMask[100] = {};
    keepMask[0] = 1;
    keepMask[96] = 2;  // only exactly 1 means kept
    SetKeepChecks(menu, checks, 2, keepMask);
    EXPECT_TRUE(GetMenuState(menu, 200, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_CHECKED);
    // Command 100 has no entry in checks, so the mask does not mark it.
    EXPECT_FALSE(GetMenuState(menu, 100, MF_BYCOMMAND) & MF_CHECKED);

    // The toggle turns 1 into 0 and, as index 96 shows, 2 into 1: a value that doesn't count as
    // kept becomes kept.
    ToggleKeepFlag(keepMask, 0);
    ToggleKeepFlag(keepMask, 96);
    EXPECT_EQ(keepMask[0], 0);
    EXPECT_EQ(keepMask[96], 1);
    // The toggles touch only the mask, so the marks are applied again; this pass must clear the
    // old mark on 200 as well as set the one on 201.
    SetKeepChecks(menu, checks, 2, keepMask);
    EXPECT_FALSE(GetMenuState(menu, 200, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
}

}  // namespace
