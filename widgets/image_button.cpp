// The I2p image button and the lamp button built on it.
#include "widgets/image_button.h"
#include "widgets/class_names.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/module.h"
#include "widgets/window_utils.h"

namespace {

// Turns mouse, keyboard and timer messages into the value of a picture button and tells the owner
// of presses. The shared control procedure hands messages to OwnMessage, which sends presses and
// releases from mouse and keys alike through OnPress and OnRelease, where the kind picks the
// behaviour. A push button holds the mouse capture between the two, and with auto-repeat a timer
// notifies meanwhile. The handlers share one I2pState; after a notification or a focus change it
// may be gone, so it must be checked before the next access.
enum : uint32_t { KIND_MASK = 0xF000 };

// The auto-repeat flag lies above the mask, so an auto-repeat push button still counts as a push:
// 0x21000 & 0xF000 is 0x1000.
uint32_t KindOf(const I2pState* state) { return state->kind & KIND_MASK; }
int IsRepeating(const I2pState* state) {
    return KindOf(state) == I2P_PUSH && (state->kind & I2P_AUTO_REPEAT) != 0;
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// After calling out (notification, focus change) the owner may have destroyed
// the button: its state may be touched only when it is still there.
int NotifyStillThere(HWND window, I2pState* state, float value) {
    return TQ2CTL_NotifyStillThere(window, state, &state->notify, state->id, value);
}

// Ends a held push button without notifying: the press is cancelled.
void CancelPress(HWND window, I2pState* state) {
    if (!state->pressed) return;
    // Cleared before the capture is given up: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // a second pass through here then ends at the test above.
    state->pressed = 0;
    state->repeatPaused = 1;
    TQ2CTL_StopTimer(window, I2P_REPEAT_TIMER_ID, &state->timerId);
    if (GetCapture() == window) ReleaseCapture();
    state->value = 0.0f;
    Redraw(window);
}

void PressPush(HWND window, I2pState* state) {
    if (state->pressed) return;  // a held key repeats its key-down
    if (!TQ2CTL_TakeFocus(window, state)) return;
    state->value = 1.0f;
    state->pressed = 1;
    state->previousCapture = TQ2CTL_BeginCapture(window);
    // Only an auto-repeat button notifies at the press; a plain push waits for a release inside.
    // The timer starts before the call, so if the owner destroys the button, OnDestroy finds the
    // timer id and can stop it.
    if (IsRepeating(state)) {
        state->repeatPaused = 0;
        state->repeatCount = 0;
        TQ2CTL_StartTimer(window, I2P_REPEAT_TIMER_ID, I2P_REPEAT_PERIOD_MS, &state->timerId);
        if (!NotifyStillThere(window, state, 1.0f)) return;
    }
    Redraw(window);
}

void PressToggle(HWND window, I2pState* state) {
    if (!TQ2CTL_TakeFocus(window, state)) return;
    // Changed before the notification, so that an owner asking back with TQ2CTL_CMD_GET_VALUE
    // reads the new value.
    state->value = state->value == 0.0f ? 1.0f : 0.0f;
    if (NotifyStillThere(window, state, state->value)) Redraw(window);
}

void PressRadio(HWND window, I2pState* state) {
    if (!TQ2CTL_TakeFocus(window, state)) return;
    // The focus is taken even when the button is already on; only the change and the notification
    // are skipped, so a press never clears a radio button.
    if (state->value != 0.0f) return;
    state->value = 1.0f;
    if (NotifyStillThere(window, state, 1.0f)) Redraw(window);
}

void OnPress(HWND window, I2pState* state) {
    if (!state->enabled) return;
    switch (KindOf(state)) {
        case I2P_PUSH: PressPush(window, state); break;
        case I2P_TOGGLE: PressToggle(window, state); break;
        case I2P_RADIO: PressRadio(window, state); break;
        default: break;  // the indicator takes no input
    }
}

void OnRelease(HWND window, I2pState* state, int x, int y) {
    if (!state->enabled || KindOf(state) != I2P_PUSH || !state->pressed) return;
    if (!TQ2CTL_TakeFocus(window, state)) return;
    state->pressed = 0;  // before the release, whose WM_CAPTURECHANGED then finds no press
    HWND previous = state->previousCapture;
    state->previousCapture = nullptr;
    TQ2CTL_EndCapture(window, previous);
    // An auto-repeat button has already notified at the press, so its release only stops the
    // timer. A plain push reports its value of 1 here, and only with the pointer still inside:
    // moving off before letting go cancels the click.
    if (IsRepeating(state)) {
        state->repeatPaused = 1;
        TQ2CTL_StopTimer(window, I2P_REPEAT_TIMER_ID, &state->timerId);
    } else if (TQ2CTL_PointInClient(window, x, y)) {
        if (!NotifyStillThere(window, state, state->value)) return;
    }
    // Falls back to 0 after the notification, so the owner still reads 1 during the call.
    state->value = 0.0f;
    Redraw(window);
}

// The repeat schedule by ticks counted before this one: silent up to 4, then
// every 4th tick up to 20, every 2nd up to 40, then every tick.
int RepeatNotifies(uint32_t count) {
    // With a tick each 50 ms, counts 0 to 7 are silent and 8 is the first to notify, about 450 ms
    // after the press. Then follow 12, 16 and 20 (200 ms apart), 22 to 40 in steps of 2 (100 ms),
    // and from 41 on every tick.
    if (count <= 4) return 0;
    if (count <= 20) return count % 4 == 0;
    if (count <= 40) return count % 2 == 0;
    return 1;
}

void OnTimer(HWND window, I2pState* state, WPARAM timerId) {
    // Ticks during a pause are not counted, so a pointer that comes back inside resumes the
    // schedule where it stopped.
    if (timerId != I2P_REPEAT_TIMER_ID || !state->pressed || state->repeatPaused) return;
    uint32_t count = state->repeatCount++;
    if (RepeatNotifies(count)) NotifyStillThere(window, state, 1.0f);
}

void OnMouseMove(HWND window, I2pState* state, int x, int y) {
    if (state->pressed && IsRepeating(state)) state->repeatPaused = !TQ2CTL_PointInClient(window, x, y);
}

void OnKeyDown(HWND window, I2pState* state, WPARAM key, LPARAM lParam) {
    switch (key) {
        case VK_TAB:
        case VK_ESCAPE: PostMessageA(state->owner, WM_KEYDOWN, key, lParam); break;
        case VK_RETURN:
        case VK_SPACE: OnPress(window, state); break;
        default: break;
    }
}

void OnKeyUp(HWND window, I2pState* state, WPARAM key) {
    // A key has no pointer position; the point 1, 1 stands for a release inside the button.
    if (key == VK_RETURN || key == VK_SPACE) OnRelease(window, state, 1, 1);
}

LRESULT OnCommand(HWND window, I2pState* state, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case TQ2CTL_CMD_GET_VALUE:
            return static_cast<LRESULT>(TQ2CTL_FloatBits(state->value));
        case TQ2CTL_CMD_SET_VALUE: {
            // Reduced to exactly 0 or 1: 0.3 becomes 1.0. The owner is not notified of a value it
            // sets itself.
            float value = TQ2CTL_BitsFloat(static_cast<uint32_t>(lParam)) != 0.0f ? 1.0f : 0.0f;
            if (value != state->value) {
                state->value = value;
                Redraw(window);
            }
            return 0;
        }
    }
    return 0;
}

void Paint(HWND window, I2pState* state, HDC dc) {
    HBITMAP picture = state->value != 0.0f ? state->downPicture : state->upPicture;
    if (state->maskMode)
        TQ2CTL_DrawMasked(dc, picture, state->mask, 0, 0, state->width, state->height);
    else
        TQ2CTL_DrawBitmap(dc, picture, 0, 0, state->width, state->height);
    if (!state->enabled) {
        if (state->disabledPicture)
            TQ2CTL_DrawBitmap(dc, state->disabledPicture, 0, 0, state->width, state->height);
        else
            TQ2CTL_DrawCross(dc, 0, 0, state->width, state->height);
    } else if (state->focused && KindOf(state) != I2P_INDICATOR) {
        TQ2CTL_DrawFocusCorner(dc, 0, 0);
    }
}

void OnPaint(HWND window, ControlHeader* control, HDC dc, int, int) {
    I2pState* state = static_cast<I2pState*>(control);
    if (state->maskMode) TQ2CTL_DrawParentBackground(window, dc);  // shows around the disc
    Paint(window, state, dc);
}

int OnCreate(HWND window, ControlHeader* control, const CREATESTRUCTA*) {
    I2pState* state = static_cast<I2pState*>(control);
    if (state->maskMode) state->mask = TQ2CTL_GetRoundMask(window, state->width);
    return 1;
}

void OnDestroy(HWND window, ControlHeader* control) {
    TQ2CTL_StopTimer(window, I2P_REPEAT_TIMER_ID, &static_cast<I2pState*>(control)->timerId);
}

// Another window took the mouse while the button was held, or it is disabled:
// a held button must not keep repeating.
void OnInputLost(HWND window, ControlHeader* control) { CancelPress(window, static_cast<I2pState*>(control)); }

// The button's own messages; the common ones are answered before they come here.
LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    I2pState* state = static_cast<I2pState*>(control);
    // Sign-extended, because a captured mouse reports points left of or above the button as
    // negative: 0xFFFB is -5, not 65531. For messages without a point the two values go unused.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_COMMAND: return OnCommand(window, state, wParam, lParam);
        case WM_LBUTTONDOWN: OnPress(window, state); return 0;
        case WM_LBUTTONUP: OnRelease(window, state, x, y); return 0;
        case WM_MOUSEMOVE: OnMouseMove(window, state, x, y); return 0;
        case WM_TIMER: OnTimer(window, state, wParam); return 0;
        case WM_KEYDOWN: OnKeyDown(window, state, wParam, lParam); return 0;
        case WM_KEYUP: OnKeyUp(window, state, wParam); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const ControlKind kI2pKind = {sizeof(I2pState), OwnMessage, OnCreate, OnDestroy, OnInputLost, OnPaint,
                              CONTROL_REDRAW_ON_FOCUS | CONTROL_FOCUS_ON_CLICK | CONTROL_ENABLE_COMMANDS, 0};

}  // namespace

