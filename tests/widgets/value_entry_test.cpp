// The value-entry dialog with its real windows: typing into the fields and
// reading the others, OK, Cancel and close, the time context in the settings,
// the note picture, the lists, bad input, a host that ends the library while
// the dialog runs, and many openings leaving nothing behind.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "tests/widgets/widget_fixture.h"
#include "widgets/logic/time_fields.h"

using namespace widget_test;

namespace {

// What runs inside the dialog's modal loop once the dialog is open.
std::function<void(HWND)> pendingAct;
bool rescued;

void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY);
    if (!dialog) return;  // not open yet
    KillTimer(nullptr, timer);
    std::function<void(HWND)> act = pendingAct;
    pendingAct = nullptr;
    if (act) act(dialog);
}

// Closes a dialog that the act failed to end, so that a fault fails the test
// instead of hanging it.
void CALLBACK RescueDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY)) {
        rescued = true;
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
}

float RunDialog(HWND owner, float value, std::function<void(HWND)> act) {
    pendingAct = std::move(act);
    rescued = false;
    SetTimer(nullptr, 0, 10, ActOnDialog);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, RescueDialog);
    float result = TQ2CTL_EnterValue(owner, 0x7E0, 60, 60, value);
    KillTimer(nullptr, rescue);
    EXPECT_FALSE(rescued);
    EXPECT_EQ(TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY), nullptr);
    return result;
}

std::string FieldText(HWND dialog, int id) {
    char text[128] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Type(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }

void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void SelectInList(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void ClickAt(HWND window, int x, int y) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

const int SHOWN_FIELDS[] = {10, 11, 12, 13, 14, 50, 51, 60, 63, 70, 71};

TimeContext& Context() { return TQ2CTL_Settings()->dialTCtx; }

int LiveGdiObjects() {
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

class ValueEntry : public WidgetTest {};

TEST_F(ValueEntry, OpensWithEveryFieldFromTheValueAndTheContext) {
    RECT frame = {}, client = {};
    std::string texts[sizeof SHOWN_FIELDS / sizeof SHOWN_FIELDS[0]];
    int numerator = -1, denominator = -1, focus = 0;
    float lamp = -1.0f;
    float result = RunDialog(owner, 0.5f, [&](HWND dialog) {
        GetWindowRect(dialog, &frame);
        GetClientRect(dialog, &client);
        for (size_t i = 0; i < sizeof SHOWN_FIELDS / sizeof SHOWN_FIELDS[0]; ++i) texts[i] = FieldText(dialog, SHOWN_FIELDS[i]);
        numerator = static_cast<int>(SendDlgItemMessageA(dialog, 61, LB_GETCURSEL, 0, 0));
        denominator = static_cast<int>(SendDlgItemMessageA(dialog, 62, LB_GETCURSEL, 0, 0));
        focus = GetDlgCtrlID(GetFocus());
        lamp = TQ2CTL_SendCommand(GetDlgItem(dialog, 15), TQ2CTL_CMD_GET_VALUE, 0.0f);
        Press(dialog, 1);
    });
    EXPECT_EQ(result, 0.5f);  // OK returns the seconds reading
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.top, 60);
    EXPECT_EQ(client.right, VALUE_ENTRY_WIDTH);
    EXPECT_EQ(client.bottom, VALUE_ENTRY_HEIGHT);
    const char* expected[] = {"0.500000", "500.000", "2.000", "120.000", "120.000", "165.000",
                              "22050",    "0096",    "     1 /  2 /     0", "12.500", "25.000"};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i)
        EXPECT_EQ(texts[i], expected[i]) << "field " << SHOWN_FIELDS[i];
    EXPECT_EQ(numerator, 60);  // 4
    EXPECT_EQ(denominator, 2);  // 4
    EXPECT_EQ(focus, 10);
    EXPECT_EQ(lamp, 1.0f);  // replace mode
}

// The controls in their creation order, which is also the Tab order, each at
// its place (the lamp's size is its picture's; a list box rounds its height
// down to whole items).
TEST_F(ValueEntry, ControlsAreCreatedInTabOrderAtTheirPlaces) {
    const struct {
        int id, x, y, width, height;
    } expected[] = {
        {10, 6, 28, 125, 17},   {11, 6, 48, 125, 17},    {12, 6, 68, 125, 17},  {13, 6, 88, 125, 17},
        {50, 6, 108, 125, 17},  {51, 6, 128, 125, 17},   {14, 181, 126, 60, 17}, {63, 360, 25, 162, 17},
        {60, 360, 58, 50, 17},  {61, 420, 58, 50, 0},    {62, 475, 58, 50, 0}, {70, 360, 155, 162, 17},
        {71, 455, 185, 67, 17}, {15, 315, 126, -1, -1},  {1, 5, 185, 70, 25},   {2, 80, 185, 70, 25},
        {3, 275, 197, 67, 15},
    };
    std::vector<RECT> places;
    std::vector<int> ids;
    RunDialog(owner, 0.5f, [&](HWND dialog) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT rect;
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
            ids.push_back(GetDlgCtrlID(child));
            places.push_back(rect);
        }
        Press(dialog, 2);
    });
    ASSERT_EQ(ids.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], expected[i].id) << "child " << i;
        EXPECT_EQ(places[i].left, expected[i].x) << "id " << ids[i];
        EXPECT_EQ(places[i].top, expected[i].y) << "id " << ids[i];
        if (expected[i].width < 0) continue;
        EXPECT_EQ(places[i].right - places[i].left, expected[i].width) << "id " << ids[i];
        if (expected[i].height == 0) {
            EXPECT_LE(places[i].bottom - places[i].top, 60) << "id " << ids[i];
            continue;
        }
        EXPECT_EQ(places[i].bottom - places[i].top, expected[i].height) << "id " << ids[i];
    }
}

