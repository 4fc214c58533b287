// The PRESET & BANK panel driven as a user drives it, in this process with a
// real Engine: key and mouse messages and menu ids to its list, message boxes
// and file dialogs answered through their windows by a helper thread, the
// Engine's banks checked afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "bank/bank_model.h"
#include "instance/engine.h"
#include "editor/bank_panel.h"
#include "instance/preset_ops.h"
#include "editor/editor_bitmaps.h"
#include "editor/editor_view.h"
#include "tests/bank/bank_test_env.h"
#include "widgets/tq2ctl.h"
#include "tests/widgets/widget_fixture.h"

namespace {

// What the helper saw of one box, noted before it answered, so a test can check title, text and
// Cancel button after the box is gone.
struct Box {
    std::string title, text;
    bool hasCancel;
};

// Answers every message box and named dialog of this process that shows up
// while it runs, in order: each answer is IDOK or IDCANCEL for a message box,
// or a file name to type into a file dialog.
class Answerer {
public:
    // The thread is started in the body, when the other members already hold their values. Create
    // the object before the menu command it serves: that command does not return while its box
    // waits for an answer.
    explicit Answerer(std::vector<std::string> answers) : answers_(std::move(answers)) {
        thread_ = std::thread([this] { Run(); });
    }
    // Joins even when a test leaves its block early; destroying a std::thread that is still
    // joinable would end the process.
    ~Answerer() { Stop(); }
    // Run looks at the flag between two boxes, so an answer already begun is finished before the
    // join returns. Answers not yet used are dropped. A second call finds nothing to join and
    // returns at once.
    void Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // The join comes first, so the vector can be read without a lock. Run notes a box before it
    // posts the answer, so once the menu command has returned, the boxes it answered are in the
    // list.
    std::vector<Box> Boxes() {
        Stop();
        return boxes_;
    }

private:
    // Carries the window to pass over into the enumeration and the match out of it.
    struct Search {
        HWND found, skip;
    };
    // The title without a message to the window's thread (which may be
    // waiting for this one).
    static std::string TitleOf(HWND window) {
        WCHAR wide[128] = L"";
        InternalGetWindowText(window, wide, 128);
        char title[256] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, title, sizeof title, nullptr, nullptr);
        return title;
    }
    // TRUE lets the enumeration go on, FALSE ends it at the first match. "#32770" is the system's
    // dialog class, used by message boxes and file dialogs alike; the process check keeps out
    // dialogs of other programs.
    static BOOL CALLBACK FindBox(HWND window, LPARAM data) {
        Search* s = reinterpret_cast<Search*>(data);
        char name[32] = "";
        GetClassNameA(window, name, sizeof name);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (window == s->skip || process != GetCurrentProcessId() || std::strcmp(name, "#32770") != 0 ||
            !IsWindowVisible(window))
            return TRUE;
        std::string title = TitleOf(window);
        // These two titles are left alone: the panel stays open during the tests, and the info
        // dialog is driven by threads of its own. Taking either for a question would use up an
        // answer.
        if (title != kBankPanelTitle && title != kInfoDialogTitle) {
            s->found = window;
            return FALSE;
        }
        return TRUE;
    }
    // Returns null when no box is showing; the caller polls.
    static HWND FindShown(HWND skip) {
        Search search = {nullptr, skip};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // The file name may sit in a plain edit field or in a combo box. For the combo the inner edit
    // is preferred, and the combo itself takes the text if it has no direct Edit child.
    static HWND NameField(HWND dialog) {
        if (HWND edit = GetDlgItem(dialog, 0x480)) return edit;
        if (HWND combo = GetDlgItem(dialog, 0x47c)) {
            HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
            return edit ? edit : combo;
        }
        return nullptr;
    }
    // Uses one answer per box, in order, and ends when they are used up or Stop is called. A box
    // beyond the last answer would stay open and hold up the test that caused it.
    void Run() {
        HWND last = nullptr;
        size_t next = 0;
        while (!done_ && next < answers_.size()) {
            // The box just answered is passed over while it still exists, so that it does not take
            // the next answer too. Once it is destroyed nothing is skipped, because Windows may
            // give its handle to a new window.
            HWND box = FindShown(IsWindow(last) ? last : nullptr);
            if (!box) {
                Sleep(20);
                continue;
            }
            Sleep(100);  // let it finish its start-up
            std::string title = TitleOf(box);
            char text[256] = "";
            // A message box keeps its text in the control with id 0xFFFF.
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            boxes_.push_back({title, text, GetDlgItem(box, IDCANCEL) != nullptr});
            const std::string& answer = answers_[next++];
            if (answer == "OK" || answer == "CANCEL") {
                // Posted, not sent: the helper must not wait inside the handling of this command,
                // which can lead straight to the next question that it has to answer.
                PostMessageA(box, WM_COMMAND, answer == "OK" ? IDOK : IDCANCEL, 0);
            } else {
                HWND field = NameField(box);
                // Sent, so the name is in the field before the IDOK posted below can be handled.
                SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.c_str()));
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            }
            last = box;
            // Waits at most 200 times 10 ms, about two seconds, for the box to go away before
            // looking for the next one.
            for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
        }
    }
    std::vector<std::string> answers_;
    std::vector<Box> boxes_;
    // Written by the test's thread and read by the helper, hence atomic.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

