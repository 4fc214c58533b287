// The ACI panel: its controls come from the table in editor/logic/aci_layout,
// created by one loop; each group of controls reports to its own handler,
// which finds its control's row by id. Every knob change goes through
// EditRecordField: the Engine's record copied out, the value stored (into
// both channels while linked), the record copied back in.
#include "editor/aci_panel.h"
#include <cstring>
#include "instance/engine.h"
#include "instance/preset_ops.h"
#include "editor/aci_display.h"
#include "editor/logic/aci_keep_menu.h"
#include "editor/logic/aci_layout.h"
#include "editor/logic/echo_diagram.h"
#include "editor/panel_frame.h"
#include "widgets/free_control.h"
#include "widgets/image_button.h"
#include "widgets/rotatif.h"

namespace {

const char kTitle[] = "ACI (Algorithm Control Interface)";

// The knobs' dial: centre of the pointer and the arc from 220 to 319 degrees.
const int kKnobCentre = 17, kKnobStartDegrees = 220, kKnobEndDegrees = 319;

AciPanel* PanelOf(void* user) { return static_cast<AciPanel*>(user); }

// Where a control's window is kept in the panel.
HWND* WindowSlot(AciPanel* panel, const AciControl& control) {
    // This one mapping serves to store, find and clear every window handle, so each table row
    // needs a slot of its own that lies inside its array. Range buttons have no case and take the
    // default branch, so a new kind of control without a case here would be stored among them.
    switch (control.kind) {
        case kAciLinkToggle:
            return &panel->linkToggle;
        case kAciReflectionDisplay:
        case kAciDecayDisplay:
            // The slot in the table has to agree with Display(), which computes 2 * kind +
            // channel: the right decay display is 2 * 1 + 1 = 3.
            return &panel->displays[control.slot];
        case kAciDelayKnob:
        case kAciCoefKnob:
            if (control.group == kAciGroupRefKnobs)
                return control.channel ? &panel->rightKnobs[control.slot] : &panel->leftKnobs[control.slot];
            return control.channel ? &panel->rightDecayKnobs[control.slot] : &panel->leftDecayKnobs[control.slot];
        case kAciEchoToggle:
            return &panel->echoToggles[control.channel];
        default:
            return &panel->rangeButtons[control.channel][control.slot];
    }
}

void Redraw(HWND display) {
    // The check matters because InvalidateRect with a null window repaints every window on the
    // desktop. With FALSE the background is not erased first.
    if (display) InvalidateRect(display, nullptr, FALSE);
}

// The channel's reflection (kind 0) or decay (kind 1) display.
HWND Display(const AciPanel* panel, int kind, int channel) { return panel->displays[2 * kind + channel]; }

float OnOff(int flag) { return flag ? 1.0f : 0.0f; }

// ---- Handlers ----------------------------------------------------------------

int OnLinkToggle(void* user, uint32_t, float value) {
    // Only the flag changes here. Neither channel's values are touched until the next knob change,
    // which reads the flag in OnKnob.
    PanelOf(user)->link = value == 1.0f ? 1 : 0;
    return 1;
}

// Common path of all knobs. The low word of the code is the control's id, which together with
// group and channel finds the table row, and the row gives the record field to write. If the row
// is unknown or EditRecordField returns 0, the other channel's knob and the displays stay as they
// are.
void OnKnob(AciPanel* panel, int group, int channel, uint32_t code, float value) {
    const AciControl* knob = FindAciControl(group, channel, static_cast<int>(code & 0xFFFF));
    if (!knob || !EditRecordField(panel->engine, &panel->record, AciKnobField(*knob), panel->link, value)) return;
    const int linked = panel->link == 1;
    if (linked) {
        // The opposite knob is the row with the same group and id in channel 1 - channel, so the
        // table must give both channels the same knob ids. EditRecordField already received the
        // link flag; this step only moves the other knob on the screen.
        const AciControl* mirror = FindAciControl(group, 1 - channel, knob->id);
        if (mirror) TQ2CTL_SendCommand(*WindowSlot(panel, *mirror), TQ2CTL_CMD_SET_VALUE, value);
    }
    // Knobs that do not affect the diagram end here. The others redraw only the display kind of
    // their own group, and the other channel's display as well while linked.
    if (!AciKnobRedrawsDisplay(*knob)) return;
    const int kind = group == kAciGroupRefKnobs ? kReflectionDisplay : kDecayDisplay;
    Redraw(Display(panel, kind, channel));
    if (linked) Redraw(Display(panel, kind, 1 - channel));
}

int OnLeftRefKnob(void* user, uint32_t code, float value) {
    OnKnob(PanelOf(user), kAciGroupRefKnobs, 0, code, value);
    return 1;
}
int OnRightRefKnob(void* user, uint32_t code, float value) {
    OnKnob(PanelOf(user), kAciGroupRefKnobs, 1, code, value);
    return 1;
}
int OnLeftDecayKnob(void* user, uint32_t code, float value) {
    OnKnob(PanelOf(user), kAciGroupDecayKnobs, 0, code, value);
    return 1;
}
int OnRightDecayKnob(void* user, uint32_t code, float value) {
    OnKnob(PanelOf(user), kAciGroupDecayKnobs, 1, code, value);
    return 1;
}

// Both displays of a channel depend on its range and its all-echoes choice, so a change of either
// one repaints the pair.
void RedrawChannel(const AciPanel* panel, int channel) {
    Redraw(Display(panel, kReflectionDisplay, channel));
    Redraw(Display(panel, kDecayDisplay, channel));
}

// Id 1 is the left toggle, id 2 the right one.
int OnEchoToggle(void* user, uint32_t code, float value) {
    AciPanel* panel = PanelOf(user);
    const int id = static_cast<int>(code & 0xFFFF);
    // Any other id would index outside allEchoes, which has entries 0 and 1 only.
    if (id != 1 && id != 2) return 1;
    panel->allEchoes[id - 1] = value == 1.0f ? 1 : 0;
    RedrawChannel(panel, id - 1);
    return 1;
}

// The button's id is also the index into kAciRanges, hence the bounds check before it is used. The
// new range is kept in the panel alone and is not written to the record.
void OnRange(AciPanel* panel, int channel, uint32_t code) {
    const int id = static_cast<int>(code & 0xFFFF);
    if (id < 0 || id >= kAciRangeCount) return;
    panel->range[channel] = kAciRanges[id];
    // The handler switches off the channel's other buttons itself. Comparing floats with != is
    // exact here, because the range was copied from this same table.
    for (int i = 0; i < kAciRangeCount; ++i)
        if (kAciRanges[i] != panel->range[channel])
            TQ2CTL_SendCommand(panel->rangeButtons[channel][i], TQ2CTL_CMD_SET_VALUE, 0.0f);
    RedrawChannel(panel, channel);
}

int OnLeftRange(void* user, uint32_t code, float) {
    OnRange(PanelOf(user), 0, code);
    return 1;
}
int OnRightRange(void* user, uint32_t code, float) {
    OnRange(PanelOf(user), 1, code);
    return 1;
}

// A notification carries the knob's id but neither group nor channel, and ids repeat across the
// channels. Choosing one of four handlers at creation supplies the two missing facts.
TQ2CTL_NotifyCallback KnobHandler(const AciControl& knob) {
    if (knob.group == kAciGroupRefKnobs) return knob.channel ? OnRightRefKnob : OnLeftRefKnob;
    return knob.channel ? OnRightDecayKnob : OnLeftDecayKnob;
}

// ---- Building -------------------------------------------------------------------

HWND CreateKnob(HWND dialog, AciPanel* panel, const AciControl& control) {
    // Style, limits, default and step come from the kind, so all delay knobs behave alike, and so
    // do all coefficient knobs.
    const AciKnobKind& kind = AciKnobKindOf(control.kind);
    HWND knob = TQ2CTL_CreateRotatif(dialog, control.id, control.x, control.y, kind.style,
                                     panel->images[kAciImageKnob], kKnobCentre, kKnobCentre, kKnobStartDegrees,
                                     kKnobEndDegrees, kind.minimum, kind.maximum, kind.defaultValue, kind.step,
                                     KnobHandler(control), panel);
    // Only delay knobs get the list of named times; a failed creation skips it and returns null.
    if (knob && control.kind == kAciDelayKnob)
        for (const AciDelayPreset& preset : kAciDelayPresets) TQ2CTL_RotatifAddPreset(knob, preset.text, preset.seconds);
    return knob;
}

HWND CreateControl(HWND dialog, AciPanel* panel, const AciControl& control) {
    const HBITMAP* images = panel->images;
    // Kinds are grouped as in WindowSlot, with range buttons again under default; the two switches
    // must be kept in step. Every control gets the panel as its user data, which is what PanelOf
    // casts back in the handlers.
    switch (control.kind) {
        case kAciLinkToggle:
            return TQ2CTL_CreateImageButton(dialog, control.id, control.x, control.y, I2P_TOGGLE,
                                            images[kAciImageLinkUp], images[kAciImageLinkDown], nullptr, OnLinkToggle,
                                            panel);
        case kAciReflectionDisplay:
        case kAciDecayDisplay:
            return TQ2CTL_CreateFree(dialog, control.id, control.x, control.y, kEchoDisplayWidth, kEchoDisplayHeight,
                                     AciDisplayProc, panel);
        case kAciDelayKnob:
        case kAciCoefKnob:
            return CreateKnob(dialog, panel, control);
        case kAciEchoToggle:
            return TQ2CTL_CreateImageButton(dialog, control.id, control.x, control.y, I2P_TOGGLE,
                                            images[kAciImageToggleOff], images[kAciImageToggleOn], nullptr,
                                            OnEchoToggle, panel);
        default:
            return TQ2CTL_CreateImageButton(dialog, control.id, control.x, control.y, I2P_RADIO,
                                            images[kAciImageToggleOff], images[kAciImageToggleOn], nullptr,
                                            control.channel ? OnRightRange : OnLeftRange, panel);
    }
}

HMENU BuildAciKeepMenu() {
    KeepMenuItem items[kAciKeepItemCount];
    for (int i = 0; i < kAciKeepItemCount; ++i) {
        const AciKeepItem& item = kAciKeepItems[i];
        // MF_MENUBARBREAK starts a new column with a dividing line; items without the flag
        // continue the current column.
        items[i] = {item.text, item.id, item.flags & kKeepNewColumn ? static_cast<UINT>(MF_MENUBARBREAK) : 0u};
    }
    return BuildKeepMenu(items, kAciKeepItemCount);
}

// The items that carry check marks, as the panel frame takes them.
struct AciChecks {
    KeepCheck checks[kAciKeepCheckCount];
    // The table is converted once, before any panel opens, and the array lasts as long as the
    // module, so each PanelFrame can simply point to it.
    AciChecks() {
        for (int i = 0; i < kAciKeepCheckCount; ++i) checks[i] = {kAciKeepChecks[i].id, kAciKeepChecks[i].flag};
    }
};
const AciChecks kChecks;

// ---- The panel window ---------------------------------------------------------

INT_PTR OnInitDialog(HWND dialog, AciPanel* panel) {
    // This must be set before RefreshAciPanel below, which returns at once when the panel has no
    // window.
    panel->window = dialog;
    AttachPanelObject(dialog, reinterpret_cast<LPARAM>(panel));
    SizePanel(dialog, kAciClientWidth, kAciClientHeight);
    MoverInit(&panel->mover, dialog);
    SetWindowTextA(dialog, kTitle);
    // Each handle is stored as soon as its control is made. The refresh comes after the loop
    // because it sends values to the controls through these slots.
    for (const AciControl& control : kAciControls) *WindowSlot(panel, control) = CreateControl(dialog, panel, control);
    RefreshAciPanel(panel);
    panel->keepMenu = BuildAciKeepMenu();
    return TRUE;
}

void OnDestroy(HWND dialog, AciPanel* panel) {
    if (!panel) return;
    if (panel->keepMenu) DestroyMenu(panel->keepMenu);
    panel->keepMenu = nullptr;
    // The controls go with the panel window; forget their handles.
    for (const AciControl& control : kAciControls) *WindowSlot(panel, control) = nullptr;
    panel->window = nullptr;
    ReleasePanel(dialog, &panel->templateBlock);
}

INT_PTR CALLBACK AciPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is attached during WM_INITDIALOG, and Windows sends some messages before that
    // one, so it can be null here and each use below checks it.
    AciPanel* panel = static_cast<AciPanel*>(PanelObject(dialog));
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog, reinterpret_cast<AciPanel*>(lParam));
        case WM_COMMAND:
            // The low word of wParam is the chosen item's id; it acts on the Engine's own keep
            // mask, so nothing is done without an Engine.
            if (panel && panel->engine) RunAciKeepCommand(KeepMask(panel->engine), LOWORD(wParam));
            return TRUE;
        case WM_PAINT:
            // The background comes from WM_ERASEBKGND and the controls paint
            // themselves: only the panel's own area is validated (a plain
            // ValidateRect would also take the displays' pending repaints).
            RedrawWindow(dialog, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
            return TRUE;
        case WM_DESTROY:
            OnDestroy(dialog, panel);
            return TRUE;
        default:
            break;
    }
    if (!panel) return FALSE;
    // The frame is rebuilt for each message, so it carries the present menu handle and Engine
    // mask, or nulls once these are gone.
    const PanelFrame frame = {panel->images[kAciImageBackground], &panel->mover, panel->keepMenu, kChecks.checks,
                              kAciKeepCheckCount, panel->engine ? KeepMask(panel->engine) : nullptr};
    INT_PTR result = 0;
    // The keep menu runs its own message loop: the host may close the editor
    // or delete the effect meanwhile, so nothing of the panel is touched after.
    if (!PanelFrameMessage(dialog, message, wParam, lParam, &frame, &result)) return FALSE;
    // A dialog procedure returns only handled or not handled; the real result of the message
    // travels in DWLP_MSGRESULT. The window may have been destroyed during the call, hence
    // IsWindow.
    if (IsWindow(dialog)) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