// One value typed into each field: every other field follows, the typed one
// keeps its text, and OK gives the seconds.
TEST_F(ValueEntry, TypingInAnyFieldConvertsIntoTheOthers) {
    const struct {
        int field;
        const char* typed;
        float seconds;
        int checkField;
        const char* checkText;
    } cases[] = {
        {10, "0.15151516", 0.15151516f, 11, "151.515"},
        {11, "50 m", 0.05f, 10, "0.050000"},
        {12, "4 Hz", 0.25f, 51, "11025"},
        {13, "120 bpm", 0.5f, 63, "     1 /  2 /     0"},
        {50, "100", 0.30303029f, 10, "0.303030"},
        {51, "2.5", 2.0f / 44100.0f, 10, "0.000045"},
        {63, "2 / 3 / 48", 3.25f, 11, "3250.000"},
        {70, "50", 2.0f, 12, "0.500"},
        {14, "60", 1.0f, 13, "60.000"},  // the quarter of the note list at 60 bpm
    };
    for (const auto& c : cases) {
        std::string typedAfter, check;
        float result = RunDialog(owner, 1.0f, [&](HWND dialog) {
            Type(dialog, c.field, c.typed);
            typedAfter = FieldText(dialog, c.field);
            check = FieldText(dialog, c.checkField);
            Press(dialog, 1);
        });
        EXPECT_FLOAT_EQ(result, c.seconds) << c.typed;
        EXPECT_EQ(typedAfter, c.typed);
        EXPECT_EQ(check, c.checkText) << c.typed;
        TimeContextDefaults(&Context());
    }
}

