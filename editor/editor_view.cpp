#include "editor/editor_view.h"
#include <cstring>
#include "bank/panel/bank_display.h"
#include "bank/preset_ops.h"
#include "editor/editor_bitmaps.h"
#include "editor/logic/preset_steps.h"
#include "widgets/free_control.h"
#include "widgets/image_button.h"

namespace {

const uint32_t kPush = I2P_PUSH;
const uint32_t kRepeat = I2P_PUSH | I2P_AUTO_REPEAT;
const uint32_t kToggle = I2P_TOGGLE;

EditorView* ViewOf(void* userData) { return static_cast<EditorView*>(userData); }

int OnNextPreset(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    StepNextPreset(view->engine);
    RefreshEditorView(view);
    return 1;
}

int OnPreviousPreset(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    StepPreviousPreset(view->engine);
    RefreshEditorView(view);
    return 1;
}

int OnNextBank(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    StepBank(view->engine, 1);
    RefreshEditorView(view);
    return 1;
}

int OnPreviousBank(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    StepBank(view->engine, -1);
    RefreshEditorView(view);
    return 1;
}

int OnReset(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    if (view->engine) ResetPreset(view->engine, CurrentBank(view->engine), CurrentPreset(view->engine));
    RefreshEditorView(view);
    return 1;
}

int OnCompare(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    if (view->engine) SwapCompare(view->engine);
    RefreshEditorView(view);
    return 1;
}

int OnOffSwitch(void* user, uint32_t, float value) {
    EditorView* view = ViewOf(user);
    if (view->engine) SetOffSwitch(view->engine, value == 1.0f ? 1 : 0);
    return 1;
}

int OnPgiButton(void* user, uint32_t, float) {
    OpenPgiPanel(ViewOf(user));
    return 1;
}

int OnCpiButton(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    OpenCpiPanel(view->mainWindow, &view->cpi, view->engine);
    return 1;
}

int OnAciButton(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    OpenAciPanel(view->mainWindow, &view->aci, view->engine);
    return 1;
}

HWND Button(EditorView* view, int id, int x, int y, uint32_t kind, int up, int down, TQ2CTL_NotifyCallback handler) {
    return TQ2CTL_CreateImageButton(view->mainWindow, id, x, y, kind, EditorBitmap(up), EditorBitmap(down), nullptr,
                                    handler, view);
}

void CloseWindowIfAny(HWND window) {
    if (window && IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
}

void DestroyIfAny(HWND* window) {
    if (*window && IsWindow(*window)) DestroyWindow(*window);
    *window = nullptr;
}

void RepaintBankDisplay(EditorView* view) {
    if (view->bankDisplay) InvalidateRect(view->bankDisplay, nullptr, TRUE);
}

}  // namespace

void InitEditorView(EditorView* view, HWND mainWindow, Engine* engine) {
    std::memset(view, 0, sizeof *view);
    view->mainWindow = mainWindow;
    view->pgi.link = 1;
    view->engine = engine;
    const HBITMAP cpiImages[kCpiImageCount] = {
        EditorBitmap(kBmpCpiBackground), EditorBitmap(kBmpSmallUp), EditorBitmap(kBmpSmallDown),
        EditorBitmap(511), EditorBitmap(512), EditorBitmap(513), EditorBitmap(514), EditorBitmap(515),
        EditorBitmap(kBmpCpiPad6)};
    InitCpiPanel(&view->cpi, cpiImages);
    const HBITMAP aciImages[kAciImageCount] = {
        EditorBitmap(kBmpAciBackground), EditorBitmap(kBmpSmallUp), EditorBitmap(kBmpSmallDown),
        EditorBitmap(kBmpToggleOff), EditorBitmap(kBmpToggleOn), EditorBitmap(kBmpAciKnob),
        EditorBitmap(kBmpAciDisplay)};
    InitAciPanel(&view->aci, aciImages);
    const HBITMAP bankImages[kBankPanelImageCount] = {
        EditorBitmap(kBmpBankPanelBackground), EditorBitmap(kBmpUpArrowUp), EditorBitmap(kBmpUpArrowDown),
        EditorBitmap(kBmpDownArrowUp), EditorBitmap(kBmpDownArrowDown), EditorBitmap(kBmpSliderTrack)};
    InitBankPanel(&view->bankPanel, bankImages);
}

void CreateMainControls(EditorView* view) {
    view->bankDisplay = TQ2CTL_CreateFree(view->mainWindow, 1, 45, 6, 200, 55, BankDisplayProc, view);
    view->nextPreset = Button(view, 2, 250, 6, kRepeat, kBmpNextUp, kBmpNextDown, OnNextPreset);
    view->previousPreset = Button(view, 3, 250, 36, kRepeat, kBmpPreviousUp, kBmpPreviousDown, OnPreviousPreset);
    view->reset = Button(view, 1, 350, 6, kPush, kBmpSmallUp, kBmpSmallDown, OnReset);
    view->compare = Button(view, 2, 383, 6, kPush, kBmpSmallUp, kBmpSmallDown, OnCompare);
    view->pgiButton = Button(view, 4, 45, 76, kPush, kBmpSmallUp, kBmpSmallDown, OnPgiButton);
    view->cpiButton = Button(view, 5, 75, 76, kPush, kBmpSmallUp, kBmpSmallDown, OnCpiButton);
    view->nextBank = Button(view, 2, 283, 6, kPush, kBmpNextUp, kBmpNextDown, OnNextBank);
    view->previousBank = Button(view, 3, 283, 36, kPush, kBmpPreviousUp, kBmpPreviousDown, OnPreviousBank);
    view->offSwitch = Button(view, 2, 475, 6, kToggle, kBmpSmallUp, kBmpSmallDown, OnOffSwitch);
    view->aciButton = Button(view, 5, 105, 76, kPush, kBmpSmallUp, kBmpSmallDown, OnAciButton);
}

void RefreshEditorView(EditorView* view) {
    RepaintBankDisplay(view);
    if (view->pgi.window) RefreshPgiPanel(view);
    if (view->cpi.window) RefreshCpiPanel(&view->cpi);
    if (view->bankPanel.panelWindow && view->engine)
        RefreshBankPanel(&view->bankPanel, CurrentBank(view->engine), CurrentPreset(view->engine));
    if (view->aci.window) RefreshAciPanel(&view->aci);
    if (view->offSwitch)
        TQ2CTL_SendCommand(view->offSwitch, TQ2CTL_CMD_SET_VALUE,
                           view->engine && GetOffSwitch(view->engine) == 1 ? 1.0f : 0.0f);
}

void RefreshEditorViewFromBankPanel(EditorView* view) {
    RepaintBankDisplay(view);
    if (view->pgi.window) RefreshPgiPanel(view);
    if (view->cpi.window) RefreshCpiPanel(&view->cpi);
    if (view->aci.window) RefreshAciPanel(&view->aci);
}

void DestroyEditorView(EditorView* view) {
    CloseWindowIfAny(view->pgi.window);
    CloseWindowIfAny(view->cpi.window);
    CloseWindowIfAny(view->aci.window);
    CloseWindowIfAny(view->bankPanel.panelWindow);
    HWND* controls[] = {&view->bankDisplay, &view->previousPreset, &view->nextPreset, &view->previousBank,
                        &view->nextBank,    &view->aciButton,      &view->offSwitch,  &view->reset,
                        &view->compare,     &view->pgiButton,      &view->cpiButton};
    for (HWND* control : controls) DestroyIfAny(control);
}