// Sets the images, the link and the ranges only. The remaining fields, among them the window
// handle that OpenAciPanel tests, must already be zero.
void InitAciPanel(AciPanel* panel, const HBITMAP images[kAciImageCount]) {
    for (int i = 0; i < kAciImageCount; ++i) panel->images[i] = images[i];
    panel->link = 1;
    panel->range[0] = panel->range[1] = kAciRanges[0];
}

int OpenAciPanel(HWND owner, AciPanel* panel, Engine* engine) {
    // An open panel keeps the Engine it was opened with; the argument is ignored in this case.
    if (panel->window && IsWindow(panel->window)) {
        BringWindowToTop(panel->window);
        return 1;
    }
    // Set before the window is created, because WM_INITDIALOG refreshes the controls from this
    // Engine's record.
    panel->engine = engine;
    return OpenPanel(owner, panel->window, &panel->templateBlock, kPanelStyle, AciPanelProc, panel) ? 1 : 0;
}

int RefreshAciPanel(AciPanel* panel) {
    if (!panel || !panel->window) return 0;
    // Without an Engine the controls show the working copy as it last stood.
    if (panel->engine) CopyOutRecord(panel->engine, &panel->record);
    for (const AciControl& control : kAciControls) {
        const ChannelParams& params = control.channel ? panel->record.right : panel->record.left;
        HWND window = *WindowSlot(panel, control);
        switch (control.kind) {
            case kAciLinkToggle:
                TQ2CTL_SendCommand(window, TQ2CTL_CMD_SET_VALUE, OnOff(panel->link == 1));
                break;
            case kAciDelayKnob:
            case kAciCoefKnob:
                // A record may hold values beyond the knob's range: the knob
                // shows them limited, the record keeps them.
                TQ2CTL_RotatifShowValue(window, GetChannelParam(&params, control.param));
                break;
            case kAciEchoToggle:
                TQ2CTL_SendCommand(window, TQ2CTL_CMD_SET_VALUE, OnOff(panel->allEchoes[control.channel]));
                break;
            case kAciRangeButton:
                TQ2CTL_SendCommand(window, TQ2CTL_CMD_SET_VALUE,
                                   OnOff(kAciRanges[control.slot] == panel->range[control.channel]));
                break;
            default:
                break;
        }
    }
    // The displays are skipped in the loop and repainted here, after the record copy they draw
    // from is up to date.
    for (HWND display : panel->displays) Redraw(display);
    return 1;
}