TEST_F(ValueEntry, CancelRestoresTheContextOkAndCloseKeepIt) {
    float result = RunDialog(owner, 0.5f, [](HWND dialog) {
        Type(dialog, 14, "90");
        Type(dialog, 71, "30");
        Press(dialog, 2);
    });
    EXPECT_EQ(result, TQ2CTL_NO_VALUE);
    EXPECT_EQ(Context().tempo, 120.0f);
    EXPECT_EQ(Context().fps, 25.0f);

    result = RunDialog(owner, 0.5f, [](HWND dialog) {
        Type(dialog, 14, "90");
        Press(dialog, 1);
    });
    EXPECT_FLOAT_EQ(result, 60.0f / 90.0f);  // a quarter at 90 bpm
    EXPECT_EQ(Context().tempo, 90.0f);

    // Escape through the dialog manager is Cancel.
    result = RunDialog(owner, 0.5f, [](HWND dialog) {
        Type(dialog, 14, "100");
        PostMessageA(GetDlgItem(dialog, 14), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(result, TQ2CTL_NO_VALUE);
    EXPECT_EQ(Context().tempo, 90.0f);

    // A close gives no value but keeps the changes.
    result = RunDialog(owner, 0.5f, [](HWND dialog) {
        SelectInList(dialog, 61, 58);  // 6
        SelectInList(dialog, 62, 1);   // 8
        Type(dialog, 60, "48");
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, TQ2CTL_NO_VALUE);
    EXPECT_EQ(Context().numerator, 6);
    EXPECT_EQ(Context().denominator, 8);
    EXPECT_EQ(Context().tics, 48);
}

TEST_F(ValueEntry, TheFocusedFieldHasTheFocusAgainWithItsTextSelected) {
    RunDialog(owner, 0.25f, [](HWND dialog) {
        SetFocus(GetDlgItem(dialog, 11));
        Press(dialog, 1);
    });
    EXPECT_EQ(Context().focus, 11);
    int focus = 0;
    DWORD selection = 0;
    RunDialog(owner, 0.25f, [&](HWND dialog) {
        focus = GetDlgCtrlID(GetFocus());
        selection = static_cast<DWORD>(SendMessageA(GetFocus(), EM_GETSEL, 0, 0));
        Press(dialog, 2);
    });
    EXPECT_EQ(focus, 11);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 7);  // "250.000"
}

TEST_F(ValueEntry, SignatureListsAndTicksChangeThePosition) {
    std::string inSixEight, withFortyEight;
    RunDialog(owner, 0.75f, [&](HWND dialog) {
        SelectInList(dialog, 61, 58);  // 6
        SelectInList(dialog, 62, 1);   // 8
        inSixEight = FieldText(dialog, 63);
        Type(dialog, 60, "48");
        withFortyEight = FieldText(dialog, 63);
        Press(dialog, 2);
    });
    EXPECT_EQ(inSixEight, "     1 /  4 /     0");
    EXPECT_EQ(withFortyEight, "     1 /  4 /     0");
    // 6/8 with one tick a quarter: nothing divides by zero.
    std::string oneTick;
    RunDialog(owner, 0.8f, [&](HWND dialog) {
        SelectInList(dialog, 61, 58);
        SelectInList(dialog, 62, 1);
        Type(dialog, 60, "1");
        oneTick = FieldText(dialog, 63);
        Type(dialog, 63, "1 / 5 / 0");
        Press(dialog, 2);
    });
    EXPECT_EQ(oneTick, "     1 /  4 /     0");
}

TEST_F(ValueEntry, NotePictureReplacesOrAppendsNotes) {
    // Replace mode on: the dotted quarter (cell 12, row 2, column 2) alone.
    const int cell12X = 181 + 32 * 2 + 10, cell12Y = 26 + 32 * 2 + 10;
    const int cell3X = 181 + 32 * 3 + 10, cell3Y = 26 + 10;
    std::string seconds, samples;
    float result = RunDialog(owner, 0.1f, [&](HWND dialog) {
        ClickAt(dialog, cell12X, cell12Y);
        seconds = FieldText(dialog, 10);
        Press(dialog, 1);
    });
    EXPECT_EQ(seconds, "0.750000");
    EXPECT_EQ(result, 0.75f);
    EXPECT_EQ(Context().notes[0], 12);
    EXPECT_EQ(Context().notes[1], TIME_NOTE_END);

    // The lamp turns replace mode off; the eighth (cell 3) is then appended to (12).
    result = RunDialog(owner, 0.1f, [&](HWND dialog) {
        ClickAt(GetDlgItem(dialog, 15), 2, 2);
        PumpMessages();  // the lamp posts its notification
        ClickAt(dialog, cell3X, cell3Y);
        seconds = FieldText(dialog, 10);
        samples = FieldText(dialog, 51);
        // A press that is released on another cell adds nothing.
        SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell3X, cell3Y));
        SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(cell12X, cell12Y));
        Press(dialog, 1);
    });
    EXPECT_EQ(Context().replace, 0);
    EXPECT_EQ(seconds, "1.000000");  // 1.5 + 0.5 quarters at 120 bpm
    EXPECT_EQ(samples, "44100");
    EXPECT_EQ(TimeNoteCount(&Context()), 2);
    EXPECT_EQ(GetCapture(), nullptr);

    // Apply takes the note list's duration.
    result = RunDialog(owner, 0.1f, [&](HWND dialog) {
        Type(dialog, 14, "60");
        Type(dialog, 10, "0.2");
        Press(dialog, 3);
        seconds = FieldText(dialog, 10);
        Press(dialog, 1);
    });
    EXPECT_EQ(seconds, "2.000000");
    EXPECT_EQ(result, 2.0f);
}

