// The Slide control.
#include "widgets/slide.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "widgets/class_names.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/edit_box.h"
#include "widgets/module.h"
#include "widgets/numbers.h"
#include "widgets/value_entry.h"

namespace {

// Runs a fader: one float value, with a thumb whose place on the track is worked out from it by
// the slide's geometry. TQ2CTL_CreateSlide fills a record, OnCreate completes the state from it,
// and SlideWindowProc lets the common control procedure pass the slide's own messages to
// OwnMessage. Mouse, wheel, keys, commands and typed answers change the value through TakeValue,
// which keeps value and thumb position in step. Notifying the owner or opening an entry can
// destroy the slide, so the state may be used afterwards only once it is known to exist. The two
// mouse settings belong to the module, not to one slide.
const StyleWord kEditStyle = 0x7E0;  // font 7, black on palette colour 14
const int kEditWidth = 100, kEditHeight = 20;
// Length along the track, in pixels, of a thumb that has no picture.
const int kBareThumbLength = 8;


int Horizontal(const SlideState* state) { return (state->style & SLIDE_HORIZONTAL) != 0; }
int Decibels(const SlideState* state) { return (state->style & SLIDE_DECIBELS) != 0; }

// No erase is needed, since OnPaint covers the whole area with the track picture.
void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Notifies the owner; 0 when the slide went away meanwhile.
int Notify(HWND window, SlideState* state) {
    return TQ2CTL_NotifyStillThere(window, state, &state->notify, state->id, state->value);
}

int NotifiesEveryChange(const SlideState* state) { return (state->style & STYLE_NOTIFY_EVERY_CHANGE) != 0; }

// Takes a value when it differs; the thumb is redrawn when it moves.
int TakeValue(HWND window, SlideState* state, float value) {
    if (value == state->value) return 0;
    state->value = value;
    float position = SlidePositionOf(&state->geometry, value);
    // Compares whole pixels, so a fine change of value costs no repaint. The exact position is
    // stored all the same. Redraw only marks the window, so the later paint already finds the new
    // position.
    if (SlideThumbPixel(position) != SlideThumbPixel(state->thumbPosition)) Redraw(window);
    state->thumbPosition = position;
    return 1;
}

// Steps by `steps`; with STYLE_NOTIFY_EVERY_CHANGE the owner hears of a
// change. 0 when the slide went away.
int StepBy(HWND window, SlideState* state, int steps) {
    float value = SlideStepped(&state->geometry, state->value, steps, state->step);
    // An unchanged value is not reported, and 1 is right because nothing could have destroyed the
    // slide.
    if (!TakeValue(window, state, value)) return 1;
    return NotifiesEveryChange(state) ? Notify(window, state) : 1;
}

float ValueAtMouse(const SlideState* state, int x, int y) {
    // Only the coordinate along the track counts; moving across it has no effect.
    return SlideValueAt(&state->geometry, static_cast<float>(Horizontal(state) ? x : y));
}

// ---- Texts ------------------------------------------------------------------

float Shown(const SlideState* state, float value) {
    if (!Decibels(state)) return value;
    // The floor keeps the logarithm finite: 0 and negative values show as -600 instead of minus
    // infinity or no number. A value of 1 gives 0, and 0.5 gives about -6.02.
    return 20.0f * std::log10(value > 1e-30f ? value : 1e-30f);
}

void NumberText(const SlideState* state, float value, int decimals, char* out, int size) {
    TQ2CTL_FormatNumber(Shown(state, value), out, size, decimals, 0, 1);
}

// Minimum, maximum and default are shown with up to six decimals, whatever precision the slide
// uses for its current value. Decibels get one decimal in both cases.
int LimitDecimals(const SlideState* state) { return Decibels(state) ? 1 : 6; }
int CurrentDecimals(const SlideState* state) { return Decibels(state) ? 1 : state->decimals; }
const char* DbSuffix(const SlideState* state) { return Decibels(state) ? " db" : ""; }

void SetItemText(HMENU menu, UINT id, const char* text) {
    // Replacing an item also resets its state to enabled and unchecked. Greying and check marks
    // must therefore be set after the text.
    ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, text);
}

