// The PGi panel: its window, knobs and toggles from the table of
// editor/logic/pgi_layout.cpp, and the handlers that carry the sign and link
// rules of editor/logic/pgi_rules.cpp to the Engine's per-field setters.
#include "editor/pgi_panel.h"
#include <initializer_list>
#include "instance/engine.h"
#include "instance/preset_ops.h"
#include "editor/editor_bitmaps.h"
#include "editor/editor_view.h"
#include "editor/logic/pgi_layout.h"
#include "editor/logic/pgi_rules.h"
#include "editor/panel_frame.h"
#include "widgets/drawing.h"
#include "widgets/image_button.h"
#include "widgets/rotatif.h"

namespace {

const char kTitle[] = "PGi (Pre-delay & Gain Interface)";

const KeepMenuItem kKeepItems[] = {
    {"Keep All Parameters", 100, 0},
    {"Keep nothing", 101, 0},
    {"Keep Pre-Delay (L)", 200, MF_MENUBARBREAK},
    {"Keep Dry Level (L)", 201, 0},
    {"Keep Wet Level (L)", 202, 0},
    {"Keep Pre-Delay (R)", 300, MF_MENUBARBREAK},
    {"Keep Dry Level (R)", 301, 0},
    {"Keep Wet Level (R)", 302, 0},
};

EditorView* ViewOf(void* user) { return static_cast<EditorView*>(user); }

// A control's notification reaches the Engine only while the panel is open
// with an Engine behind it: not while the panel is being taken down.
PgiState* OpenState(EditorView* view) {
    return view && view->engine && view->pgi.window ? &view->pgi : nullptr;
}

// Channel index 0 or 1 of an id 1 or 2; -1 for any other.
int ChannelOf(uint32_t code) {
    const uint32_t id = code & 0xFFFFu;
    return id == PGI_LEFT || id == PGI_RIGHT ? static_cast<int>(id) - 1 : -1;
}

// The knobs, toggles, signs and Engine accessors of one level (dry or wet).
struct LevelGroup {
    HWND* knobs;
    HWND* toggles;
    float* signs;
    void (*set)(Engine*, int, float);
    float (*get)(Engine*, int);
};

LevelGroup Level(PgiState* pgi, int group) {
    if (group == kPgiGroupWet) return {pgi->wetKnobs, pgi->wetPolarity, pgi->wetSigns, SetWetLevel, GetWetLevel};
    return {pgi->dryKnobs, pgi->dryPolarity, pgi->drySigns, SetDryLevel, GetDryLevel};
}

// Sets a knob without notifying; a value outside its range shows at the limit.
void ShowKnob(HWND knob, float value) {
    if (knob) TQ2CTL_RotatifShowValue(knob, value);
}

void ShowToggle(HWND toggle, float value) {
    if (toggle) TQ2CTL_SendCommand(toggle, TQ2CTL_CMD_SET_VALUE, value);
}

// ---- Handlers --------------------------------------------------------------------

int OnLinkToggle(void* user, uint32_t, float value) {
    EditorView* view = ViewOf(user);
    if (view) view->pgi.link = value != 0.0f ? 1 : 0;
    return 1;
}

int OnPreDelayKnob(void* user, uint32_t code, float value) {
    EditorView* view = ViewOf(user);
    PgiState* pgi = OpenState(view);
    if (!pgi) return 0;
    const PgiPreDelayChange change = PgiPreDelayKnobChange(pgi->link, static_cast<int>(code & 0xFFFFu));
    if (change.selector < 0) return 0;
    SetPreDelay(view->engine, change.selector, value);  // one locked write, both channels when linked
    if (change.followingKnob) ShowKnob(pgi->preDelayKnobs[change.followingKnob - 1], value);
    return 1;
}

int LevelKnob(void* user, uint32_t code, float value, int group) {
    EditorView* view = ViewOf(user);
    PgiState* pgi = OpenState(view);
    if (!pgi) return 0;
    LevelGroup level = Level(pgi, group);
    const PgiLevelChange change = PgiLevelKnobChange(pgi->link, static_cast<int>(code & 0xFFFFu), value, level.signs);
    // A linked change is two locked writes: a block may run between them.
    if (change.writeLeft) level.set(view->engine, PGI_LEFT, change.left);
    if (change.writeRight) level.set(view->engine, PGI_RIGHT, change.right);
    if (change.followingKnob) ShowKnob(level.knobs[change.followingKnob - 1], value);
    return change.writeLeft || change.writeRight;
}

int OnDryKnob(void* user, uint32_t code, float value) { return LevelKnob(user, code, value, kPgiGroupDry); }
int OnWetKnob(void* user, uint32_t code, float value) { return LevelKnob(user, code, value, kPgiGroupWet); }

// A polarity toggle flips only its own channel's sign; the link does not apply.
int PolarityToggle(void* user, uint32_t code, float value, int group) {
    EditorView* view = ViewOf(user);
    PgiState* pgi = OpenState(view);
    const int channel = ChannelOf(code);
    if (!pgi || channel < 0) return 0;
    LevelGroup level = Level(pgi, group);
    const float stored = level.get(view->engine, channel + 1);
    level.set(view->engine, channel + 1, PgiToggledLevel(stored, value, &level.signs[channel]));
    return 1;
}

int OnDryToggle(void* user, uint32_t code, float value) { return PolarityToggle(user, code, value, kPgiGroupDry); }
int OnWetToggle(void* user, uint32_t code, float value) { return PolarityToggle(user, code, value, kPgiGroupWet); }

// ---- The panel window --------------------------------------------------------------

HWND CreateKnob(EditorView* view, HWND dialog, const PgiControl& row, TQ2CTL_NotifyCallback handler) {
    const PgiKnobKind& kind = PgiKnobKindOf(row.group);
    HWND knob = TQ2CTL_CreateRotatif(dialog, row.id, row.x, row.y, kind.style, EditorBitmap(kBmpPgiKnob),
                                     kPgiKnobCentre, kPgiKnobCentre, kPgiKnobStart, kPgiKnobEnd, kind.minimum,
                                     kind.maximum, kind.defaultValue, kind.step, handler, view);
    for (int i = 0; i < kind.presetCount; ++i)
        TQ2CTL_RotatifAddPreset(knob, kind.presets[i].text, kind.presets[i].value);
    return knob;
}

HWND CreateToggle(EditorView* view, HWND dialog, const PgiControl& row, TQ2CTL_NotifyCallback handler) {
    return TQ2CTL_CreateImageButton(dialog, row.id, row.x, row.y, I2P_TOGGLE, EditorBitmap(kBmpSmallUp),
                                    EditorBitmap(kBmpSmallDown), nullptr, handler, view);
}

// Where a control's window is kept, and who hears it.
struct ControlSlot {
    HWND* window;
    TQ2CTL_NotifyCallback handler;
};

ControlSlot SlotOf(PgiState* pgi, const PgiControl& row) {
    const int channel = row.id == PGI_RIGHT ? 1 : 0;
    const bool knob = row.kind == kPgiKnob;
    switch (row.group) {
        case kPgiGroupPreDelay: return {&pgi->preDelayKnobs[channel], OnPreDelayKnob};
        case kPgiGroupDry:
            return knob ? ControlSlot{&pgi->dryKnobs[channel], OnDryKnob} : ControlSlot{&pgi->dryPolarity[channel], OnDryToggle};
        case kPgiGroupWet:
            return knob ? ControlSlot{&pgi->wetKnobs[channel], OnWetKnob} : ControlSlot{&pgi->wetPolarity[channel], OnWetToggle};
        default: return {&pgi->linkToggle, OnLinkToggle};
    }
}

void CreateControls(EditorView* view, HWND dialog) {
    for (const PgiControl& row : kPgiControls) {
        ControlSlot slot = SlotOf(&view->pgi, row);
        *slot.window = row.kind == kPgiKnob ? CreateKnob(view, dialog, row, slot.handler)
                                            : CreateToggle(view, dialog, row, slot.handler);
    }
}

void ForgetControls(PgiState* pgi) {
    pgi->linkToggle = nullptr;
    for (int channel = 0; channel < 2; ++channel) {
        pgi->preDelayKnobs[channel] = pgi->dryKnobs[channel] = pgi->wetKnobs[channel] = nullptr;
        pgi->dryPolarity[channel] = pgi->wetPolarity[channel] = nullptr;
    }
}

void OnInitDialog(HWND dialog, EditorView* view) {
    view->pgi.window = dialog;
    AttachPanelObject(dialog, reinterpret_cast<LPARAM>(view));
    SizePanel(dialog, kPgiClientWidth, kPgiClientHeight);
    MoverInit(&view->pgi.mover, dialog);
    SetWindowTextA(dialog, kTitle);
    CreateControls(view, dialog);
    RefreshPgiPanel(view);
    view->pgi.keepMenu = BuildKeepMenu(kKeepItems, sizeof kKeepItems / sizeof kKeepItems[0]);
}

void OnDestroy(HWND dialog, EditorView* view) {
    PgiState* pgi = &view->pgi;
    if (pgi->keepMenu) DestroyMenu(pgi->keepMenu);
    pgi->keepMenu = nullptr;
    pgi->window = nullptr;
    ForgetControls(pgi);
    ReleasePanel(dialog, &pgi->templateBlock);
}

// The background is one row shorter than the client area: the last row
// repeats the picture's last one.
void EraseBackground(HDC dc) {
    HBITMAP background = EditorBitmap(kBmpPgiBackground);
    TQ2CTL_DrawBitmapWhole(dc, 0, 0, background);
    int width = 0, height = 0;
    TQ2CTL_BitmapSize(background, &width, &height);
    if (height > 0)
        for (int y = height; y < kPgiClientHeight; ++y) BitBlt(dc, 0, y, width, 1, dc, 0, height - 1, SRCCOPY);
}

INT_PTR CALLBACK PgiPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, reinterpret_cast<EditorView*>(lParam));
        return TRUE;
    }
    EditorView* view = static_cast<EditorView*>(PanelObject(dialog));
    if (!view) return FALSE;
    switch (message) {
        case WM_ERASEBKGND:
            EraseBackground(reinterpret_cast<HDC>(wParam));
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
            return TRUE;
        case WM_COMMAND:
            if (view->engine) PgiKeepCommand(KeepMask(view->engine), LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            OnDestroy(dialog, view);
            return TRUE;
        default:
            break;
    }
    const PanelFrame frame = {EditorBitmap(kBmpPgiBackground), &view->pgi.mover, view->pgi.keepMenu, kPgiKeepChecks,
                              PGI_KEEP_CHECK_COUNT, view->engine ? KeepMask(view->engine) : nullptr};
    INT_PTR result = 0;
    if (PanelFrameMessage(dialog, message, wParam, lParam, &frame, &result)) return TRUE;
    return FALSE;  // WM_PAINT too: the default dialog processing
}

}  // namespace