// Empty, letters, fifty digits, negative numbers, a tempo or frame rate of 0:
// no field shows "inf" or "nan", OK gives a finite time, nothing is stored
// that is not a number.
TEST_F(ValueEntry, BadInputNeverShowsOrReturnsANonNumber) {
    const char* inputs[] = {"", "abc", "-5", "0", "99999999999999999999999999999999999999999999999999",
                            "0.00000000000000000000000000000000000000000001"};
    const int fields[] = {10, 11, 12, 13, 14, 50, 51, 60, 63, 70, 71};
    for (int field : fields) {
        for (const char* input : inputs) {
            std::string bad;
            float result = RunDialog(owner, 0.5f, [&](HWND dialog) {
                Type(dialog, field, input);
                for (int shown : SHOWN_FIELDS) {
                    std::string text = FieldText(dialog, shown);
                    if (shown != field && (text.find("inf") != std::string::npos ||
                                           text.find("nan") != std::string::npos || text.find('-') != std::string::npos))
                        bad += std::to_string(shown) + ":" + text + " ";
                }
                Press(dialog, 1);
            });
            EXPECT_EQ(bad, "") << field << " " << input;
            EXPECT_TRUE(std::isfinite(result) && result >= 0.0f) << field << " " << input;
            EXPECT_TRUE(std::isfinite(Context().tempo) && std::isfinite(Context().fps));
            EXPECT_GE(Context().tics, 1);
            TimeContextDefaults(&Context());
        }
    }
}

