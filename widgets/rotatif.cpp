// The Rotatif knob: its messages, the drag in both mouse modes, keys, wheel,
// the clicks that edit or adjust, and the commands.
#include "widgets/rotatif.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "widgets/adjust_value.h"
#include "widgets/class_names.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/edit_box.h"
#include "widgets/module.h"
#include "widgets/numbers.h"
#include "widgets/rotatif_parts.h"
#include "widgets/value_entry.h"

namespace {

// The edit box and the value-entry dialog: font 7, black on palette colour 14.
const StyleWord kEntryStyle = 0x7E0;
// Pixel size of the box that EditInBox opens, with its corner at the knob's centre.
const int kEditWidth = 100, kEditHeight = 20;

// FALSE leaves the old pixels in place: OnPaint starts with the parent's background, so an erase
// beforehand would only add flicker.
void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Tells the owner the value; 0 when the owner's handler destroyed the knob.
int NotifyStillThere(HWND window, RotatifState* state) {
    return TQ2CTL_NotifyStillThere(window, state, &state->notify, state->id, state->model.value);
}

// Both ends count as inside. A value that is not a number fails both comparisons, so it is refused
// like one outside the range.
int InRange(const RotatifState* state, float value) {
    return value >= state->model.minimum && value <= state->model.maximum;
}

// Read afresh at each use from the module's settings, so a mode switched by command counts from
// the next mouse move or wheel message.
int32_t RotMode() { return TQ2CTL_Settings()->rotMode; }

// Takes the value; the knob is redrawn when its pointer moves. 1 when the
// value changed.
int SetValue(HWND window, RotatifState* state, float value) {
    // There is no range check here: callers pass a value they have already limited or tested with
    // InRange, or one of the model's own fixed values.
    if (value == state->model.value) return 0;
    state->model.value = value;
    float angle = RotatifAngleOf(&state->model.mapping, value);
    // Two close values can map to the same angle; the new value is then stored without a repaint.
    // OnCreate sets the first angle, so this comparison has a valid start.
    if (angle != state->angle) {
        state->angle = angle;
        Redraw(window);
    }
    // Reports the change of value, not of angle: Step must tell the owner even when the pointer
    // stays where it is.
    return 1;
}

// Sets and notifies, even when the value stays (default, limits, presets).
void SetAndNotify(HWND window, RotatifState* state, float value) {
    // The result is dropped on purpose, because the owner is told either way. The state may be
    // gone after the notification, so nothing may read it afterwards.
    SetValue(window, state, value);
    NotifyStillThere(window, state);
}

// Steps by n; notifies (with STYLE_NOTIFY_EVERY_CHANGE) when the value moved.
void Step(HWND window, RotatifState* state, int n) {
    // Small wheel turns and mouse moves can come to no whole step; they end here without touching
    // the value.
    if (n == 0) return;
    float v = RotatifStepped(&state->model.mapping, state->model.value, state->model.step, n);
    // Without the style bit a relative drag stays silent here, and the owner hears the final value
    // from EndDrag.
    if (SetValue(window, state, v) && (state->style & STYLE_NOTIFY_EVERY_CHANGE)) NotifyStillThere(window, state);
}

// centreX and centreY are client coordinates, while the edit box and the dialogs are placed on the
// screen.
POINT CentreOnScreen(HWND window, const RotatifState* state) {
    POINT point = {state->centreX, state->centreY};
    ClientToScreen(window, &point);
    return point;
}

// A value typed in: taken (and notified) when it lies in the range. 0 when
// the knob went away.
int TakeTyped(HWND window, RotatifState* state, float value) {
    // A value outside the range is dropped, not limited. The 1 means only that the knob still
    // exists, so Edit goes on to its next way of entry.
    if (!InRange(state, value)) return 1;
    SetValue(window, state, value);
    return NotifyStillThere(window, state);
}

// The edit box with the value's text; 0 when the knob went away meanwhile.
int EditInBox(HWND window, RotatifState* state, int decibel) {
    char text[ROTATIF_MENU_TEXT_SIZE];
    if (decibel)
        RotatifNumberText(state, state->model.value, state->model.decimals, 0, text, sizeof text);
    else
        TQ2CTL_FormatNumber(state->model.value, text, sizeof text, state->model.decimals, 0, 0);
    POINT at = CentreOnScreen(window, state);
    // The knob can be destroyed while the box is open, so the state may not be read again until
    // TQ2CTL_StillThere has confirmed it. The answer has to be freed on both paths.
    char* answer = TQ2CTL_EditText(state->owner, kEntryStyle, at.x, at.y, kEditWidth, kEditHeight, text);
    if (!TQ2CTL_StillThere(window, state)) {
        TQ2CTL_FreeText(answer);
        return 0;
    }
    int there = 1;
    // No answer and an empty answer both leave the value alone and send no notification.
    if (answer && answer[0]) {
        double number = TQ2CTL_ParseNumber(answer);
        // Undoes 20 log10(value): 20 becomes 10, 0 becomes 1 and -6 becomes about 0.501. The range
        // test in TakeTyped therefore works on the plain value, not on decibels.
        float value = decibel ? static_cast<float>(std::pow(10.0, number * 0.05)) : static_cast<float>(number);
        there = TakeTyped(window, state, value);
    }
    TQ2CTL_FreeText(answer);
    return there;
}

void Edit(HWND window, RotatifState* state) {
    if (!state->enabled || (state->style & ROTATIF_NO_MENU)) return;
    // The three style bits are independent. With several set, the entries open one after the
    // other, each starting from the value the one before it left, and a 0 stops the chain because
    // the state no longer exists.
    if ((state->style & ROTATIF_DECIBEL) && !EditInBox(window, state, 1)) return;
    if ((state->style & ROTATIF_EDIT_BOX) && !EditInBox(window, state, 0)) return;
    if (state->style & ROTATIF_ENTER_VALUE) {
        POINT at = CentreOnScreen(window, state);
        float value = TQ2CTL_EnterValue(state->owner, kEntryStyle, at.x, at.y, state->model.value);
        if (!TQ2CTL_StillThere(window, state)) return;
        // TQ2CTL_NO_VALUE means that nothing was entered. Any other answer still has to pass the
        // range test in TakeTyped.
        if (value != TQ2CTL_NO_VALUE) TakeTyped(window, state, value);
    }
}

void Adjust(HWND window, RotatifState* state) {
    if (!state->enabled || (state->style & ROTATIF_NO_MENU)) return;
    POINT at = CentreOnScreen(window, state);
    // The dialog works on the knob's own notify target and model, whose addresses lie inside the
    // state. That is why OnDestroy closes an open dialog before the state goes.
    HWND dialog = TQ2CTL_AdjustValue(state->owner, window, state->style, at.x - 2, at.y - 2,
                                     ROTATIF_CMD_ADJUST_CLOSED, &state->notify, state->id, &state->model);
    // Stored only in a state that still exists. The handle stays until ROTATIF_CMD_ADJUST_CLOSED
    // clears it.
    if (TQ2CTL_StillThere(window, state)) state->adjustDialog = dialog;
}

// ---- Drag ---------------------------------------------------------------------

void BeginDrag(HWND window, RotatifState* state, int x, int y) {
    // Taking the focus comes first and can cost the knob its life; after a 0 the state must not be
    // read.
    if (!TQ2CTL_TakeFocus(window, state)) return;
    // A second press during a drag is ignored, so the capture is not taken twice and the drag
    // keeps its reference point.
    if (state->pressed || !state->enabled) return;
    TQ2CTL_BeginCapture(window);
    // The press point is the reference for the first relative move; without it that move would
    // count the distance from an older position.
    state->lastX = x;
    state->lastY = y;
    state->pressed = 1;
    Redraw(window);
}

void DragAngular(HWND window, RotatifState* state, int x, int y) {
    // Screen y grows downwards but the angles run counter-clockwise, so y is subtracted from the
    // centre. With the centre at (32, 32), a mouse at (32, 12) gives (0, 20), which is straight
    // up.
    float angle;
    if (!RotatifPointedAngle(&state->model.mapping, static_cast<float>(x - state->centreX),
                             static_cast<float>(state->centreY - y), &angle))
        return;  // on the pivot: not even the position is kept
    state->lastX = x;
    state->lastY = y;
    if (angle != state->angle) {
        // Limited: the end of the arc can map a rounding beyond the maximum.
        float value = RotatifLimit(&state->model.mapping, RotatifValueOf(&state->model.mapping, angle));
        // The pointer follows the mouse only together with the value. Where limiting leaves the
        // value as it was, the old angle stays too, so the pointer does not leave its value.
        if (value != state->model.value) {
            state->model.value = value;
            state->angle = angle;
            Redraw(window);
        }
    }
    // Unlike Step, this tells the owner on each move that has an angle, even when the value stayed
    // the same.
    if (state->style & STYLE_NOTIFY_EVERY_CHANGE) NotifyStillThere(window, state);
}

void DragRelative(HWND window, RotatifState* state, int x, int y) {
    int n = RotatifDragSteps(RotMode(), x - state->lastX, y - state->lastY);
    // The position is saved before Step, because Step may notify and the owner's handler may
    // destroy the knob. It also makes each message count only its own distance.
    state->lastX = x;
    state->lastY = y;
    Step(window, state, n);
}

void OnMouseMove(HWND window, RotatifState* state, int x, int y) {
    if (!state->pressed) {
        state->lastX = x;
        state->lastY = y;
        return;
    }
    // The mode is looked at on each move, not fixed at the press, so a drag can change its manner
    // halfway. Both manners keep lastX and lastY up to date for that.
    if (RotMode() & ROT_MODE_ANGULAR)
        DragAngular(window, state, x, y);
    else
        DragRelative(window, state, x, y);
}

// Ends a drag: by the button, or when another window took the mouse. The
// owner hears the value, and a spring-back knob then returns to its default
// and tells the owner again, even when the drag left it at the default.
void EndDrag(HWND window, RotatifState* state) {
    // Releasing the capture below can bring a second call through OnInputLost. Since pressed is
    // cleared before the release, that call returns here and the owner is not told twice.
    if (!state->pressed) return;
    state->pressed = 0;
    TQ2CTL_EndCapture(window, nullptr);
    if (!TQ2CTL_StillThere(window, state)) return;
    Redraw(window);
    if (!NotifyStillThere(window, state)) return;
    // A knob with default 5 that was dragged to 8 reports 8 and then 5. The return needs the check
    // above, as the owner may destroy the knob on hearing the first value.
    if (state->style & ROTATIF_SPRING_BACK) SetAndNotify(window, state, state->model.defaultValue);
}

// ---- Other input ----------------------------------------------------------------

void OnLeftDown(HWND window, RotatifState* state, WPARAM keys, int x, int y) {
    // Control wins when both keys are held.
    if (keys & MK_CONTROL)
        Edit(window, state);
    else if (keys & MK_SHIFT)
        Adjust(window, state);
    else
        BeginDrag(window, state, x, y);
}

void OnRightDown(HWND window, RotatifState* state, WPARAM keys, int x, int y) {
    if (!state->enabled || state->pressed) return;
    if (keys & MK_SHIFT) {
        Adjust(window, state);
        return;
    }
    // The mouse position is relative to the knob, but ShowRotatifMenu expects a screen point.
    POINT point = {x, y};
    ClientToScreen(window, &point);
    ShowRotatifMenu(window, state, point.x, point.y);
}

void OnMiddleDown(HWND window, RotatifState* state, WPARAM keys) {
    // Only the drag is ruled out here; Edit and Adjust test for a disabled knob themselves.
    if (state->pressed) return;
    if (keys & MK_SHIFT)
        Adjust(window, state);
    else
        Edit(window, state);
}

void OnKeyDown(HWND window, RotatifState* state, WPARAM key, LPARAM lParam) {
    // Tab and Escape belong to the owner, for instance to move the focus or close a window. They
    // are passed on even during a drag, hence before the test of pressed.
    if (key == VK_TAB || key == VK_ESCAPE) {
        PostMessageA(state->owner, WM_KEYDOWN, key, lParam);
        return;
    }
    if (state->pressed) return;
    if (key == VK_INSERT) {
        Edit(window, state);
        return;
    }
    // Placed after Insert: a spring-back knob can still be edited by key, but not stepped.
    if (state->style & ROTATIF_SPRING_BACK) return;
    switch (key) {
        case VK_LEFT: Step(window, state, -1); break;
        case VK_RIGHT: Step(window, state, 1); break;
        // The vertical arrows are the coarse pair, ten steps each against one for the horizontal
        // arrows.
        case VK_UP: Step(window, state, 10); break;
        case VK_DOWN: Step(window, state, -10); break;
        default: break;
    }
}

void OnWheel(HWND window, RotatifState* state, WPARAM wParam) {
    if (state->pressed || (state->style & ROTATIF_SPRING_BACK)) return;
    // The high word is unsigned, so the cast restores the sign: a notch towards the user arrives
    // as 65416 and becomes -120.
    int delta = static_cast<short>(HIWORD(wParam));
    // The part of a turn too small for a step is kept in wheelRemainder, so that fine wheels add
    // up over several messages.
    Step(window, state, RotatifWheelSteps(RotMode(), delta, &state->wheelRemainder));
}

// ---- Commands ---------------------------------------------------------------------

void ToggleInverseMode() {
    int32_t* mode = &TQ2CTL_Settings()->rotMode;
    // Only the values 0 and 1 are exchanged. Any other mode stays as it is.
    if (*mode == 0)
        *mode = 1;
    else if (*mode == 1)
        *mode = 0;
}

LRESULT OnCommand(HWND window, RotatifState* state, WPARAM wParam, LPARAM lParam) {
    const unsigned code = LOWORD(wParam);
    switch (code) {
        // The bit pattern of the float travels in the result, not a rounded number: 1.0 is
        // returned as 0x3F800000.
        case TQ2CTL_CMD_GET_VALUE: return static_cast<LRESULT>(TQ2CTL_FloatBits(state->model.value));
        case TQ2CTL_CMD_SET_VALUE: {
            float value = TQ2CTL_BitsFloat(static_cast<uint32_t>(lParam));
            // No notification follows, so an owner that sets the value does not receive its own
            // change back.
            if (InRange(state, value)) SetValue(window, state, value);
            return 0;
        }
        case ROTATIF_CMD_INVERSE_MODE: ToggleInverseMode(); return 0;
        case ROTATIF_CMD_ANGULAR_MODE: TQ2CTL_Settings()->rotMode ^= ROT_MODE_ANGULAR; return 0;
        case ROTATIF_CMD_DEFAULT:
            if (state->enabled) SetAndNotify(window, state, state->model.defaultValue);
            return 0;
        case ROTATIF_CMD_MINIMUM: SetAndNotify(window, state, state->model.minimum); return 0;
        case ROTATIF_CMD_MAXIMUM: SetAndNotify(window, state, state->model.maximum); return 0;
        case ROTATIF_CMD_EDIT: Edit(window, state); return 0;
        case ROTATIF_CMD_ADJUST: Adjust(window, state); return 0;
        case ROTATIF_CMD_ADJUST_CLOSED: state->adjustDialog = nullptr; return 0;
        default: break;
    }
    // Only codes with a stored preset get through: with three presets these are 600 to 602, and
    // 603 is ignored. AddPreset has already tested the values against the range.
    if (code >= ROTATIF_CMD_PRESET && code < ROTATIF_CMD_PRESET + static_cast<unsigned>(state->presetCount))
        SetAndNotify(window, state, state->presetValues[code - ROTATIF_CMD_PRESET]);
    return 0;
}

// ---- Life -----------------------------------------------------------------------------

void OnPaint(HWND window, ControlHeader* control, HDC dc, int, int) {
    // The round face shows the panel around it: its background first.
    TQ2CTL_DrawParentBackground(window, dc);
    // Drawing the background involves the parent, whose code may destroy the knob, so the state is
    // confirmed before it is painted.
    if (TQ2CTL_StillThere(window, control)) PaintRotatif(static_cast<RotatifState*>(control), dc);
}

int OnCreate(HWND window, ControlHeader* control, const CREATESTRUCTA*) {
    RotatifState* state = static_cast<RotatifState*>(control);
    // The fields that change at run time are set here, whatever the creation record held in them.
    state->adjustDialog = nullptr;
    state->pressed = 0;
    state->model.value = state->model.defaultValue;
    state->angle = RotatifAngleOf(&state->model.mapping, state->model.value);
    // The mask comes from the module's cache and is shared by knobs of the same width, so
    // OnDestroy must not delete it. It may be null, for example when the cache is full.
    state->mask = state->maskMode ? TQ2CTL_GetRoundMask(window, state->width) : nullptr;
    state->presetCount = 0;
    state->wheelRemainder = 0;
    state->menuTracking = 0;
    // A missing menu does not stop the creation; TQ2CTL_RotatifAddPreset tests for it.
    state->menu = BuildRotatifMenu(state);
    return 1;
}

void OnDestroy(HWND window, ControlHeader* control) {
    RotatifState* state = static_cast<RotatifState*>(control);
    // The open adjust dialog goes first; it tells us with command 105, which
    // still finds the state.
    if (state->adjustDialog && IsWindow(state->adjustDialog)) DestroyWindow(state->adjustDialog);
    // The state is fetched again because closing the dialog runs other code, after which the
    // earlier pointer may no longer be valid.
    state = TQ2CTL_ControlState<RotatifState>(window);
    if (!state) return;
    state->pressed = 0;
    if (state->menuTracking)
        EndMenu();  // the menu's caller destroys the menu once its loop is over
    else if (state->menu)
        DestroyMenu(state->menu);
    state->menu = nullptr;
}

// Losing the input ends a drag just as releasing the button does, with the notification and the
// spring-back.
void OnInputLost(HWND window, ControlHeader* control) { EndDrag(window, static_cast<RotatifState*>(control)); }

// The knob's own messages; the common ones are answered before they come here.
LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    RotatifState* state = static_cast<RotatifState*>(control);
    // The coordinates are signed: while the mouse is captured it can be left of or above the knob,
    // and -5 arrives as 65531.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN:
            OnLeftDown(window, state, wParam, x, y);
            // Edit and Adjust may have outlived the knob, so this way out uses only the window and
            // the message, not the state.
            if (wParam & (MK_CONTROL | MK_SHIFT)) break;
            return 0;
        case WM_MOUSEMOVE: OnMouseMove(window, state, x, y); return 0;
        case WM_LBUTTONUP: EndDrag(window, state); return 0;
        // The second press of a double-click arrives as this message in place of WM_LBUTTONDOWN.
        // No drag begins, and the release that follows finds pressed at 0.
        case WM_LBUTTONDBLCLK:
            if (state->enabled) SetAndNotify(window, state, state->model.defaultValue);
            return 0;
        case WM_RBUTTONDOWN: OnRightDown(window, state, wParam, x, y); return 0;
        case WM_MBUTTONDOWN: OnMiddleDown(window, state, wParam); return 0;
        case WM_KEYDOWN: OnKeyDown(window, state, wParam, lParam); return 0;
        case WM_MOUSEWHEEL: OnWheel(window, state, wParam); return 0;
        case WM_COMMAND: return OnCommand(window, state, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// DLGC_WANTARROWS keeps a dialog from using the arrow keys to move between its controls, so they
// reach OnKeyDown.
const ControlKind kRotatifKind = {sizeof(RotatifState), OwnMessage, OnCreate, OnDestroy, OnInputLost, OnPaint,
                                  CONTROL_REDRAW_ON_FOCUS | CONTROL_FOCUS_ON_CLICK | CONTROL_ENABLE_COMMANDS,
                                  DLGC_WANTARROWS};

}  // namespace

HWND TQ2CTL_CreateRotatif(HWND owner, int id, int x, int y, StyleWord style, HBITMAP picture, int centreX,
                          int centreY, int startDegrees, int endDegrees, float minimum, float maximum,
                          float defaultValue, float step, TQ2CTL_NotifyCallback callback, void* userData) {
    RotatifState record;
    // Whatever is not set below stays zero, which means none for the pressed and disabled
    // pictures.
    std::memset(&record, 0, sizeof record);
    // Tested before anything else, so a range that cannot be mapped fails without a window having
    // been made.
    if (!RotatifMappingInit(&record.model.mapping, startDegrees, endDegrees, minimum, maximum,
                            (style & ROTATIF_LOGARITHMIC) != 0))
        return nullptr;
    TQ2CTL_BitmapSize(picture, &record.width, &record.height);
    record.picture = picture;
    record.startAngle = static_cast<uint16_t>(startDegrees);
    record.endAngle = static_cast<uint16_t>(endDegrees);
    record.maskMode = 1;
    // The bit must be added before the style is copied, because the record, the notify flags and
    // the model each keep a copy.
    if (callback) style |= STYLE_NOTIFY_BY_CALLBACK;
    record.style = style;
    record.centreX = centreX;
    record.centreY = centreY;
    record.notify.owner = owner;
    record.notify.callback = callback;
    record.notify.flags = style;
    record.notify.userData = userData;
    record.model.minimum = minimum;
    record.model.maximum = maximum;
    record.model.defaultValue = defaultValue;
    record.model.step = step;
    record.model.decimals = 3;
    record.model.modelStyle = style;
    record.model.value = defaultValue;
    // Slightly more than a third of the picture: a width of 64 gives 21 + 2 = 23 pixels.
    record.pointerLength = record.width / 3 + 2;
    record.pointerWidth = 2;
    record.pointerPen = static_cast<uint16_t>(StyleForeground(style));
    record.pointerBrush = static_cast<uint16_t>(StyleBackground(style));
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_ROTATIF, 0, owner, id, x, y, record.width, record.height, &record);
}

