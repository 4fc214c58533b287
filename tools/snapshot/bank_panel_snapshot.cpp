// Pictures of the PRESET & BANK panel and its info dialog: bank B made with
// eight presets and named through the info dialog, one preset marked as a
// version-II record, the cursor on another row. Everything goes through the
// plug-in's windows as a user's clicks, keys and answers.
#include "tools/snapshot/bank_panel_snapshot.h"
#include <cstdio>
#include <cstring>
#include "engine/preset_record.h"
#include "widgets/class_names.h"
#include "tools/snapshot/snapshot_files.h"

namespace {

const char kPanelTitle[] = "PRESET & BANK Interface";
const char kInfoTitle[] = "View Info Bank";
const char kCreateTitle[] = "Create a new bank";

ClientWriter writeClient;
std::string infoPath;
int infoWritten;

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Answers the creation question with OK once it shows.
void CALLBACK AnswerCreate(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowA("#32770", kCreateTitle);
    if (!box || !IsWindowVisible(box)) return;
    KillTimer(nullptr, id);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Fills the info dialog, takes its picture and stores the texts with "Ok".
void CALLBACK FillInfo(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowA("#32770", kInfoTitle);
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, id);
    const struct {
        int id;
        const char* text;
    } fields[] = {{100, "Small Rooms and Plates"}, {200, "(c) 2026 A. Listener"}, {300, "Home Studio"},
                  {400, "Bright Plate"}};
    for (const auto& field : fields) SetDlgItemTextA(dialog, field.id, field.text);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(300);
    infoWritten = writeClient(dialog, 380, 215, infoPath);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

void Click(HWND list, int item) {  // a row of the front page, first rows in view
    LPARAM point = MAKELPARAM(300, 61 + 20 * (item - 1) + 5);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(list, WM_LBUTTONUP, 0, point);
}

void MoveCursor(HWND list, int item) { SendMessageA(list, WM_COMMAND, 5, static_cast<LPARAM>(Bits(static_cast<float>(item)))); }

}  // namespace

int WriteBankPanelPictures(HWND mainWindow, AEffect* effect, const std::string& folder, ClientWriter writer) {
    writeClient = writer;
    HWND display = ChildWindowFromPoint(mainWindow, POINT{45, 6});
    if (!display || display == mainWindow) return 0;
    SendMessageA(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageA(display, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    PumpMessages(300);
    HWND panel = FindWindowA(nullptr, kPanelTitle);
    HWND list = panel ? FindWindowExA(panel, nullptr, TQ2CTL_CLASS_3DLIST, nullptr) : nullptr;
    if (!list) {
        std::fprintf(stderr, "the PRESET & BANK panel did not open\n");
        return 0;
    }
    // Bank B: eight presets, made from row 8 of its page.
    SendMessageA(list, WM_KEYDOWN, VK_LEFT, 0);
    MoveCursor(list, 8);
    SetTimer(nullptr, 0, 100, AnswerCreate);
    SendMessageA(list, WM_COMMAND, 2004, 0);
    // Its name and its preset 2's name through the info dialog.
    MoveCursor(list, 2);
    infoPath = folder + "\\panel_bank_info.bmp";
    infoWritten = 0;
    SetTimer(nullptr, 0, 100, FillInfo);
    SendMessageA(list, WM_COMMAND, 2007, 0);
    // Preset 5 marked as a version-II record (a chunk with the mark restored
    // while it is current), then preset 2 selected and the cursor on row 6.
    Click(list, 5);
    Click(list, 5);
    void* data = nullptr;
    if (Dispatch(effect, effGetChunk, 0, 0, &data) == kPresetRecordSize && data) {
        PresetRecord record;
        std::memcpy(&record, data, sizeof record);
        record.versionMark = 1;
        Dispatch(effect, effSetChunk, 0, kPresetRecordSize, &record);
    }
    Click(list, 2);
    Click(list, 2);
    MoveCursor(list, 6);
    PumpMessages(400);
    int written = writer(panel, 500, 350, folder + "\\panel_bank.bmp");
    SendMessageA(panel, WM_CLOSE, 0, 0);
    PumpMessages(300);
    written = writer(mainWindow, 549, 106, folder + "\\editor_main_bank_b.bmp") && written;
    if (!infoWritten) std::fprintf(stderr, "the info dialog's picture was not written\n");
    return written && infoWritten;
}