void MenuTexts(SlideState* state) {
    char number[64], text[160];
    NumberText(state, state->value, CurrentDecimals(state), number, sizeof number);
    std::snprintf(text, sizeof text, "Current value : %s%s", number, DbSuffix(state));
    SetItemText(state->menu, SLIDE_CMD_CURRENT_TEXT, text);
    // Greyed again each time, because the new text has just enabled the item. It is there to be
    // read, not chosen.
    EnableMenuItem(state->menu, SLIDE_CMD_CURRENT_TEXT, MF_BYCOMMAND | MF_GRAYED);
    NumberText(state, state->defaultValue, LimitDecimals(state), number, sizeof number);
    // The tab moves the shortcut into the menu's right-hand column.
    std::snprintf(text, sizeof text, "Default value (%s%s)\tDBLCLICK", number, DbSuffix(state));
    SetItemText(state->menu, SLIDE_CMD_DEFAULT, text);
    NumberText(state, state->minimum, LimitDecimals(state), number, sizeof number);
    std::snprintf(text, sizeof text, "Value Min (%s)%s", number, DbSuffix(state));
    SetItemText(state->menu, SLIDE_CMD_MINIMUM, text);
    NumberText(state, state->maximum, LimitDecimals(state), number, sizeof number);
    std::snprintf(text, sizeof text, "Value Max (%s)%s", number, DbSuffix(state));
    SetItemText(state->menu, SLIDE_CMD_MAXIMUM, text);
}

// The empty brackets are placeholders: ShowMenu has MenuTexts fill in the numbers before the menu
// appears.
HMENU BuildMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuA(menu, MF_STRING, SLIDE_CMD_MOUSE_CAPTURED, "Mouse Captured");
    AppendMenuA(menu, MF_STRING, SLIDE_CMD_DIRECT_POSITION, "Direct mouse position");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, SLIDE_CMD_CURRENT_TEXT, "Current value : ");
    AppendMenuA(menu, MF_STRING, SLIDE_CMD_DEFAULT, "Default value ()\tDBLCLICK");
    AppendMenuA(menu, MF_STRING, SLIDE_CMD_EDIT, "Edit Value\tINS");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SLIDE_CMD_MINIMUM, "Value Min ()");
    AppendMenuA(menu, MF_STRING, SLIDE_CMD_MAXIMUM, "Value Max ()");
    return menu;
}

