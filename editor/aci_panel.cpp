// The ACI panel: its controls come from the table in editor/logic/aci_layout,
// created by one loop; each group of controls reports to its own handler,
// which finds its control's row by id. Every knob change is one record change
// (into both channels while linked) applied by the Engine, which hands back
// the record for the panel's working copy.
#include "editor/aci_panel.h"
#include "instance/engine.h"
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
    switch (control.kind) {
        case kAciLinkToggle:
            return &panel->linkToggle;
        case kAciReflectionDisplay:
        case kAciDecayDisplay:
            return &panel->displays[control.slot];
        case kAciDelayKnob:
        case kAciCoefKnob:
            if (control.group == kAciGroupRefKnobs)
                return control.side ? &panel->rightKnobs[control.slot] : &panel->leftKnobs[control.slot];
            return control.side ? &panel->rightDecayKnobs[control.slot] : &panel->leftDecayKnobs[control.slot];
        case kAciEchoToggle:
            return &panel->echoToggles[control.side];
        default:
            return &panel->rangeButtons[control.side][control.slot];
    }
}

void Redraw(HWND display) {
    if (display) InvalidateRect(display, nullptr, FALSE);
}

// The side's reflection (kind 0) or decay (kind 1) display.
HWND Display(const AciPanel* panel, int kind, int side) { return panel->displays[2 * kind + side]; }

float OnOff(int flag) { return flag ? 1.0f : 0.0f; }

// ---- Handlers ----------------------------------------------------------------

int OnLinkToggle(void* user, uint32_t, float value) {
    PanelOf(user)->link = value == 1.0f ? 1 : 0;
    return 1;
}

void OnKnob(AciPanel* panel, int group, int side, uint32_t code, float value) {
    const AciControl* knob = FindAciControl(group, side, static_cast<int>(code & 0xFFFF));
    if (!knob) return;
    const RecordChange change = AciKnobChange(*knob, panel->link, value);
    if (!ApplyRecordChange(panel->engine, &change, &panel->record)) return;
    const int linked = panel->link == 1;
    if (linked) {
        const AciControl* mirror = FindAciControl(group, 1 - side, knob->id);
        if (mirror) TQ2CTL_SendCommand(*WindowSlot(panel, *mirror), TQ2CTL_CMD_SET_VALUE, value);
    }
    if (!AciKnobRedrawsDisplay(*knob)) return;
    const int kind = group == kAciGroupRefKnobs ? kReflectionDisplay : kDecayDisplay;
    Redraw(Display(panel, kind, side));
    if (linked) Redraw(Display(panel, kind, 1 - side));
}

// One handler for each group and side: the ids repeat across them.
template <int group, int side>
int OnKnobOf(void* user, uint32_t code, float value) {
    OnKnob(PanelOf(user), group, side, code, value);
    return 1;
}

void RedrawSide(const AciPanel* panel, int side) {
    Redraw(Display(panel, kReflectionDisplay, side));
    Redraw(Display(panel, kDecayDisplay, side));
}

// Id 1 is the left toggle, id 2 the right one.
int OnEchoToggle(void* user, uint32_t code, float value) {
    AciPanel* panel = PanelOf(user);
    const int id = static_cast<int>(code & 0xFFFF);
    if (id != 1 && id != 2) return 1;
    panel->allEchoes[id - 1] = value == 1.0f ? 1 : 0;
    RedrawSide(panel, id - 1);
    return 1;
}

void OnRange(AciPanel* panel, int side, uint32_t code) {
    const int id = static_cast<int>(code & 0xFFFF);
    if (id < 0 || id >= kAciRangeCount) return;
    panel->range[side] = kAciRanges[id];
    for (int i = 0; i < kAciRangeCount; ++i)
        if (kAciRanges[i] != panel->range[side])
            TQ2CTL_SendCommand(panel->rangeButtons[side][i], TQ2CTL_CMD_SET_VALUE, 0.0f);
    RedrawSide(panel, side);
}

int OnLeftRange(void* user, uint32_t code, float) {
    OnRange(PanelOf(user), 0, code);
    return 1;
}
int OnRightRange(void* user, uint32_t code, float) {
    OnRange(PanelOf(user), 1, code);
    return 1;
}

TQ2CTL_NotifyCallback KnobHandler(const AciControl& knob) {
    if (knob.group == kAciGroupRefKnobs)
        return knob.side ? OnKnobOf<kAciGroupRefKnobs, 1> : OnKnobOf<kAciGroupRefKnobs, 0>;
    return knob.side ? OnKnobOf<kAciGroupDecayKnobs, 1> : OnKnobOf<kAciGroupDecayKnobs, 0>;
}

