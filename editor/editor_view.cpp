/*
 * Builds the main window's controls from a table, turns their clicks into Engine operations or
 * opened panels, and brings the display back in line with the Engine afterwards. InitEditorView
 * comes first, with the bitmaps already loaded, because it zeroes the view and hands the panels
 * their pictures; CreateMainControls then fills in the control handles. A step button changes the
 * Engine and then calls RefreshEditorView, which has the bank display, the open panels and the off
 * switch show the new state. A null handle in the view stands for a control or panel that does not
 * exist, and the refresh code skips it. DestroyEditorView closes the panels before it destroys the
 * controls.
 */
#include "editor/editor_view.h"
#include <cstring>
#include "editor/bank_display.h"
#include "instance/preset_ops.h"
#include "editor/editor_bitmaps.h"
#include "editor/logic/preset_steps.h"
#include "widgets/free_control.h"
#include "widgets/image_button.h"

namespace {

const uint32_t kPush = I2P_PUSH;
const uint32_t kRepeat = I2P_PUSH | I2P_AUTO_REPEAT;
const uint32_t kToggle = I2P_TOGGLE;
const uint32_t kFreeControl = 0;  // the bank display

EditorView* ViewOf(void* userData) { return static_cast<EditorView*>(userData); }

// The step buttons' shape: an Engine operation, then the view refresh.
template <void (*Operation)(Engine*)>
int OperateThenRefresh(void* user, uint32_t, float) {
    EditorView* view = ViewOf(user);
    // Without an Engine the operation is skipped, but the refresh still runs.
    if (view->engine) Operation(view->engine);
    RefreshEditorView(view);
    return 1;
}

// The template accepts only functions that take just an Engine, so these three supply the step or
// the current place themselves.
void NextBank(Engine* engine) { StepBank(engine, 1); }
void PreviousBank(Engine* engine) { StepBank(engine, -1); }
void ResetCurrent(Engine* engine) { ResetPreset(engine, CurrentBank(engine), CurrentPreset(engine)); }

int OnOffSwitch(void* user, uint32_t, float value) {
    EditorView* view = ViewOf(user);
    // Exactly 1.0f switches it on and any other value switches it off. No refresh follows.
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

// The main window's controls in their order of creation. The ids repeat
// (the controls tell their owner apart by their handlers, not by their ids).
struct MainControl {
    // Names the EditorView field that receives the created window, which lets one loop fill all
    // the handles.
    HWND EditorView::*window;
    uint32_t kind;  // an I2p kind, or kFreeControl
    int id;
    int x, y;
    int width, height;  // the Free control's; an I2p button takes the size of its up picture
    int up, down;       // bitmaps of an I2p button
    TQ2CTL_NotifyCallback handler;
};

// A new control needs a row here, its field in EditorView and an entry in DestroyEditorView's own
// list. The two preset step buttons repeat while held down; the bank buttons do not.
const MainControl kMainControls[] = {
    {&EditorView::bankDisplay, kFreeControl, 1, 45, 6, 200, 55, 0, 0, nullptr},  // draws bitmap 501 itself
    {&EditorView::nextPreset, kRepeat, 2, 250, 6, 0, 0, kBmpNextUp, kBmpNextDown, OperateThenRefresh<StepNextPreset>},
    {&EditorView::previousPreset, kRepeat, 3, 250, 36, 0, 0, kBmpPreviousUp, kBmpPreviousDown,
     OperateThenRefresh<StepPreviousPreset>},
    {&EditorView::reset, kPush, 1, 350, 6, 0, 0, kBmpSmallUp, kBmpSmallDown, OperateThenRefresh<ResetCurrent>},
    {&EditorView::compare, kPush, 2, 383, 6, 0, 0, kBmpSmallUp, kBmpSmallDown, OperateThenRefresh<SwapCompare>},
    {&EditorView::pgiButton, kPush, 4, 45, 76, 0, 0, kBmpSmallUp, kBmpSmallDown, OnPgiButton},
    {&EditorView::cpiButton, kPush, 5, 75, 76, 0, 0, kBmpSmallUp, kBmpSmallDown, OnCpiButton},
    {&EditorView::nextBank, kPush, 2, 283, 6, 0, 0, kBmpNextUp, kBmpNextDown, OperateThenRefresh<NextBank>},
    {&EditorView::previousBank, kPush, 3, 283, 36, 0, 0, kBmpPreviousUp, kBmpPreviousDown, OperateThenRefresh<PreviousBank>},
    {&EditorView::offSwitch, kToggle, 2, 475, 6, 0, 0, kBmpSmallUp, kBmpSmallDown, OnOffSwitch},
    {&EditorView::aciButton, kPush, 5, 105, 76, 0, 0, kBmpSmallUp, kBmpSmallDown, OnAciButton},
};

// The Free control is served by BankDisplayProc and ignores the row's handler and bitmaps. Both
// kinds get the view as user data, which ViewOf casts back in the button handlers.
HWND CreateMainControl(EditorView* view, const MainControl& row) {
    if (row.kind == kFreeControl)
        return TQ2CTL_CreateFree(view->mainWindow, row.id, row.x, row.y, row.width, row.height, BankDisplayProc, view);
    return TQ2CTL_CreateImageButton(view->mainWindow, row.id, row.x, row.y, row.kind, EditorBitmap(row.up),
                                    EditorBitmap(row.down), nullptr, row.handler, view);
}

// SendMessageA returns only after the window has handled WM_CLOSE, so the caller can go on in a
// fixed order.
void CloseWindowIfAny(HWND window) {
    if (window && IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
}

// The field is cleared even if the window had already gone, so a second call finds nothing to
// destroy.
void DestroyIfAny(HWND* window) {
    if (*window && IsWindow(*window)) DestroyWindow(*window);
    *window = nullptr;
}

void RepaintBankDisplay(EditorView* view) {
    if (view->bankDisplay) InvalidateRect(view->bankDisplay, nullptr, TRUE);
}

}  // namespace

void InitEditorView(EditorView* view, HWND mainWindow, Engine* engine) {
    // Must come before everything else here, and never while windows of this view are open, since
    // it would wipe their handles. The zeroes are what later marks the panels as closed.
    std::memset(view, 0, sizeof *view);
    view->mainWindow = mainWindow;
    view->pgi.link = 1;
    view->engine = engine;
    // The order has to match the image indices the panel uses: background, button up, button down,
    // then pads 1 to 6. A local array is enough because InitCpiPanel copies the handles.
    const HBITMAP cpiImages[kCpiImageCount] = {
        EditorBitmap(kBmpCpiBackground), EditorBitmap(kBmpSmallUp), EditorBitmap(kBmpSmallDown),
        EditorBitmap(kBmpCpiPad1), EditorBitmap(kBmpCpiPad2), EditorBitmap(kBmpCpiPad3), EditorBitmap(kBmpCpiPad4),
        EditorBitmap(kBmpCpiPad5),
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

// Each handle is stored only once its control has been created.
void CreateMainControls(EditorView* view) {
    for (const MainControl& row : kMainControls) view->*row.window = CreateMainControl(view, row);
}

void RefreshEditorView(EditorView* view) {
    RepaintBankDisplay(view);
    if (view->pgi.window) RefreshPgiPanel(view);
    if (view->cpi.window) RefreshCpiPanel(&view->cpi);
    // Besides moving the list's selection, this closes an info dialog that is open. It needs an
    // Engine to ask for the current bank and preset.
    if (view->bankPanel.panelWindow && view->engine)
        RefreshBankPanel(&view->bankPanel, CurrentBank(view->engine), CurrentPreset(view->engine));
    if (view->aci.window) RefreshAciPanel(&view->aci);
    if (view->offSwitch)
        TQ2CTL_SendCommand(view->offSwitch, TQ2CTL_CMD_SET_VALUE,
                           view->engine && GetOffSwitch(view->engine) == 1 ? 1.0f : 0.0f);
}

// Leaves out the bank panel and the off switch. RefreshBankPanel would close an open info dialog
// and select again in the very list the change came from.
void RefreshEditorViewFromBankPanel(EditorView* view) {
    RepaintBankDisplay(view);
    if (view->pgi.window) RefreshPgiPanel(view);
    if (view->cpi.window) RefreshCpiPanel(&view->cpi);
    if (view->aci.window) RefreshAciPanel(&view->aci);
}

// The panels go first, while the view and its controls are still whole, as a panel may use them
// while it closes.
void DestroyEditorView(EditorView* view) {
    CloseWindowIfAny(view->pgi.window);
    CloseWindowIfAny(view->cpi.window);
    CloseWindowIfAny(view->aci.window);
    CloseWindowIfAny(view->bankPanel.panelWindow);
    // The eleven controls in the order bank display, previous preset, next
    // preset, previous bank, next bank, ACI button, off switch, reset,
    // compare, PGi button, CPi button.
    HWND EditorView::*const controls[] = {
        &EditorView::bankDisplay, &EditorView::previousPreset, &EditorView::nextPreset, &EditorView::previousBank,
        &EditorView::nextBank,    &EditorView::aciButton,      &EditorView::offSwitch,  &EditorView::reset,
        &EditorView::compare,     &EditorView::pgiButton,      &EditorView::cpiButton};
    for (HWND EditorView::*control : controls) DestroyIfAny(&(view->*control));
}