void Check(HMENU menu, UINT id, int on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

void ShowMenu(HWND window, SlideState* state) {
    if (!state->menu) return;
    const Tq2ctlSettings* settings = TQ2CTL_Settings();
    // A setting counts as on only when it is exactly 1, the same test that the mouse code makes
    // for direct positioning.
    Check(state->menu, SLIDE_CMD_MOUSE_CAPTURED, settings->sCapture == 1);
    Check(state->menu, SLIDE_CMD_DIRECT_POSITION, settings->sSetToPos == 1);
    // Must come before the three checks below, which the new texts would otherwise wipe out.
    MenuTexts(state);
    // An exact comparison is enough, because the matching command stores the same float unaltered.
    Check(state->menu, SLIDE_CMD_DEFAULT, state->value == state->defaultValue);
    Check(state->menu, SLIDE_CMD_MINIMUM, state->value == state->minimum);
    Check(state->menu, SLIDE_CMD_MAXIMUM, state->value == state->maximum);
    // The menu opens at the cursor's present place, already in screen coordinates, so the
    // message's position is not needed.
    POINT mouse;
    GetCursorPos(&mouse);
    // The choice arrives as WM_COMMAND; the menu's loop may outlive the slide.
    TrackPopupMenu(state->menu, TPM_LEFTBUTTON, mouse.x, mouse.y, 0, window, nullptr);
}

// ---- Editing ------------------------------------------------------------------

// Sets an answer that lies within the limits and differs, and notifies.
// 0 when the slide went away.
int TakeAnswer(HWND window, SlideState* state, float value) {
    // An answer outside the limits is dropped, not limited, and one equal to the present value is
    // not reported. Both return 1, since the slide is still there.
    if (!SlideWithinLimits(&state->geometry, value) || value == state->value) return 1;
    TakeValue(window, state, value);
    Redraw(window);
    return Notify(window, state);
}

// The edit box with the value's text; 0 when the slide went away.
int EditInBox(HWND window, SlideState* state, POINT anchor, int decibels) {
    char text[64];
    // Uses the same floor as Shown, so that a value of 0 opens the box with -600 and not with
    // infinity.
    float shown = decibels ? 20.0f * std::log10(state->value > 1e-30f ? state->value : 1e-30f) : state->value;
    TQ2CTL_FormatNumber(shown, text, sizeof text, decibels ? 1 : state->decimals, 0, 0);
    char* answer = TQ2CTL_EditText(state->owner, kEditStyle, anchor.x, anchor.y, kEditWidth, kEditHeight, text);
    // The slide may have been destroyed while the box was open. Until this check has passed only
    // the answer may be touched, and it must be freed here too.
    if (!TQ2CTL_StillThere(window, state)) {
        TQ2CTL_FreeText(answer);
        return 0;
    }
    if (!answer) return 1;
    int alive = 1;
    // An empty answer changes nothing, but unlike a null one it still has to be freed below.
    if (answer[0]) {
        float number = TQ2CTL_ParseNumber(answer);
        // Turns decibels back into the plain value: 0 gives 1, -6 gives about 0.501 and -20 gives
        // 0.1. TakeAnswer then compares that plain value with the limits.
        alive = TakeAnswer(window, state, decibels ? std::pow(10.0f, number * 0.05f) : number);
    }
    TQ2CTL_FreeText(answer);
    return alive;
}

void Edit(HWND window, SlideState* state) {
    // The anchor is worked out once in client coordinates and moved to the screen, then shared by
    // the boxes and the dialog.
    POINT anchor = {state->thumbOffset, state->editAnchorY};
    ClientToScreen(window, &anchor);
    // The style bits do not exclude each other: with more than one set, the entries follow one
    // another, and a 0 from either box ends the method before the state is read again.
    if ((state->style & SLIDE_DECIBELS) && !EditInBox(window, state, anchor, 1)) return;
    if ((state->style & SLIDE_EDIT_BOX) && !EditInBox(window, state, anchor, 0)) return;
    if (state->style & SLIDE_VALUE_ENTRY) {
        float answer = TQ2CTL_EnterValue(state->owner, kEditStyle, anchor.x, anchor.y, state->value);
        if (!TQ2CTL_StillThere(window, state)) return;
        // TQ2CTL_NO_VALUE stands for no entry and must not reach TakeAnswer as a number.
        if (answer != TQ2CTL_NO_VALUE) TakeAnswer(window, state, answer);
    }
}

// ---- Dragging -----------------------------------------------------------------

int Outside(const SlideState* state, int x, int y) {
    // The far edges still count as inside: on a slide 20 pixels wide, x = 20 continues the drag
    // and x = 21 ends it.
    return x < 0 || x > state->width || y < 0 || y > state->height;
}

void BeginDrag(HWND window, SlideState* state, int x, int y) {
    // The focus change can destroy the slide, so it comes before any use of the state.
    if (!TQ2CTL_TakeFocus(window, state)) return;
    if (state->pressed || !state->enabled) return;
    // The window that held the mouse before is remembered, so that EndDrag can hand it on when it
    // releases the capture.
    state->previousCapture = TQ2CTL_BeginCapture(window);
    state->lastMouseX = x;
    state->lastMouseY = y;
    state->pressed = 1;
    // With direct positioning the thumb jumps to the mouse at once. The owner is not told here but
    // by a later move or at the end of the drag.
    if (TQ2CTL_Settings()->sSetToPos == 1) TakeValue(window, state, ValueAtMouse(state, x, y));
    // Needed even when the value stayed, because a pressed slide may have its own background
    // picture.
    Redraw(window);
}

// The end of a drag: the owner hears the value. 0 when the slide went away.
int EndDrag(HWND window, SlideState* state) {
    // Also stops the nested call that arrives through OnInputLost during the release, so one drag
    // gives one final notification.
    if (!state->pressed) return 1;
    state->pressed = 0;  // first: the release below sends WM_CAPTURECHANGED
    // Copied and cleared before the release, so that code running during it finds no drag left in
    // the state.
    HWND previous = state->previousCapture;
    state->previousCapture = nullptr;
    TQ2CTL_EndCapture(window, previous);
    Redraw(window);
    return Notify(window, state);
}

void OnMouseMove(HWND window, SlideState* state, WPARAM keys, int x, int y) {
    const Tq2ctlSettings* settings = TQ2CTL_Settings();
    if (!state->pressed) {
        // A fader can be picked up by sweeping over it with the button held.
        if (settings->sCapture == 0 && (keys & MK_LBUTTON)) BeginDrag(window, state, x, y);
        // BeginDrag returns nothing, so the slide's existence has to be checked here: taking the
        // focus may have ended it.
        if (TQ2CTL_StillThere(window, state)) {
            state->lastMouseX = x;
            state->lastMouseY = y;
        }
        return;
    }
    // Without the capture setting, leaving the slide ends the drag and reports the value. Coming
    // back with the button still held starts a new one through the branch above.
    if (settings->sCapture == 0 && Outside(state, x, y)) {
        EndDrag(window, state);
        return;
    }
    int dx = x - state->lastMouseX, dy = y - state->lastMouseY;
    // Saved before the value is changed, because the notification that follows may destroy the
    // slide. The distance is already held in dx and dy.
    state->lastMouseX = x;
    state->lastMouseY = y;
    if (settings->sSetToPos == 1) {
        TakeValue(window, state, ValueAtMouse(state, x, y));
        // Direct positioning reports each move, even one that leaves the value alone; StepBy
        // reports only real changes.
        if (NotifiesEveryChange(state)) Notify(window, state);
    } else {
        // One pixel is one step. Screen y grows downwards, so it is negated to make upward
        // movement count as positive: from y = 50 to y = 47 gives 3 steps.
        StepBy(window, state, Horizontal(state) ? dx : -dy);
    }
}

void OnLeftDown(HWND window, SlideState* state, WPARAM keys, int x, int y) {
    // Control and Shift do the same here; a plain click starts the drag.
    if (keys & (MK_CONTROL | MK_SHIFT))
        Edit(window, state);
    else
        BeginDrag(window, state, x, y);
}

// ---- Keys, commands ----------------------------------------------------------

void OnKeyDown(HWND window, SlideState* state, WPARAM key, LPARAM lParam) {
    switch (key) {
        case VK_TAB:
        // Handed to the owner, which can use them to move the focus or to close.
        case VK_ESCAPE: PostMessageA(state->owner, WM_KEYDOWN, key, lParam); return;
        case VK_INSERT: Edit(window, state); return;
        // The geometry decides how many steps an arrow is worth and in which direction, so the
        // four cases differ only in the key they name.
        case VK_LEFT: StepBy(window, state, SlideArrowSteps(&state->geometry, kSlideLeft)); return;
        case VK_RIGHT: StepBy(window, state, SlideArrowSteps(&state->geometry, kSlideRight)); return;
        case VK_UP: StepBy(window, state, SlideArrowSteps(&state->geometry, kSlideUp)); return;
        case VK_DOWN: StepBy(window, state, SlideArrowSteps(&state->geometry, kSlideDown)); return;
        default: return;
    }
}

// Any value other than 1 turns into 1, so a setting that held something else becomes plain on or
// off at the first use.
void Toggle(int32_t* setting) { *setting = *setting == 1 ? 0 : 1; }

// Default, minimum or maximum: taken and told even when unchanged.
void SetAndNotify(HWND window, SlideState* state, float value) {
    // The result is ignored, since the owner is to hear the choice in either case. Notify comes
    // last because the state may not survive it.
    TakeValue(window, state, value);
    Redraw(window);
    Notify(window, state);
}

LRESULT OnCommand(HWND window, SlideState* state, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        // Returns the float's bit pattern, which the caller has to turn back: 0.5 comes out as
        // 0x3F000000.
        case TQ2CTL_CMD_GET_VALUE: return static_cast<LRESULT>(TQ2CTL_FloatBits(state->value));
        case TQ2CTL_CMD_SET_VALUE: {
            float value = TQ2CTL_BitsFloat(static_cast<uint32_t>(lParam));
            // A value outside the limits is ignored without a word. One that is taken is not
            // reported, so the owner gets no echo of its own command.
            if (SlideWithinLimits(&state->geometry, value)) TakeValue(window, state, value);
            return 0;
        }
        case SLIDE_CMD_MOUSE_CAPTURED: Toggle(&TQ2CTL_Settings()->sCapture); return 0;
        case SLIDE_CMD_DIRECT_POSITION: Toggle(&TQ2CTL_Settings()->sSetToPos); return 0;
        case SLIDE_CMD_DEFAULT:
            if (state->enabled) SetAndNotify(window, state, state->defaultValue);
            return 0;
        case SLIDE_CMD_MINIMUM: SetAndNotify(window, state, state->minimum); return 0;
        case SLIDE_CMD_MAXIMUM: SetAndNotify(window, state, state->maximum); return 0;
        case SLIDE_CMD_EDIT: Edit(window, state); return 0;
        default: return 0;
    }
}