HWND TQ2CTL_CreateImageButton(HWND owner, int id, int x, int y, uint32_t kind, HBITMAP up,
                              HBITMAP down, HBITMAP disabled, TQ2CTL_NotifyCallback callback,
                              void* userData) {
    I2pState record = {};
    // The up picture sets the window's size, and Paint draws the other pictures at that same size.
    TQ2CTL_BitmapSize(up, &record.width, &record.height);
    record.upPicture = up;
    record.downPicture = down;
    record.disabledPicture = disabled;
    record.maskMode = 0;
    record.kind = kind;
    record.notify.owner = owner;
    record.notify.callback = callback;
    record.notify.flags = callback ? static_cast<uint32_t>(STYLE_NOTIFY_BY_CALLBACK) : 0u;
    record.notify.userData = userData;
    record.repeatPaused = 1;
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_I2P, 0, owner, id, x, y, record.width, record.height, &record);
}

HWND TQ2CTL_CreateLampButton(HWND owner, int id, int x, int y, uint32_t flags) {
    uint32_t kind = I2P_TOGGLE;
    // The later test wins: flags 0x9000 give a radio button. Other bits, I2P_AUTO_REPEAT among
    // them, are dropped, so a lamp button does not repeat.
    if (flags & I2P_PUSH) kind = I2P_PUSH;
    if (flags & I2P_RADIO) kind = I2P_RADIO;
    return TQ2CTL_CreateImageButton(owner, id, x, y, kind, TQ2CTL_GetBitmap(TQ2CTL_BMP_LAMP_OFF),
                                    TQ2CTL_GetBitmap(TQ2CTL_BMP_LAMP_ON), nullptr, nullptr, nullptr);
}

LRESULT CALLBACK I2pWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TQ2CTL_ControlProc(&kI2pKind, window, message, wParam, lParam);
}
