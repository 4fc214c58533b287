// The PGi panel: its window, knobs and toggles from the table of
// editor/logic/pgi_layout.cpp, and the handlers that carry the sign and link
// rules of editor/logic/pgi_rules.cpp to the Engine as record changes.
#include "editor/pgi_panel.h"
#include <initializer_list>
#include "instance/engine.h"
#include "editor/editor_bitmaps.h"
#include "editor/editor_view.h"
#include "editor/logic/pgi_layout.h"
#include "editor/logic/pgi_rules.h"
#include "engine/param_index.h"
#include "editor/panel_frame.h"
#include "widgets/image_button.h"
#include "widgets/rotatif.h"

namespace {

const char kTitle[] = "PGi (Pre-delay & Gain Interface)";

// The ids come back as WM_COMMAND for PgiKeepCommand, and the check marks are set by id through
// kPgiKeepChecks, so an id changed here must change there too. Each MF_MENUBARBREAK starts a new
// column, which gives three: the general items, left and right.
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
    return view && view->engine && view->pgi.shell.window ? &view->pgi : nullptr;
}

// Side 0 or 1 of an id 1 or 2; -1 for any other.
int SideOf(uint32_t code) {
    const uint32_t id = code & 0xFFFFu;
    return id == kLeftChannel || id == kRightChannel ? static_cast<int>(id) - 1 : -1;
}

// The knobs, toggles, signs and record field of one level (dry or wet).
struct LevelGroup {
    HWND* knobs;
    HWND* toggles;
    float* signs;
    int param;
};

LevelGroup Level(PgiState* pgi, int group) {
    if (group == kPgiGroupWet) return {pgi->wetKnobs, pgi->wetPolarity, pgi->wetSigns, kParamWetLevel};
    return {pgi->dryKnobs, pgi->dryPolarity, pgi->drySigns, kParamDryLevel};
}

// The level's bytes: a toggle writes them back with only the sign changed.
FieldBits StoredLevel(Engine* engine, const LevelGroup& level, int channel) {
    return GetChannelFieldBits(engine, channel, level.param);
}

void Write(Engine* engine, const RecordChange& change) { ApplyRecordChange(engine, &change, nullptr); }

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
    // Switching the link on does not bring the channels into line; they meet when a knob is next
    // turned. The flag is stored even without an Engine.
    if (view) view->pgi.link = value != 0.0f ? 1 : 0;
    return 1;
}

int OnPreDelayKnob(void* user, uint32_t code, float value) {
    EditorView* view = ViewOf(user);
    PgiState* pgi = OpenState(view);
    if (!pgi) return 0;
    const PgiPreDelayChange change = PgiPreDelayKnobChange(pgi->link, static_cast<int>(code & 0xFFFFu));
    if (change.selector < 0) return 0;
    Write(view->engine, FieldChange(change.selector, kParamPreDelay, value));  // both channels when linked
    if (change.followingKnob) ShowKnob(pgi->preDelayKnobs[change.followingKnob - 1], value);
    return 1;
}

int LevelKnob(void* user, uint32_t code, float value, int group) {
    EditorView* view = ViewOf(user);
    PgiState* pgi = OpenState(view);
    if (!pgi) return 0;
    LevelGroup level = Level(pgi, group);
    const PgiLevelChange change = PgiLevelKnobChange(pgi->link, static_cast<int>(code & 0xFFFFu), value, level.signs);
    // A linked change writes both channels, each with its own sign, as one.
    RecordChange write = {};
    if (change.writeLeft) AddFieldWrite(&write, kLeftChannel, level.param, change.left);
    if (change.writeRight) AddFieldWrite(&write, kRightChannel, level.param, change.right);
    Write(view->engine, write);
    if (change.followingKnob) ShowKnob(level.knobs[change.followingKnob - 1], value);
    return change.writeLeft || change.writeRight;
}

int OnDryKnob(void* user, uint32_t code, float value) { return LevelKnob(user, code, value, kPgiGroupDry); }
int OnWetKnob(void* user, uint32_t code, float value) { return LevelKnob(user, code, value, kPgiGroupWet); }

// A polarity toggle flips only its own channel's sign; the link does not apply.
int PolarityToggle(void* user, uint32_t code, float value, int group) {
    EditorView* view = ViewOf(user);
    PgiState* pgi = OpenState(view);
    const int side = SideOf(code);
    if (!pgi || side < 0) return 0;
    LevelGroup level = Level(pgi, group);
    const int channel = ChannelOfSide(side);
    const FieldBits toggled = PgiToggledLevel(StoredLevel(view->engine, level, channel), value, &level.signs[side]);
    Write(view->engine, FieldBitsChange(channel, level.param, toggled));
    return 1;
}