// ---- Painting -----------------------------------------------------------------

void PaintThumb(HWND window, const SlideState* state, HDC dc) {
    // The same rounding as in TakeValue, so the test for a repaint there agrees with what is drawn
    // here.
    int along = SlideThumbPixel(state->thumbPosition);
    // thumbOffset is the distance across the track, so it takes the place of y on a horizontal
    // slide and of x on a vertical one.
    int x = Horizontal(state) ? along : state->thumbOffset;
    int y = Horizontal(state) ? state->thumbOffset : along;
    if (state->thumbPicture) {
        // The mask can be missing, for example when the module's cache has no slot left; the
        // picture is then drawn as a full rectangle.
        if (state->maskMode && state->mask)
            TQ2CTL_DrawMasked(dc, state->thumbPicture, state->mask, x, y, state->thumbWidth, state->thumbHeight);
        else
            TQ2CTL_DrawBitmap(dc, state->thumbPicture, x, y, state->thumbWidth, state->thumbHeight);
        return;
    }
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(state->thumbPen));
    HGDIOBJ oldBrush = SelectObject(dc, TQ2CTL_GetBrush(state->thumbBrush));
    // Rectangle leaves out the right and bottom edges it is given, so the thumb covers exactly
    // thumbWidth by thumbHeight pixels.
    Rectangle(dc, x, y, x + state->thumbWidth, y + state->thumbHeight);
    // The old objects go back so that the device context does not keep hold of the thumb's pen and
    // brush.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    (void)window;
}

