// The frame every pop-up panel is built on: the shared procedure's opening
// (once, sized to its client area, titled, owned), its handlers called once
// each, closing, and the keep menu's items and check marks.
#include <windows.h>
#include <gtest/gtest.h>
#include "editor/panel_frame.h"

namespace {

// The shell and the record around it travel separately: OpenPanel gets &panel.shell for the window
// and &panel as the user pointer, which Build and Forget cast back to TestPanel. Passing any other
// type as that pointer would break both casts.
struct TestPanel {
    PanelWindow shell;
    int buildCalls;
    int forgetCalls;
    HWND builtIn;
};

void Build(HWND dialog, void* user) {
    TestPanel* panel = static_cast<TestPanel*>(user);
    ++panel->buildCalls;
    panel->builtIn = dialog;
}
void Forget(void* user) { ++static_cast<TestPanel*>(user)->forgetCalls; }
HBITMAP NoBackground(void*) { return nullptr; }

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
        // The window goes first, because UnregisterClassA fails while a window of the class still
        // exists, and the next test registers the same name again.
        DestroyWindow(owner);
        UnregisterClassA("PanelFrameTestOwner", GetModuleHandleA(nullptr));
    }
    HWND owner = nullptr;
};

TEST_F(PanelFrameTest, OpensOnceSizedToItsClientAreaAndClosesWhole) {
    const struct {
        DWORD style;
        int width, height;
    } cases[] = {{kPanelStyle, 565, 400}, {kPanelStyle, 376, 106}, {kPanelStyleClipped, 340, 300}};
    for (const auto& c : cases) {
        const PanelShape shape = {"Test panel", c.width, c.height, c.style, TRUE, 0, nullptr, 0, nullptr, 0,
                                  nullptr, NoBackground, nullptr, Build, Forget};
        // Each case starts from a zeroed record, so the counts of 1 below belong to this case
        // alone.
        TestPanel panel = {};
        HWND window = OpenPanel(owner, &panel.shell, &shape, &panel);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, panel.shell.window);
        EXPECT_EQ(panel.builtIn, window);
        // Masking with c.style lets the system add style bits of its own; the check fails only
        // when a requested bit is missing.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & c.style, c.style);
        EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
        char title[32];
        GetWindowTextA(window, title, sizeof title);
        EXPECT_STREQ(title, "Test panel");
        RECT client;
        GetClientRect(window, &client);
        // A client rectangle starts at 0,0, so right and bottom are its width and height: the
        // first case must give 565 and 400 with the border and caption left out.
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);

        // Opening again brings the same window forward and builds nothing.
        EXPECT_EQ(OpenPanel(owner, &panel.shell, &shape, &panel), window);
        EXPECT_EQ(panel.buildCalls, 1);

        // SendMessageA returns only after the window procedure has handled the close, so the
        // results can be checked at once without a message loop.
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(panel.shell.window, nullptr);
        EXPECT_EQ(panel.forgetCalls, 1);
    }
}

TEST_F(PanelFrameTest, KeepMenuHasItsItemsColumnsAndCheckMarksFromTheMask) {
    // The row with null text becomes the separator at position 2 and counts among the five items.
    const KeepMenuItem items[] = {
        {"Keep All Parameters", 100, 0}, {"Keep nothing", 101, 0}, {nullptr, 0, 0},
        {"Keep Pre-Delay (L)", 200, MF_MENUBARBREAK}, {"Keep Dry Level (L)", 201, 0},
    };
    // Each pair is a command id and an index into the mask, so item 201 follows keepMask[96].
    const KeepCheck checks[] = {{200, 0}, {201, 96}};
    HMENU menu = BuildKeepMenu(items, 5);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 5);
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
    EXPECT_FALSE(GetMenuState(menu, 100, MF_BYCOMMAND) & MF_CHECKED);

    // Toggling turns 1 into 0, and the 2 at index 96 into 1, since a value other than 1 counts as
    // not kept.
    ToggleKeepFlag(keepMask, 0);
    ToggleKeepFlag(keepMask, 96);
    EXPECT_EQ(keepMask[0], 0);
    EXPECT_EQ(keepMask[96], 1);
    // The marks change only when this is called again, and it must clear the old mark on 200 as
    // well as set the one on 201.
    SetKeepChecks(menu, checks, 2, keepMask);
    EXPECT_FALSE(GetMenuState(menu, 200, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_CHECKED);
    // The menu was never attached to a window, so nothing else would free it.
    DestroyMenu(menu);
}

}  // namespace