const char kMainTestClass[] = "BankPanelTestMain";

// The module, the bitmaps and the main window are shared by the whole suite; engine, view and
// panel are made anew for each test, so changes to banks do not carry over from one test's engine
// to the next.
class BankPanelTest : public ::testing::Test {
protected:
    static HWND main;
    Engine* engine = nullptr;
    EditorView* view = nullptr;
    // Points into the view and is valid only as long as the view lives.
    BankPanel* panel = nullptr;
    // A copy taken in SetUp. It is not cleared when the panel closes, so a test that closes the
    // panel must not send to it afterwards.
    HWND list = nullptr;

    static void SetUpTestSuite() {
        HINSTANCE self = GetModuleHandleA(nullptr);
        ASSERT_EQ(TQ2CTL_InitModule(self, "BankPanelTests"), 1);
        LoadEditorBitmaps(self);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = self;
        windowClass.lpszClassName = kMainTestClass;
        RegisterClassA(&windowClass);
        main = CreateWindowExA(0, kMainTestClass, "main", WS_POPUP | WS_VISIBLE, 0, 0, 549, 106, nullptr, nullptr,
                               self, nullptr);
    }
    static void TearDownTestSuite() {
        DestroyWindow(main);
        DeleteEditorBitmaps();
        TQ2CTL_EndModule();
    }
    // The order matters: the view is set up with the engine, the panel is part of the view, and
    // the list's handle exists only after the panel is open. The refresh puts the panel on the
    // engine's current bank and preset.
    void SetUp() override {
        ForgetRememberedFiles();
        engine = CreateEngine();
        ASSERT_NE(engine, nullptr);
        view = new EditorView;
        InitEditorView(view, main, engine);
        panel = &view->bankPanel;
        ASSERT_EQ(OpenBankPanel(main, panel, view), 1);
        RefreshBankPanel(panel, CurrentBank(engine), CurrentPreset(engine));
        list = panel->list;
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        // The panel may already have been closed by the test; its window field is null then.
        // Otherwise it must close before the view that holds its data is deleted.
        if (panel->panelWindow) SendMessageA(panel->panelWindow, WM_CLOSE, 0, 0);
        // Delivers what the closing left in the queue while the view and the engine still exist.
        Pump();
        delete view;
        DestroyEngine(&engine);
        ForgetRememberedFiles();
    }
    // Handles what is queued now and returns when the queue is empty; it does not wait for later
    // messages or timers.
    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Goes straight to the window procedure, past TranslateMessage, so no WM_CHAR follows. Tests
    // of the CTRL keys send that message themselves.
    void Key(WPARAM key) { SendMessageA(list, WM_KEYDOWN, key, 0); }
    // Runs the menu item without opening the menu. The call returns only after a box or dialog of
    // that item has closed, so whatever answers it must be started or set as a timer before.
    void Menu(int id) { SendMessageA(list, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    void MoveTo(int item) { TQ2CTL_SendCommand(list, LIST_CMD_SET_CURRENT, static_cast<float>(item)); }
    // The list's point of row `item` of the front page while the first rows are in view.
    static LPARAM FrontRow(int item) { return MAKELPARAM(300, 61 + 20 * (item - 1) + 5); }
    // Press and release at the same point, so nothing is dragged. For row 3 the point is y = 61 +
    // 40 + 5 = 106. One click moves the cursor; a click on the row already under the cursor
    // selects it.
    void ClickRow(int item) {
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, FrontRow(item));
        SendMessageA(list, WM_LBUTTONUP, 0, FrontRow(item));
    }
    BankSet* Banks() { return EngineBanks(engine); }
    // The value is the item number under the list's cursor, counted from 1 at the top.
    float SliderValue() { return TQ2CTL_SendCommand(panel->slider, TQ2CTL_CMD_GET_VALUE, 0.0f); }
    static std::string Text(HWND window) {
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
};
HWND BankPanelTest::main = nullptr;

TEST_F(BankPanelTest, OpensWithItsControlsAtTheirPlaces) {
    HWND window = panel->panelWindow;
    EXPECT_EQ(Text(window), "PRESET & BANK Interface");
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 500);
    EXPECT_EQ(client.bottom, 350);
    // The places fit together: the list ends at 10 + 460 = 470, where the column of arrows and
    // slider begins, and in that column 62 + 20 = 82 and 82 + 220 = 302 leave no gaps.
    struct Place {
        HWND control;
        int x, y, width, height;
    } places[] = {{panel->list, 10, 10, 460, 325},
                  {panel->upArrow, 470, 62, 17, 20},
                  {panel->slider, 470, 82, 17, 220},
                  {panel->downArrow, 470, 302, 17, 20}};
    for (const Place& p : places) {
        ASSERT_NE(p.control, nullptr);
        RECT rect;
        GetWindowRect(p.control, &rect);
        // Turns both corners of the rectangle from screen to client coordinates of the panel,
        // which is what the table holds.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, p.x);
        EXPECT_EQ(rect.top, p.y);
        EXPECT_EQ(rect.right - rect.left, p.width);
        EXPECT_EQ(rect.bottom - rect.top, p.height);
    }
    EXPECT_EQ(GetDlgCtrlID(panel->list), 50);
    EXPECT_EQ(GetDlgCtrlID(panel->slider), 51);
    // A second opening brings the same window to the top.
    EXPECT_EQ(OpenBankPanel(main, panel, view), 1);
    EXPECT_EQ(panel->panelWindow, window);
}

// The pixel of a bitmap, read through a memory device context.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    // A point the bitmap does not cover gives the background colour, so points must lie inside the
    // bitmap. The farthest ones used here, x = 192 and y = 48, also fit the 300 by 60 canvas.
    widget_test::Canvas canvas(300, 60, RGB(1, 2, 3));
    TQ2CTL_DrawBitmapWhole(canvas.dc, 0, 0, bitmap);
    return canvas.At(x, y);
}