void OnPaint(HWND window, ControlHeader* control, HDC dc, int, int) {
    const SlideState* state = static_cast<SlideState*>(control);
    // The pressed picture is optional; without it the track looks the same during a drag.
    HBITMAP background = state->pressed && state->pressedPicture ? state->pressedPicture : state->trackPicture;
    TQ2CTL_DrawBitmap(dc, background, 0, 0, state->width, state->height);
    // A disabled slide shows no thumb: its own picture covers the track, or a cross is drawn over
    // it when there is none.
    if (state->enabled) {
        PaintThumb(window, state, dc);
        if (state->focused) TQ2CTL_DrawFocusCorner(dc, 0, 0);
    } else if (state->disabledPicture) {
        TQ2CTL_DrawBitmap(dc, state->disabledPicture, 0, 0, state->width, state->height);
    } else {
        TQ2CTL_DrawCross(dc, 0, 0, state->width, state->height);
    }
}

// ---- Life ---------------------------------------------------------------------

int OnCreate(HWND window, ControlHeader* control, const CREATESTRUCTA*) {
    SlideState* state = static_cast<SlideState*>(control);
    state->pressed = 0;
    state->previousCapture = nullptr;
    // Has to precede the next two steps, which read the geometry. It needs the thumb's size and
    // the margins already in the record.
    SlideGeometryInit(&state->geometry, Horizontal(state), state->width, state->height, state->thumbWidth,
                      state->thumbHeight, state->marginAtMinimum, state->marginAtMaximum, state->minimum,
                      state->maximum);
    // A default outside the limits is brought inside for the first value, so the thumb starts on
    // the track.
    state->value = SlideLimit(&state->geometry, state->defaultValue);
    state->thumbPosition = SlidePositionOf(&state->geometry, state->value);
    // The mask is shared through the module's cache, so OnDestroy leaves it alone.
    if (state->maskMode) state->mask = TQ2CTL_GetRoundMask(window, state->thumbWidth);
    state->menu = BuildMenu();
    // A slide without its menu counts as a failed creation.
    return state->menu != nullptr;
}

void OnDestroy(HWND, ControlHeader* control) {
    SlideState* state = static_cast<SlideState*>(control);
    if (state->menu) DestroyMenu(state->menu);
    state->menu = nullptr;
    // A loss of capture that comes after this finds no drag, so the owner gets no notification
    // from a slide that is going away.
    state->pressed = 0;
}

void OnInputLost(HWND window, ControlHeader* control) { EndDrag(window, static_cast<SlideState*>(control)); }

