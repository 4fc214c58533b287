// The PRESET & BANK panel as a host's user meets it: opened from the bank
// display of the plug-in's editor, its menu, a selection followed by the
// host's chunk, a chunk restore while it is open, and the host closing the
// editor or deleting the effect while the panel, the info dialog, a question
// or a file dialog runs.
#include <string>
#include <vector>
#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_test_support.h"
#include "widgets/class_names.h"

namespace editor_test {
namespace {

const char kTitle[] = "PRESET & BANK Interface";

class BankPanelHostTest : public EditorTest {
protected:
    HWND main = nullptr;
    // The editor opened and the panel opened from the bank display.
    HWND OpenPanel(AEffect* effect) {
        main = OpenEditor(effect, NewHostWindow());
        if (!main) return nullptr;
        Click(ControlAt(main, kBankDisplay));
        return FindPanel(GetParent(main), kTitle);
    }
    static HWND ListIn(HWND panel) { return FindWindowExA(panel, nullptr, TQ2CTL_CLASS_3DLIST, nullptr); }
    static HWND SliderIn(HWND panel) { return FindWindowExA(panel, nullptr, TQ2CTL_CLASS_SLIDE, nullptr); }
    static void Row(HWND list, int item) {  // a click on a row of the front page, first rows in view
        LPARAM point = MAKELPARAM(300, 61 + 20 * (item - 1) + 5);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageA(list, WM_LBUTTONUP, 0, point);
    }
};

TEST_F(BankPanelHostTest, TheBankDisplayOpensThePanelOnceAndBringsItToTheTop) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPanel(effect);
    ASSERT_NE(panel, nullptr);
    RECT client;
    GetClientRect(panel, &client);
    EXPECT_EQ(client.right, 500);
    EXPECT_EQ(client.bottom, 350);
    const int windows = ThreadWindowCount();
    Click(ControlAt(main, kBankDisplay));
    EXPECT_EQ(FindPanel(GetParent(main), kTitle), panel);
    EXPECT_EQ(ThreadWindowCount(), windows);
    EXPECT_EQ(ControlValue(SliderIn(panel)), 1.0f);
}

struct MenuItems {
    std::vector<std::pair<UINT, std::string>> items;
};
int ReadMenu(HMENU menu, void* data) {
    MenuItems* read = static_cast<MenuItems*>(data);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        read->items.push_back({GetMenuItemID(menu, i), text});
    }
    return 1;
}

TEST_F(BankPanelHostTest, TheListsMenuHoldsEveryBankOperationInOrder) {
    AEffect* effect = NewEffect();
    HWND list = ListIn(OpenPanel(effect));
    ASSERT_NE(list, nullptr);
    MenuItems read;
    LookAtNextMenu(ReadMenu, &read);
    SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 100));
    ASSERT_TRUE(MenuWasSeen());
    const std::vector<std::pair<UINT, std::string>> expected = {
        {1000, "Default Panel Position\t[BACKSPACE]"}, {1001, "First line\t[HOME]"}, {1002, "Last line\t[End]"},
        {0, ""}, {2000, "Copy Preset [CTRL+C]"}, {2001, "Paste Preset [CTRL+V]"}, {0, ""},
        {2002, "Reset &Bank"}, {2003, "Reset &Preset"}, {0, ""}, {2004, "&Create Bank"},
        {2007, "&View/modify Info Bank"}, {0, ""}, {2005, "&Load Bank"}, {2006, "&Save Bank"}};
    EXPECT_EQ(read.items, expected);
    // The right click moved the cursor to the row under it.
    EXPECT_EQ(ControlValue(SliderIn(GetParent(list))), 2.0f);
}

TEST_F(BankPanelHostTest, ASecondClickSelectsThePresetTheHostThenSees) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPanel(effect);
    const PresetRecord first = Chunk(effect);
    HWND list = ListIn(panel);
    Row(list, 3);
    EXPECT_TRUE(SameBytes(Chunk(effect), first));  // the cursor only
    Row(list, 3);
    const PresetRecord third = Chunk(effect);
    EXPECT_FALSE(SameBytes(third, first));
    // The main window's steps agree: from preset 3 back twice is preset 1.
    Click(ControlAt(main, kPreviousPreset));
    Click(ControlAt(main, kPreviousPreset));
    EXPECT_TRUE(SameBytes(Chunk(effect), first));
}

AEffect* timerEffect;
void CALLBACK RestoreChunkLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    void* data = nullptr;
    Dispatch(timerEffect, effGetChunk, 0, 0, &data);
    PresetRecord copy;
    std::memcpy(&copy, data, sizeof copy);
    Dispatch(timerEffect, effSetChunk, 0, kPresetRecordSize, &copy);
}