namespace {

RotatifState* KnobState(HWND knob) {
    if (!knob || !IsWindow(knob)) return nullptr;
    // The state may only be read as a RotatifState when the window really runs the knob's
    // procedure. A knob whose procedure was replaced by subclassing fails this test too and counts
    // as no knob.
    if (GetWindowLongPtrA(knob, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(RotatifWindowProc)) return nullptr;
    return TQ2CTL_ControlState<RotatifState>(knob);
}

}  // namespace

void TQ2CTL_RotatifAddPreset(HWND knob, const char* text, float value) {
    RotatifState* state = KnobState(knob);
    if (!state || !text || !InRange(state, value) || state->presetCount >= ROTATIF_PRESET_MAX) return;
    // Without a menu the preset is still stored, and its command still works.
    if (state->menu) {
        if (state->presetCount == 0) AppendMenuA(state->menu, MF_SEPARATOR, 0, nullptr);
        // The count before the increment is both the item's offset and the index of its value: the
        // third preset becomes item 602 and presetValues[2], which is the pairing OnCommand relies
        // on.
        AppendMenuA(state->menu, MF_STRING, ROTATIF_CMD_PRESET + state->presetCount, text);
    }
    state->presetValues[state->presetCount++] = value;
}

void TQ2CTL_RotatifShowValue(HWND knob, float value) {
    RotatifState* state = KnobState(knob);
    // A value beyond the range is moved to the limit here, whereas TQ2CTL_CMD_SET_VALUE ignores
    // it.
    if (state) SetValue(knob, state, RotatifLimit(&state->model.mapping, value));
}

LRESULT CALLBACK RotatifWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TQ2CTL_ControlProc(&kRotatifKind, window, message, wParam, lParam);
}