// ---- Building -------------------------------------------------------------------

HWND CreateKnob(HWND dialog, AciPanel* panel, const AciControl& control) {
    const AciKnobKind& kind = AciKnobKindOf(control.kind);
    HWND knob = TQ2CTL_CreateRotatif(dialog, control.id, control.x, control.y, kind.style,
                                     panel->images[kAciImageKnob], kKnobCentre, kKnobCentre, kKnobStartDegrees,
                                     kKnobEndDegrees, kind.minimum, kind.maximum, kind.defaultValue, kind.step,
                                     KnobHandler(control), panel);
    if (knob && control.kind == kAciDelayKnob)
        for (const AciDelayPreset& preset : kAciDelayPresets) TQ2CTL_RotatifAddPreset(knob, preset.text, preset.seconds);
    return knob;
}

HWND CreateControl(HWND dialog, AciPanel* panel, const AciControl& control) {
    const HBITMAP* images = panel->images;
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
                                            control.side ? OnRightRange : OnLeftRange, panel);
    }
}

// The keep menu's items and the items that carry check marks, as the panel
// frame takes them.
struct AciKeepMenu {
    KeepMenuItem items[kAciKeepItemCount];
    KeepCheck checks[kAciKeepCheckCount];
    AciKeepMenu() {
        for (int i = 0; i < kAciKeepItemCount; ++i) {
            const AciKeepItem& item = kAciKeepItems[i];
            items[i] = {item.text, item.id, item.flags & kKeepNewColumn ? static_cast<UINT>(MF_MENUBARBREAK) : 0u};
        }
        for (int i = 0; i < kAciKeepCheckCount; ++i) checks[i] = {kAciKeepChecks[i].id, kAciKeepChecks[i].flag};
    }
};
const AciKeepMenu kKeepMenu;

// ---- The panel window ---------------------------------------------------------

void Build(HWND dialog, void* user) {
    AciPanel* panel = PanelOf(user);
    for (const AciControl& control : kAciControls) *WindowSlot(panel, control) = CreateControl(dialog, panel, control);
    RefreshAciPanel(panel);
}

// The controls go with the panel window; forget their handles.
void Forget(void* user) {
    AciPanel* panel = PanelOf(user);
    for (const AciControl& control : kAciControls) *WindowSlot(panel, control) = nullptr;
}

int KeepCommand(int32_t* keepMask, int id) { return RunAciKeepCommand(keepMask, static_cast<unsigned>(id)); }
HBITMAP Background(void* user) { return PanelOf(user)->images[kAciImageBackground]; }
Engine* EngineOf(void* user) { return PanelOf(user)->engine; }

const PanelShape kShape = {kTitle, kAciClientWidth, kAciClientHeight, kPanelStyle, TRUE, 0,
                           kKeepMenu.items, kAciKeepItemCount, kKeepMenu.checks, kAciKeepCheckCount,
                           KeepCommand, Background, EngineOf, Build, Forget};

}  // namespace

void InitAciPanel(AciPanel* panel, const HBITMAP images[kAciImageCount]) {
    for (int i = 0; i < kAciImageCount; ++i) panel->images[i] = images[i];
    panel->link = 1;
    panel->range[0] = panel->range[1] = kAciRanges[0];
}

int OpenAciPanel(HWND owner, AciPanel* panel, Engine* engine) {
    panel->engine = engine;
    return OpenPanel(owner, &panel->shell, &kShape, panel) ? 1 : 0;
}

int RefreshAciPanel(AciPanel* panel) {
    if (!panel || !panel->shell.window) return 0;
    if (panel->engine) CopyOutRecord(panel->engine, &panel->record);
    for (const AciControl& control : kAciControls) {
        const ChannelParams& params = *ChannelOfRecord(&panel->record, ChannelOfSide(control.side));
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
                TQ2CTL_SendCommand(window, TQ2CTL_CMD_SET_VALUE, OnOff(panel->allEchoes[control.side]));
                break;
            case kAciRangeButton:
                TQ2CTL_SendCommand(window, TQ2CTL_CMD_SET_VALUE,
                                   OnOff(kAciRanges[control.slot] == panel->range[control.side]));
                break;
            default:
                break;
        }
    }
    for (HWND display : panel->displays) Redraw(display);
    return 1;
}