TEST_F(BankPanelTest, EachElementGetsItsBitmap) {
    // With the factory bank only, preset A1 current: (page, item, level, cursor) -> bitmap.
    const struct {
        // Page 0 is the column of row numbers and item 0 a header. The cursor shows on level 4
        // only: item 2 of page 1 with the cursor on 2 is a cursor cell at level 4 but a plain back
        // cell at level 3. Page 2 has no presets, so its rows are empty ones.
        int page, item, level, current, bitmap;
    } cases[] = {
        {0, 7, 0, 1, kBmpListRowNumber},      {1, 0, 4, 1, kBmpListFrontHeader}, {2, 0, 3, 1, kBmpListBackHeader},
        {1, 1, 4, 1, kBmpListCurrentCursor},  {1, 1, 4, 2, kBmpListCurrentCell}, {1, 1, 2, 1, kBmpListCurrentCell},
        {1, 2, 4, 2, kBmpListFrontCursor},    {1, 2, 4, 3, kBmpListFrontCell},   {1, 2, 3, 2, kBmpListBackCell},
        {2, 3, 4, 3, kBmpListEmptyCursor},    {2, 3, 4, 4, kBmpListEmpty},       {3, 3, 1, 3, kBmpListEmpty},
    };
    for (const auto& c : cases) {
        // The row number column is 54 wide and a page 200; a header is 52 high and a row 20. At
        // offset 10, 5 the largest element ends at 210, 57, inside the canvas.
        int width = c.page == 0 ? 54 : 200, height = c.item == 0 ? 52 : 20;
        widget_test::Canvas canvas(260, 80, RGB(1, 2, 3));
        ListDrawRecord record = {};
        record.page = c.page;
        record.item = c.item;
        record.level = c.level;
        record.current = c.current;
        record.left = 10;
        record.top = 5;
        record.right = 10 + width;
        record.bottom = 5 + height;
        record.dc = canvas.dc;
        DrawBankListElement(engine, &record);
        // A point of the face where no text and no lock mark lie.
        int x = c.page == 0 ? 3 : c.item == 0 ? 5 : 192, y = c.item == 0 ? 48 : 10;
        // The element starts at 10, 5, so the bitmap's point 192, 10 must appear at 202, 15 of the
        // canvas. Equal pixels also show that the bitmap is drawn unshifted.
        EXPECT_EQ(canvas.At(10 + x, 5 + y), BitmapPixel(EditorBitmap(c.bitmap), x, y))
            << c.page << "/" << c.item << " level " << c.level << " cursor " << c.current;
        // The top edge, where the cursor's frame lies.
        EXPECT_EQ(canvas.At(10 + x / 2, 5), BitmapPixel(EditorBitmap(c.bitmap), x / 2, 0))
            << c.page << "/" << c.item << " level " << c.level << " cursor " << c.current;
    }
    // Without a difference on the top edge, the cursor check in the loop would pass with the wrong
    // bitmap too.
    EXPECT_NE(BitmapPixel(EditorBitmap(kBmpListFrontCell), 96, 0), BitmapPixel(EditorBitmap(kBmpListFrontCursor), 96, 0));
    // The faces differ there, so the check above tells them apart.
    const int cells[] = {kBmpListEmpty, kBmpListBackCell, kBmpListFrontCell, kBmpListCurrentCell};
    // Compares each pair of the four faces once, six pairs in total.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(BitmapPixel(EditorBitmap(cells[a]), 192, 10), BitmapPixel(EditorBitmap(cells[b]), 192, 10));
    EXPECT_NE(BitmapPixel(EditorBitmap(kBmpListFrontHeader), 5, 48), BitmapPixel(EditorBitmap(kBmpListBackHeader), 5, 48));
}