TEST_F(BankPanelHostTest, AChunkRestoreMovesTheListAndClosesTheInfoDialog) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPanel(effect);
    HWND list = ListIn(panel), slider = SliderIn(panel);
    SendMessageA(list, WM_COMMAND, 5, static_cast<LPARAM>(Bits(9.0f)));
    Row(list, 9);  // preset 9 of bank A is current now
    const PresetRecord ninth = Chunk(effect);
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    SendMessageA(list, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(ControlValue(slider), 256.0f);
    timerEffect = effect;
    RestoreChunkLater(nullptr, 0, 0, 0);
    EXPECT_EQ(ControlValue(slider), 9.0f);
    SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);  // bank A in front again, its preset 9 under the cursor
    EXPECT_TRUE(SameBytes(Chunk(effect), ninth));
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    SetTimer(nullptr, 0, 300, RestoreChunkLater);
    SendMessageA(list, WM_COMMAND, 2007, 0);  // the info dialog of A1; the restore inside its loop closes it
    EXPECT_EQ(FindWindowA("#32770", "View Info Bank"), nullptr);
    EXPECT_EQ(ControlValue(slider), 9.0f);
    EXPECT_TRUE(SameBytes(Chunk(effect), ninth));
}

// The host's moves from inside a modal loop of the panel.
enum HostMove { kCloseEditor, kCloseEffect };
HostMove pendingMove;
AEffect* movingEffect;
bool moved;
void CALLBACK MoveLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    moved = true;
    Dispatch(movingEffect, effEditClose);
    if (pendingMove == kCloseEffect) Dispatch(movingEffect, effClose);
}

TEST_F(BankPanelHostTest, TheHostMayCloseTheEditorOrTheEffectInsideAnyLoopOfThePanel) {
    const struct {
        UINT command;  // the list's menu item that runs a loop
        HostMove move;
    } cases[] = {{2007, kCloseEditor}, {2007, kCloseEffect}, {2002, kCloseEditor}, {2002, kCloseEffect},
                 {2004, kCloseEffect}, {2005, kCloseEffect}, {2006, kCloseEditor}, {2006, kCloseEffect}};
    for (const auto& c : cases) {
        AEffect* effect = NewEffect();
        HWND panel = OpenPanel(effect);
        ASSERT_NE(panel, nullptr);
        HWND list = ListIn(panel);
        movingEffect = effect;
        pendingMove = c.move;
        moved = false;
        SetTimer(nullptr, 0, 400, MoveLater);
        SendMessageA(list, WM_COMMAND, c.command, 0);
        Pump();
        EXPECT_TRUE(moved) << c.command;
        EXPECT_FALSE(IsWindow(panel)) << c.command;
        if (c.move == kCloseEffect) {
            for (size_t i = 0; i < effects.size(); ++i)
                if (effects[i] == effect) effects.erase(effects.begin() + static_cast<long>(i));
        }
    }
    // The context menus of the list and of the slider run loops of their own.
    for (int slider = 0; slider < 2; ++slider)
        for (HostMove move : {kCloseEditor, kCloseEffect}) {
            AEffect* effect = NewEffect();
            HWND panel = OpenPanel(effect);
            ASSERT_NE(panel, nullptr);
            movingEffect = effect;
            pendingMove = move;
            moved = false;
            SetTimer(nullptr, 0, 400, MoveLater);
            SendMessageA(slider ? SliderIn(panel) : ListIn(panel), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 100));
            Pump();
            EXPECT_TRUE(moved) << slider;
            EXPECT_FALSE(IsWindow(panel)) << slider;
            if (move == kCloseEffect) {
                for (size_t i = 0; i < effects.size(); ++i)
                    if (effects[i] == effect) effects.erase(effects.begin() + static_cast<long>(i));
            }
        }
}

TEST_F(BankPanelHostTest, ClosingTheEditorClosesThePanel) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPanel(effect);
    ASSERT_NE(panel, nullptr);
    Dispatch(effect, effEditClose);
    Pump();
    EXPECT_FALSE(IsWindow(panel));
    // Reopened, the panel starts anew with bank A in front and the current preset.
    panel = OpenPanel(effect);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ControlValue(SliderIn(panel)), 1.0f);
}

const int kSoakRounds = 500;
TEST_F(BankPanelHostTest, OpeningAndClosingTheEditorWithThePanelOpenLeavesNothingBehind) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    ASSERT_NE(OpenEditor(effect, host), nullptr);
    Click(ControlAt(MainWindowIn(host), kBankDisplay));
    Dispatch(effect, effEditClose);
    Pump();
    const int windows = ThreadWindowCount();
    const int objects = LiveGdiObjects();
    for (int round = 0; round < kSoakRounds; ++round) {
        HWND window = OpenEditor(effect, host);
        ASSERT_NE(window, nullptr) << round;
        Click(ControlAt(window, kBankDisplay));
        HWND panel = FindPanel(host, kTitle);
        ASSERT_NE(panel, nullptr) << round;
        HWND list = ListIn(panel);
        SendMessageA(list, WM_KEYDOWN, round % 2 ? VK_END : VK_LEFT, 0);
        if (round % 3 == 0) SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));  // a header drag left open
        UpdateWindow(panel);
        Dispatch(effect, effEditClose);
        Pump();
        ASSERT_FALSE(IsWindow(panel)) << round;
        ASSERT_EQ(ClassRegistered(), 0) << round;
    }
    EXPECT_EQ(ThreadWindowCount(), windows);
    EXPECT_LE(LiveGdiObjects(), objects);
}

}  // namespace
}  // namespace editor_test
