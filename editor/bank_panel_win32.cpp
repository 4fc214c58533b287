// The PRESET & BANK panel window: opening, its controls, the background,
// dragging and the refresh from the editor's view.
#include "editor/bank_panel.h"
#include "instance/preset_ops.h"
#include "editor/editor_view.h"
#include "editor/panel_frame.h"
#include "widgets/control_state.h"
#include "widgets/image_button.h"
#include "widgets/module.h"
#include "widgets/protocol.h"
#include "widgets/slide.h"

const char kBankPanelTitle[] = "PRESET & BANK Interface";

namespace {

const uint32_t kArrowKind = I2P_PUSH | I2P_AUTO_REPEAT;

BankPanel* PanelOf(void* user) { return static_cast<BankPanel*>(user); }

void SendListCommand(BankPanel* panel, int code, float argument) {
    if (panel->list && IsWindow(panel->list)) TQ2CTL_SendCommand(panel->list, static_cast<uint32_t>(code), argument);
}

// The arrows step the list's cursor; the slider sets it.
int OnUpArrow(void* user, uint32_t, float) {
    SendListCommand(PanelOf(user), LIST_CMD_UP, 0.0f);
    return 1;
}
int OnDownArrow(void* user, uint32_t, float) {
    SendListCommand(PanelOf(user), LIST_CMD_DOWN, 0.0f);
    return 1;
}
int OnSlider(void* user, uint32_t, float value) {
    SendListCommand(PanelOf(user), LIST_CMD_SET_CURRENT, value);
    return 1;
}

void AddMenuItems(HWND list) {
    const struct {
        const char* text;  // none: a separator
        int id;
    } items[] = {{nullptr, 0},
                 {"Copy Preset [CTRL+C]", kCmdCopyPreset},
                 {"Paste Preset [CTRL+V]", kCmdPastePreset},
                 {nullptr, 0},
                 {"Reset &Bank", kCmdResetBank},
                 {"Reset &Preset", kCmdResetPreset},
                 {nullptr, 0},
                 {"&Create Bank", kCmdCreateBank},
                 {"&View/modify Info Bank", kCmdInfoBank},
                 {nullptr, 0},
                 {"&Load Bank", kCmdLoadBank},
                 {"&Save Bank", kCmdSaveBank}};
    for (const auto& item : items) TQ2CTL_3DListAddMenuItem(list, item.text, item.id);
}

HWND CreateList(HWND dialog, BankPanel* panel, const BankControl& row) {
    const BankListGeometry& list = kBankListGeometry;
    return TQ2CTL_Create3DList(dialog, row.id, list.style, row.x, row.y, list.width, list.height, list.itemCount,
                               list.labelWidth, list.headerHeight, list.pageWidth, list.rowHeight,
                               panel->images[row.image], list.pictureX, list.pictureY, list.pageStep, list.pageCount,
                               panel->listHandler, panel->view);
}

HWND CreateSlider(HWND dialog, BankPanel* panel, const BankControl& row) {
    const BankSliderModel& model = kBankSliderModel;
    return TQ2CTL_CreateSlide(dialog, row.id, row.x, row.y, model.style, panel->images[row.image],
                              TQ2CTL_GetBitmap(TQ2CTL_BMP_VSLIDER_THUMB), model.minimum, model.maximum,
                              model.defaultValue, model.step, model.decimals, model.marginAtMinimum,
                              model.marginAtMaximum, model.thumbOffset, OnSlider, panel);
}

HWND CreateArrow(HWND dialog, BankPanel* panel, const BankControl& row, TQ2CTL_NotifyCallback handler) {
    return TQ2CTL_CreateImageButton(dialog, row.id, row.x, row.y, kArrowKind, panel->images[row.image],
                                    panel->images[row.pressedImage], nullptr, handler, panel);
}

// Where a control's window is kept; the control made from its row.
HWND* WindowSlot(BankPanel* panel, const BankControl& row) {
    switch (row.kind) {
        case kBankList: return &panel->list;
        case kBankUpArrow: return &panel->upArrow;
        case kBankSlider: return &panel->slider;
        default: return &panel->downArrow;
    }
}

HWND CreateControl(HWND dialog, BankPanel* panel, const BankControl& row) {
    switch (row.kind) {
        case kBankList: return CreateList(dialog, panel, row);
        case kBankUpArrow: return CreateArrow(dialog, panel, row, OnUpArrow);
        case kBankSlider: return CreateSlider(dialog, panel, row);
        default: return CreateArrow(dialog, panel, row, OnDownArrow);
    }
}

void Build(HWND dialog, void* user) {
    BankPanel* panel = PanelOf(user);
    for (const BankControl& row : kBankControls) *WindowSlot(panel, row) = CreateControl(dialog, panel, row);
    if (panel->list) AddMenuItems(panel->list);
}

// Every window of the panel is forgotten: nothing stale is used later.
void Forget(void* user) {
    BankPanel* panel = PanelOf(user);
    panel->list = panel->slider = panel->upArrow = panel->downArrow = nullptr;
}

HBITMAP Background(void* user) { return PanelOf(user)->images[kPanelImageBackground]; }

// No keep menu here; the focus stays where the controls put it.
const PanelShape kShape = {kBankPanelTitle, kBankClientWidth, kBankClientHeight, kPanelStyleClipped, FALSE, 0,
                           nullptr, 0, nullptr, 0, nullptr, Background, nullptr, Build, Forget};

}  // namespace

void InitBankPanel(BankPanel* panel, const HBITMAP images[kBankPanelImageCount]) {
    for (int i = 0; i < kBankPanelImageCount; ++i) panel->images[i] = images[i];
    panel->listHandler = BankListHandler;
}

int OpenBankPanel(HWND owner, BankPanel* panel, EditorView* view) {
    panel->view = view;
    panel->engine = view ? view->engine : nullptr;
    return OpenPanel(owner, &panel->shell, &kShape, panel) ? 1 : 0;
}

void RefreshBankPanel(BankPanel* panel, int bank, int preset) {
    if (!panel->shell.window || !panel->list) return;
    if (panel->infoWindow && IsWindow(panel->infoWindow)) SendMessageA(panel->infoWindow, WM_CLOSE, 0, 0);
    // The dialog's end may have let the host close the panel meanwhile.
    if (panel->list && IsWindow(panel->list)) TQ2CTL_3DListSelect(panel->list, bank, preset);
}