int OnDryToggle(void* user, uint32_t code, float value) { return PolarityToggle(user, code, value, kPgiGroupDry); }
int OnWetToggle(void* user, uint32_t code, float value) { return PolarityToggle(user, code, value, kPgiGroupWet); }

// ---- The panel window --------------------------------------------------------------

HWND CreateKnob(EditorView* view, HWND dialog, const PgiControl& row, TQ2CTL_NotifyCallback handler) {
    // Range, step, default and presets depend on the group alone, so the left and right knobs of a
    // group behave alike.
    const PgiKnobKind& kind = PgiKnobKindOf(row.group);
    // The view is passed as the user pointer and comes back as the handlers' first argument, where
    // ViewOf casts it.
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
    // Points at the PgiState field that CreateControls fills with the new window's handle.
    HWND* window;
    TQ2CTL_NotifyCallback handler;
};

ControlSlot SlotOf(PgiState* pgi, const PgiControl& row) {
    const int side = row.id == kRightChannel ? 1 : 0;
    const bool knob = row.kind == kPgiKnob;
    switch (row.group) {
        case kPgiGroupPreDelay: return {&pgi->preDelayKnobs[side], OnPreDelayKnob};
        case kPgiGroupDry:
            return knob ? ControlSlot{&pgi->dryKnobs[side], OnDryKnob} : ControlSlot{&pgi->dryPolarity[side], OnDryToggle};
        case kPgiGroupWet:
            return knob ? ControlSlot{&pgi->wetKnobs[side], OnWetKnob} : ControlSlot{&pgi->wetPolarity[side], OnWetToggle};
        default: return {&pgi->linkToggle, OnLinkToggle};
    }
}

void CreateControls(EditorView* view, HWND dialog) {
    for (const PgiControl& row : kPgiControls) {
        // For example, the dry knob row with id PGI_RIGHT is kept in dryKnobs[1] and reports to
        // OnDryKnob.
        ControlSlot slot = SlotOf(&view->pgi, row);
        *slot.window = row.kind == kPgiKnob ? CreateKnob(view, dialog, row, slot.handler)
                                            : CreateToggle(view, dialog, row, slot.handler);
    }
}

void ForgetControls(PgiState* pgi) {
    pgi->linkToggle = nullptr;
    for (int side = 0; side < 2; ++side) {
        pgi->preDelayKnobs[side] = pgi->dryKnobs[side] = pgi->wetKnobs[side] = nullptr;
        pgi->dryPolarity[side] = pgi->wetPolarity[side] = nullptr;
    }
}

void Build(HWND dialog, void* user) {
    EditorView* view = ViewOf(user);
    CreateControls(view, dialog);
    RefreshPgiPanel(view);
}

void Forget(void* user) { ForgetControls(&ViewOf(user)->pgi); }

// The background is one row shorter than the client area: the last row
// repeats the picture's last one.
HBITMAP Background(void*) { return EditorBitmap(kBmpPgiBackground); }
Engine* EngineOf(void* user) { return ViewOf(user)->engine; }

const PanelShape kShape = {kTitle, kPgiClientWidth, kPgiClientHeight, kPanelStyle, TRUE, 1,
                           kKeepItems, sizeof kKeepItems / sizeof kKeepItems[0], kPgiKeepChecks, PGI_KEEP_CHECK_COUNT,
                           PgiKeepCommand, Background, EngineOf, Build, Forget};

}  // namespace

HWND OpenPgiPanel(EditorView* view) {
    if (!view) return nullptr;
    return OpenPanel(view->mainWindow, &view->pgi.shell, &kShape, view);
}

void RefreshPgiPanel(EditorView* view) {
    if (!view || !view->pgi.shell.window) return;
    PgiState* pgi = &view->pgi;
    Engine* engine = view->engine;
    if (engine) {
        ShowKnob(pgi->preDelayKnobs[0], GetPreDelay(engine, kLeftChannel));
        ShowKnob(pgi->preDelayKnobs[1], GetPreDelay(engine, kRightChannel));
    }
    ShowToggle(pgi->linkToggle, pgi->link == 1 ? 1.0f : 0.0f);
    if (!engine) return;
    for (int group : {kPgiGroupWet, kPgiGroupDry}) {
        LevelGroup level = Level(pgi, group);
        for (int side = 0; side < 2; ++side) {
            const PgiLevelShown shown = PgiShowLevel(StoredLevel(engine, level, ChannelOfSide(side)));
            level.signs[side] = shown.sign;
            ShowToggle(level.toggles[side], shown.toggle);
            ShowKnob(level.knobs[side], shown.magnitude);
        }
    }
}