// The slide's own messages; the common ones are answered before they come here.
LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    SlideState* state = static_cast<SlideState*>(control);
    // Signed, because a captured mouse can be above or left of the slide: -3 arrives as 65533.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN: OnLeftDown(window, state, wParam, x, y); return 0;
        case WM_MOUSEMOVE: OnMouseMove(window, state, wParam, x, y); return 0;
        case WM_LBUTTONUP: EndDrag(window, state); return 0;
        // Takes the place of the second WM_LBUTTONDOWN of a double-click, so no drag starts and
        // the next release does nothing.
        case WM_LBUTTONDBLCLK:
            if (state->enabled) SetAndNotify(window, state, state->defaultValue);
            return 0;
        case WM_RBUTTONDOWN:
            if (state->enabled && !state->pressed) ShowMenu(window, state);
            return 0;
        // Edit may have ended the slide, so only the window and the message are used from here on.
        case WM_MBUTTONDOWN: Edit(window, state); break;
        case WM_MOUSEWHEEL:
            StepBy(window, state, SlideWheelSteps(&state->geometry, GET_WHEEL_DELTA_WPARAM(wParam)));
            return 0;
        case WM_KEYDOWN: OnKeyDown(window, state, wParam, lParam); return 0;
        case WM_COMMAND: return OnCommand(window, state, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const ControlKind kSlideKind = {sizeof(SlideState), OwnMessage, OnCreate, OnDestroy, OnInputLost, OnPaint,
                                CONTROL_REDRAW_ON_FOCUS | CONTROL_FOCUS_ON_CLICK | CONTROL_ENABLE_COMMANDS, 0};

}  // namespace

HWND TQ2CTL_CreateSlide(HWND owner, int id, int x, int y, StyleWord style, HBITMAP track, HBITMAP thumb,
                        float minimum, float maximum, float defaultValue, float step, int decimals,
                        int marginAtMinimum, int marginAtMaximum, int thumbOffset,
                        TQ2CTL_NotifyCallback callback, void* userData) {
    SlideState record;
    // Fields not named below stay zero, so the optional pictures and the mask start as none.
    std::memset(&record, 0, sizeof record);
    TQ2CTL_BitmapSize(track, &record.width, &record.height);
    record.trackPicture = track;
    record.marginAtMinimum = static_cast<uint16_t>(marginAtMinimum);
    record.marginAtMaximum = static_cast<uint16_t>(marginAtMaximum);
    // The callback bit goes in first, as modelStyle and the notify flags are copied from this
    // field.
    record.style = callback ? (style | STYLE_NOTIFY_BY_CALLBACK) : style;
    record.modelStyle = record.style;
    record.thumbOffset = thumbOffset;
    record.notify.owner = owner;
    record.notify.callback = callback;
    record.notify.flags = record.style;
    record.notify.userData = userData;
    record.minimum = minimum;
    record.maximum = maximum;
    record.defaultValue = defaultValue;
    record.step = step;
    record.decimals = (style & SLIDE_DECIBELS) ? 1 : decimals;
    record.thumbPicture = thumb;
    if (thumb) {
        TQ2CTL_BitmapSize(thumb, &record.thumbWidth, &record.thumbHeight);
    } else {
        // A thumb without a picture fills the track's breadth less the offset on both sides: a
        // horizontal track 30 pixels high with an offset of 4 gives 22.
        int breadth = ((style & SLIDE_HORIZONTAL) ? record.height : record.width) - 2 * thumbOffset;
        // A large offset could make the breadth zero or negative; one pixel is the least that is
        // kept.
        if (breadth < 1) breadth = 1;
        record.thumbWidth = (style & SLIDE_HORIZONTAL) ? kBareThumbLength : breadth;
        record.thumbHeight = (style & SLIDE_HORIZONTAL) ? breadth : kBareThumbLength;
    }
    record.thumbPen = static_cast<uint16_t>(StyleForeground(style));
    record.thumbBrush = static_cast<uint16_t>(StyleBackground(style));
    // The record lives on this method's stack, so its address is good only until the call returns.
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_SLIDE, 0, owner, id, x, y, record.width, record.height, &record);
}

LRESULT CALLBACK SlideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TQ2CTL_ControlProc(&kSlideKind, window, message, wParam, lParam);
}