// The context lasts from one start of the library to the next; a stored
// block that makes no sense is made safe on reading.
TEST_F(ValueEntry, TheContextSurvivesARestartThroughTheSettings) {
    RunDialog(owner, 0.5f, [](HWND dialog) {
        Type(dialog, 14, "93.5");
        SelectInList(dialog, 61, 57);  // 7
        Type(dialog, 71, "29.97");
        SetFocus(GetDlgItem(dialog, 70));
        Press(dialog, 1);
    });
    TimeContext kept = Context();
    ASSERT_EQ(TQ2CTL_EndModule(), 1);
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
    EXPECT_EQ(std::memcmp(&Context(), &kept, sizeof kept), 0);
    EXPECT_EQ(Context().tempo, 93.5f);
    EXPECT_EQ(Context().numerator, 7);
    EXPECT_EQ(Context().focus, 70);

    // Absurd bytes in the registry: note cell 40, 0 ticks, rate 0, 3/0, NaN fps.
    TimeContext absurd = kept;
    absurd.notes[0] = 40;
    absurd.tics = 0;
    absurd.rate = 0;
    absurd.numerator = 3;
    absurd.denominator = 0;
    const uint32_t nanBits = 0x7FC00000u;
    std::memcpy(&absurd.fps, &nanBits, sizeof nanBits);
    ASSERT_EQ(TQ2CTL_EndModule(), 1);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey(clientName).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Dial_tCtx", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&absurd), sizeof absurd);
    RegCloseKey(key);
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
    EXPECT_EQ(TimeNoteCount(&Context()), 0);
    EXPECT_EQ(Context().tics, 96);
    EXPECT_EQ(Context().rate, 44100);
    EXPECT_EQ(Context().denominator, 4);
    EXPECT_EQ(Context().fps, 25.0f);
    std::string position, duration;
    float result = RunDialog(owner, 0.5f, [&](HWND dialog) {
        position = FieldText(dialog, 63);
        Press(dialog, 3);  // the empty note list lasts 0 s
        duration = FieldText(dialog, 10);
        Press(dialog, 1);
    });
    EXPECT_EQ(position, "     1 /  1 /    75");  // 0.5 s at 93.5 bpm: 0.78 of a quarter
    EXPECT_EQ(duration, "0.000000");
    EXPECT_EQ(result, 0.0f);
}

// The host ends the library (its last effect goes) while the dialog runs.
TEST_F(ValueEntry, TheLibrarysEndClosesTheDialog) {
    float result = RunDialog(owner, 0.5f, [](HWND dialog) {
        Type(dialog, 14, "90");
        EXPECT_EQ(TQ2CTL_EndModule(), 1);  // the last end: sends WM_CLOSE
    });
    EXPECT_EQ(result, TQ2CTL_NO_VALUE);
    EXPECT_FALSE(TQ2CTL_IsAlive());
    // Without the library there is no dialog at all.
    EXPECT_EQ(TQ2CTL_EnterValue(owner, 0x7E0, 60, 60, 0.5f), TQ2CTL_NO_VALUE);
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);  // for the fixture's end
}

// The host closes the editor window that owns the dialog while it runs.
TEST_F(ValueEntry, AnOwnerDestroyedMeanwhileEndsTheDialogWithoutAValue) {
    HWND editor = CreateOwner(100, 100, 200, 100);
    ASSERT_NE(editor, nullptr);
    float result = RunDialog(editor, 0.5f, [editor](HWND dialog) {
        Type(dialog, 11, "250");
        DestroyWindow(editor);
    });
    EXPECT_EQ(result, TQ2CTL_NO_VALUE);
    EXPECT_FALSE(IsWindow(editor));
}

// Opening and closing the dialog many times leaves no window and no GDI object.
TEST_F(ValueEntry, FiveHundredRoundsLeaveNothingBehind) {
    RunDialog(owner, 0.5f, [](HWND dialog) { Press(dialog, 2); });  // first-use allocations
    int gdiBefore = LiveGdiObjects(), windowsBefore = ThreadWindows();
    DWORD start = GetTickCount();
    for (int round = 0; round < 500; ++round) {
        float result = RunDialog(owner, 0.5f, [round](HWND dialog) {
            Type(dialog, 11, "250");
            if (round % 3 == 0) ClickAt(dialog, 190, 30);
            Press(dialog, round % 2 ? 1 : 2);
        });
        if (round % 2) {
            ASSERT_FLOAT_EQ(result, round % 3 == 0 ? 2.0f : 0.25f) << round;
        }
    }
    EXPECT_EQ(LiveGdiObjects(), gdiBefore);
    EXPECT_EQ(ThreadWindows(), windowsBefore);
    std::printf("500 openings in %lu ms\n", static_cast<unsigned long>(GetTickCount() - start));
}