HWND OpenPgiPanel(EditorView* view) {
    if (!view) return nullptr;
    PgiState* pgi = &view->pgi;
    if (pgi->window && IsWindow(pgi->window)) {
        BringWindowToTop(pgi->window);
        return pgi->window;
    }
    return OpenPanel(view->mainWindow, pgi->window, &pgi->templateBlock, kPanelStyle, PgiPanelProc, view);
}

void RefreshPgiPanel(EditorView* view) {
    if (!view || !view->pgi.window) return;
    PgiState* pgi = &view->pgi;
    Engine* engine = view->engine;
    if (engine) {
        ShowKnob(pgi->preDelayKnobs[0], GetPreDelay(engine, PGI_LEFT));
        ShowKnob(pgi->preDelayKnobs[1], GetPreDelay(engine, PGI_RIGHT));
    }
    ShowToggle(pgi->linkToggle, pgi->link == 1 ? 1.0f : 0.0f);
    if (!engine) return;
    for (int group : {kPgiGroupWet, kPgiGroupDry}) {
        LevelGroup level = Level(pgi, group);
        for (int channel = 0; channel < 2; ++channel) {
            const PgiLevelShown shown = PgiShowLevel(level.get(engine, channel + 1));
            level.signs[channel] = shown.sign;
            ShowToggle(level.toggles[channel], shown.toggle);
            ShowKnob(level.knobs[channel], shown.magnitude);
        }
    }
}