TEST_F(BankPanelTest, ArrowsAndSliderDriveTheListAndTheSliderFollows) {
    EXPECT_EQ(SliderValue(), 1.0f);
    Key(VK_END);
    EXPECT_EQ(SliderValue(), 256.0f);
    SendMessageA(panel->upArrow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));  // auto-repeat: one step at the press
    SendMessageA(panel->upArrow, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(SliderValue(), 255.0f);
    SendMessageA(panel->downArrow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(panel->downArrow, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(SliderValue(), 256.0f);
    // The slider's own key has to move the list as well: 256 - 10 = 246.
    SendMessageA(panel->slider, WM_KEYDOWN, VK_UP, 0);  // ten items toward the top
    EXPECT_EQ(SliderValue(), 246.0f);
    // The list's cursor followed: activating it finds no preset there (an empty row does nothing).
    Key(VK_RETURN);
    EXPECT_EQ(CurrentPreset(engine), 1);
    SendMessageA(panel->slider, WM_COMMAND, 102, 0);  // the slider's maximum: item 1
    EXPECT_EQ(SliderValue(), 1.0f);
}

TEST_F(BankPanelTest, ASecondClickSelectsAndTheBankDisplayFollows) {
    ClickRow(5);
    EXPECT_EQ(CurrentPreset(engine), 1);  // the first click moves the cursor
    EXPECT_EQ(SliderValue(), 5.0f);
    ClickRow(5);
    EXPECT_EQ(CurrentPreset(engine), 5);
    EXPECT_EQ(CurrentBank(engine), 1);
    // The cursor goes from 5 to 6, and the space key then selects the row under it.
    Key(VK_DOWN);
    Key(VK_SPACE);
    EXPECT_EQ(CurrentPreset(engine), 6);
}

TEST_F(BankPanelTest, CreateBankOnAnEmptyPageAsksOnlyTheReadyQuestion) {
    char currentName[kPresetNameSize];
    // Taken before the bank is made: the new presets are expected to carry the name of the current
    // record.
    CurrentRecordName(engine, currentName);
    Key(VK_LEFT);  // page B in front
    // The cursor's row sets the size of the new bank: row 8 gives 8 presets, and row 3 further
    // down gives 3.
    MoveTo(8);
    std::vector<Box> boxes;
    {
        Answerer answerer({"OK"});
        Menu(kCmdCreateBank);
        boxes = answerer.Boxes();
    }
    // An assertion that stops the test, because the lines below index into the vector.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Create a new bank");
    EXPECT_EQ(boxes[0].text, "Ready to create a new BANK [2] of 8 presets !?");
    EXPECT_TRUE(boxes[0].hasCancel);
    ASSERT_EQ(GetPresetCount(Banks(), 2), 8);
    for (int p = 1; p <= 8; ++p) EXPECT_STREQ(PresetName(engine, 2, p), currentName) << p;
    // The name is null past the last preset, which shows that the bank ends at 8.
    EXPECT_EQ(PresetName(engine, 2, 9), nullptr);

    // On a bank in use, the erase question comes first; Cancel there keeps the bank.
    MoveTo(3);
    {
        Answerer answerer({"CANCEL"});
        Menu(kCmdCreateBank);
        boxes = answerer.Boxes();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The actual bank will be erased !?");
    EXPECT_EQ(GetPresetCount(Banks(), 2), 8);
    {
        // One answer for the erase question and one for the ready question, in that order.
        Answerer answerer({"OK", "OK"});
        Menu(kCmdCreateBank);
        boxes = answerer.Boxes();
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Ready to create a new BANK [2] of 3 presets !?");
    EXPECT_EQ(GetPresetCount(Banks(), 2), 3);
}

TEST_F(BankPanelTest, CopyAndPasteIntoAnotherBanksPreset) {
    // Eight presets make row 5 a valid target and row 9 an empty one.
    ASSERT_EQ(NewBank(engine, 2, 8), 1);
    ClickRow(3);  // bank A, preset 3 under the cursor
    // A CTRL letter arrives as its place in the alphabet: C is 3, V is 22.
    SendMessageA(list, WM_CHAR, 3, 0);  // CTRL+C
    Key(VK_LEFT);
    MoveTo(5);
    SendMessageA(list, WM_CHAR, 22, 0);  // CTRL+V
    // Compares the whole record, so the name and the sound data must both have been copied.
    EXPECT_EQ(std::memcmp(GetWorking(Banks(), 2, 5), GetWorking(Banks(), 1, 3), kPresetRecordSize), 0);
    // Onto an empty row nothing happens.
    MoveTo(9);
    Menu(kCmdPastePreset);
    EXPECT_EQ(GetPresetCount(Banks(), 2), 8);
    EXPECT_EQ(PresetName(engine, 2, 9), nullptr);
}

TEST_F(BankPanelTest, ResetBankAsksFirstAndDoesNothingOnAnEmptyPage) {
    // A marker: it survives the cancelled reset and must be gone after the confirmed one.
    SetPresetName(engine, 1, 4, "changed");
    std::vector<Box> boxes;
    {
        Answerer answerer({"CANCEL"});
        Menu(kCmdResetBank);
        boxes = answerer.Boxes();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Reset Bank");
    EXPECT_EQ(boxes[0].text, "All presets will set on default value ?");
    EXPECT_STREQ(PresetName(engine, 1, 4), "changed");
    {
        Answerer answerer({"OK"});
        Menu(kCmdResetBank);
        boxes = answerer.Boxes();
    }
    EXPECT_STRNE(PresetName(engine, 1, 4), "changed");
    Key(VK_LEFT);  // page B is empty: no question at all
    {
        // The answer is there in case a question does appear. It would then be closed and noted,
        // and the test would fail instead of hanging.
        Answerer answerer({"OK"});
        Menu(kCmdResetBank);
        Menu(kCmdResetPreset);
        Menu(kCmdSaveBank);
        Menu(kCmdInfoBank);
        // Gives the helper, which looks every 20 ms, time to notice a box before it is stopped.
        Sleep(300);
        answerer.Stop();
        boxes = answerer.Boxes();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BankPanelTest, SaveAndLoadABankThroughTheRealDialogs) {
    ASSERT_EQ(NewBank(engine, 2, 4), 1);
    SetBankName(Banks(), 2, "Second");
    SetPresetName(engine, 2, 3, "third of B");
    Key(VK_LEFT);
    std::string path = TestPath("panel_bank.bnk");
    {
        Answerer answerer({path});
        Menu(kCmdSaveBank);
        answerer.Stop();
    }
    // The file is a fixed part of 268 bytes followed by one record per preset, here four.
    ASSERT_EQ(ReadBytes(path).size(), 268u + 4u * kPresetRecordSize);
    Key(VK_LEFT);  // page C, empty: no erase question
    std::vector<Box> boxes;
    {
        Answerer answerer({path});
        Menu(kCmdLoadBank);
        boxes = answerer.Boxes();
    }
    // The file dialog alone was noted. An erase question would have come first and been the first
    // entry.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Load bank");
    EXPECT_STREQ(GetBankName(Banks(), 3), "Second");
    EXPECT_STREQ(PresetName(engine, 3, 3), "third of B");
    EXPECT_EQ(GetPresetCount(Banks(), 3), 4);
}

// The info dialog runs modally inside menu item 2007; a timer of the helper
// thread's choosing acts on it through its windows.
struct InfoActions {
    // Filled in by the helper thread, like the texts and okEnabled below. The test reads them
    // after the join, so no lock is needed.
    bool protectedForm = false;
    std::string name, author, company, preset;
    bool okEnabled = true;
    bool bankProtectedText = false;
    std::vector<std::string> typed;  // name, author, company, preset to type; empty: leave
    // The command id posted to the dialog at the end.
    int finish = IDOK;
};

// Runs on its own thread while the test's thread sits in the dialog's loop. Waits up to 300 times
// 20 ms, about six seconds; if no dialog appears it returns and the defaults stay, so the test's
// checks on the texts fail.
void DriveInfoDialog(InfoActions* actions) {
    HWND dialog = nullptr;
    for (int i = 0; i < 300 && !dialog; ++i) {
        dialog = FindWindowA("#32770", kInfoDialogTitle);
        if (!dialog) Sleep(20);
    }
    if (!dialog) return;
    Sleep(100);
    const int ids[] = {100, 200, 300, 400};
    std::string* texts[] = {&actions->name, &actions->author, &actions->company, &actions->preset};
    for (int i = 0; i < 4; ++i) {
        HWND field = GetDlgItem(dialog, ids[i]);
        char text[128] = "";
        GetWindowTextA(field, text, sizeof text);
        *texts[i] = text;
        // The read-only style of the first field, the bank name, stands for the whole form.
        if (i == 0) actions->protectedForm = (GetWindowLongA(field, GWL_STYLE) & ES_READONLY) != 0;
        // The list may be shorter than four, and an empty entry leaves its field alone. An empty
        // text therefore cannot be typed this way.
        if (i < static_cast<int>(actions->typed.size()) && !actions->typed[i].empty())
            SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(actions->typed[i].c_str()));
    }
    actions->okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    // Reaches the dialog even when the Ok button is disabled, just as the Enter key would. Posted,
    // so the helper does not wait for the dialog to end.
    PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(actions->finish), 0);
}

TEST_F(BankPanelTest, InfoDialogOfTheProtectedFactoryBankStoresNothing) {
    InfoActions actions;
    // WM_SETTEXT changes a read-only field too, so the dialog really holds new texts that must not
    // be stored.
    actions.typed = {"new name", "", "", "new preset"};
    actions.finish = IDOK;  // Enter: "Ok" is disabled, still nothing is stored
    char before[kPresetNameSize];
    // A copy, so that the later comparison is against the old text and not against the engine's
    // own memory.
    std::strcpy(before, PresetName(engine, 1, 1));
    std::thread driver(DriveInfoDialog, &actions);
    Menu(kCmdInfoBank);
    driver.join();
    EXPECT_TRUE(actions.protectedForm);
    EXPECT_FALSE(actions.okEnabled);
    EXPECT_EQ(actions.name, "Derozavuz Ivovar 1");
    EXPECT_EQ(actions.preset, before);
    EXPECT_STREQ(GetBankName(Banks(), 1), "Derozavuz Ivovar 1");
    EXPECT_STREQ(PresetName(engine, 1, 1), before);
    EXPECT_EQ(panel->infoWindow, nullptr);
}

TEST_F(BankPanelTest, InfoDialogOfAnOpenBankStoresAllFourTextsCut) {
    ASSERT_EQ(NewBank(engine, 2, 6), 1);
    Key(VK_LEFT);
    MoveTo(6);
    // Both texts are longer than their place: the 70 characters are cut to 63, and the 30 of the
    // preset name to 23, which ends at "w".
    const std::string longText(70, 'x'), longName = "abcdefghijklmnopqrstuvwxyz0123";
    InfoActions actions;
    actions.typed = {longText, "An Author", "A Company", longName};
    std::thread driver(DriveInfoDialog, &actions);
    Menu(kCmdInfoBank);
    driver.join();
    EXPECT_FALSE(actions.protectedForm);
    EXPECT_TRUE(actions.okEnabled);
    EXPECT_EQ(actions.name, "new Series");
    EXPECT_EQ(std::string(GetBankName(Banks(), 2)), std::string(63, 'x'));
    EXPECT_STREQ(GetBankAuthor(Banks(), 2), "An Author");
    EXPECT_STREQ(GetBankCompany(Banks(), 2), "A Company");
    EXPECT_EQ(std::string(PresetName(engine, 2, 6), 23), longName.substr(0, 23));

    // An empty bank name keeps the old one: the bank stays in use.
    InfoActions empty;
    empty.typed = {"", "", "", ""};
    // A thread of its own, because DriveInfoDialog reads an empty text as "leave the field".
    std::thread second([&empty] {
        HWND dialog = nullptr;
        for (int i = 0; i < 300 && !dialog; ++i) {
            dialog = FindWindowA("#32770", kInfoDialogTitle);
            if (!dialog) Sleep(20);
        }
        if (!dialog) return;
        Sleep(100);
        SendMessageA(GetDlgItem(dialog, 100), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    Menu(kCmdInfoBank);
    second.join();
    EXPECT_EQ(std::string(GetBankName(Banks(), 2)), std::string(63, 'x'));
    EXPECT_EQ(GetPresetCount(Banks(), 2), 6);
}

// A timer procedure gets no pointer of the caller's, so the panel and the engine reach it through
// these globals. Set them before the timer starts.
BankPanel* refreshed;
Engine* refreshedEngine;
void CALLBACK RefreshLater(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed. Stopping it first keeps it from firing again in a
    // message loop run by the work below.
    KillTimer(nullptr, id);
    RefreshBankPanel(refreshed, CurrentBank(refreshedEngine), CurrentPreset(refreshedEngine));
}

HWND closing;
// Sends the close from inside the running modal loop and returns after the panel has handled it.
void CALLBACK CloseLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SendMessageA(closing, WM_CLOSE, 0, 0);
}

TEST_F(BankPanelTest, RefreshClosesTheInfoDialogAndMovesTheList) {
    ASSERT_EQ(NewBank(engine, 3, 10), 1);
    SelectPreset(engine, 3, 7);
    // A timer inside the dialog's loop plays the host's chunk restore.
    refreshed = panel;
    refreshedEngine = engine;
    // A timer without a window: its procedure is called by whichever message loop of this thread
    // dispatches it, here the one of the info dialog.
    UINT_PTR timer = SetTimer(nullptr, 0, 300, RefreshLater);
    ASSERT_NE(timer, 0u);
    Menu(kCmdInfoBank);  // returns once the refresh closed it
    EXPECT_EQ(panel->infoWindow, nullptr);
    EXPECT_EQ(SliderValue(), 7.0f);
    Key(VK_RETURN);  // the cursor is on bank C's preset 7, in front
    EXPECT_EQ(CurrentBank(engine), 3);
    EXPECT_EQ(CurrentPreset(engine), 7);
}

TEST_F(BankPanelTest, ClosingThePanelInsideAMessageBoxLeavesNothingStale) {
    // The handle is kept apart because closing clears the panel's own field, and IsWindow needs
    // the old value.
    closing = panel->panelWindow;
    UINT_PTR timer = SetTimer(nullptr, 0, 300, CloseLater);
    ASSERT_NE(timer, 0u);
    Menu(kCmdResetBank);  // the question's loop runs the timer
    EXPECT_FALSE(IsWindow(closing));
    // The cleared fields are what tells later calls that no panel is open; TearDown relies on this
    // one to skip its own close.
    EXPECT_EQ(panel->panelWindow, nullptr);
    EXPECT_EQ(panel->list, nullptr);
    EXPECT_EQ(panel->slider, nullptr);
    EXPECT_EQ(panel->upArrow, nullptr);
    EXPECT_EQ(panel->downArrow, nullptr);
    // Must return without touching a window, since a refresh can come after the panel has closed.
    RefreshBankPanel(panel, 1, 1);  // finds no panel
}

}  // namespace
