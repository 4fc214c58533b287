// The knob's right-click menu: the two mouse modes, the current value, the
// default, editing and adjusting, the limits and up to 16 preset values.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "widgets/control_state.h"
#include "widgets/module.h"
#include "widgets/numbers.h"
#include "widgets/rotatif_parts.h"

namespace {

int IsDecibel(const RotatifState* state) { return (state->style & ROTATIF_DECIBEL) != 0; }

// "Default value (" number [" db"] ")\tDBLCLICK"; "Value Min (" number ")" [" db"].
void LimitText(const RotatifState* state, const char* head, float value, char* text, int size) {
    char number[ROTATIF_MENU_TEXT_SIZE];
    // Decibels get one decimal and plain values up to six places are asked for. The limits are
    // written once, when the menu is built, and are not renewed on opening.
    RotatifNumberText(state, value, IsDecibel(state) ? 1 : 6, 1, number, sizeof number);
    std::snprintf(text, static_cast<size_t>(size), "%s (%s)%s", head, number, IsDecibel(state) ? " db" : "");
}

void DefaultText(const RotatifState* state, char* text, int size) {
    char number[ROTATIF_MENU_TEXT_SIZE];
    RotatifNumberText(state, state->model.defaultValue, IsDecibel(state) ? 1 : 6, 1, number, sizeof number);
    // The unit stands inside the brackets here, unlike in LimitText. Text after the tab is shown
    // by Windows in the menu's right-hand column.
    std::snprintf(text, static_cast<size_t>(size), "Default value (%s%s)\tDBLCLICK", number,
                  IsDecibel(state) ? " db" : "");
}

void CurrentText(const RotatifState* state, char* text, int size) {
    char number[ROTATIF_MENU_TEXT_SIZE];
    // Finer than the fixed items on a decibel knob, with three decimals; otherwise it uses the
    // model's own setting, as the edit box does. Used both when the menu is built and each time it
    // opens.
    RotatifNumberText(state, state->model.value, IsDecibel(state) ? 3 : state->model.decimals, 1, number,
                      sizeof number);
    std::snprintf(text, static_cast<size_t>(size), "Current value : %s%s", number, IsDecibel(state) ? " db" : "");
}

void CheckItem(HMENU menu, UINT id, int checked) {
    // The unchecked state is set explicitly, because the same menu is reused and would keep a mark
    // from its last opening.
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void RotatifNumberText(const RotatifState* state, float value, int decimals, int sign, char* text, int size) {
    float shown = value;
    // 0.5 becomes about -6.02 and 10 becomes 20. A value of 0 gives minus infinity and a negative
    // one not a number, and both go to the formatter like that. The unit is left to the callers,
    // as the edit box wants the bare number.
    if (IsDecibel(state)) shown = static_cast<float>(20.0 * std::log10(static_cast<double>(value)));
    TQ2CTL_FormatNumber(shown, text, size, decimals, 0, sign);
}

HMENU BuildRotatifMenu(const RotatifState* state) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_INVERSE_MODE, "Inverse Mousemove Mode");
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_ANGULAR_MODE, "Angular Mousemove Mode");
    // A ROTATIF_NO_MENU knob keeps just the two mode items. ShowRotatifMenu tests the same bit so
    // that it does not renew items that were not added.
    if (state->style & ROTATIF_NO_MENU) return menu;
    char text[ROTATIF_MENU_TEXT_SIZE];
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // This text serves until the first opening, when ShowRotatifMenu replaces it.
    CurrentText(state, text, sizeof text);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, ROTATIF_ITEM_CURRENT, text);
    DefaultText(state, text, sizeof text);
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_DEFAULT, text);
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_EDIT, "Edit Value\tINS [CTRL+CLICK]");
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_ADJUST, "Adjust Value\t[SHIFT+CLICK]");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    LimitText(state, "Value Min", state->model.minimum, text, sizeof text);
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_MINIMUM, text);
    LimitText(state, "Value Max", state->model.maximum, text, sizeof text);
    AppendMenuA(menu, MF_STRING, ROTATIF_CMD_MAXIMUM, text);
    return menu;
}

int ShowRotatifMenu(HWND window, RotatifState* state, int screenX, int screenY) {
    HMENU menu = state->menu;
    // A menu that could not be made is no reason to report the knob as gone, so the answer is 1.
    if (!menu) return 1;
    const int32_t mode = TQ2CTL_Settings()->rotMode;
    const int angular = (mode & ROT_MODE_ANGULAR) != 0;
    // Greyed in angular mode, where ToggleInverseMode would change nothing. The check mark below
    // still shows the stored inverse bit.
    EnableMenuItem(menu, ROTATIF_CMD_INVERSE_MODE, MF_BYCOMMAND | (angular ? MF_GRAYED : MF_ENABLED));
    CheckItem(menu, ROTATIF_CMD_INVERSE_MODE, (mode & ROT_MODE_INVERSE) != 0);
    CheckItem(menu, ROTATIF_CMD_ANGULAR_MODE, angular);
    if (!(state->style & ROTATIF_NO_MENU)) {
        char text[ROTATIF_MENU_TEXT_SIZE];
        CurrentText(state, text, sizeof text);
        // The item is replaced as a whole, so its grey state and its code must be given again, or
        // the next opening would not find it by that code.
        ModifyMenuA(menu, ROTATIF_ITEM_CURRENT, MF_BYCOMMAND | MF_STRING | MF_GRAYED, ROTATIF_ITEM_CURRENT, text);
        const float value = state->model.value;
        // The comparisons are exact, and several marks can show at once, for example when the
        // default equals the minimum.
        CheckItem(menu, ROTATIF_CMD_DEFAULT, value == state->model.defaultValue);
        CheckItem(menu, ROTATIF_CMD_MINIMUM, value == state->model.minimum);
        CheckItem(menu, ROTATIF_CMD_MAXIMUM, value == state->model.maximum);
    }
    // Outside the test above, because presets are appended to a ROTATIF_NO_MENU knob's menu too.
    for (int i = 0; i < state->presetCount; ++i)
        CheckItem(menu, ROTATIF_CMD_PRESET + i, state->model.value == state->presetValues[i]);
    // The menu runs its own message loop, in which the host may close the
    // editor: a knob destroyed meanwhile ends the menu and leaves it to us.
    state->menuTracking = 1;
    TrackPopupMenu(menu, TPM_LEFTBUTTON, screenX, screenY, 0, window, nullptr);
    if (!TQ2CTL_StillThere(window, state)) {
        // Uses the local handle, since the state it came from is gone.
        DestroyMenu(menu);
        return 0;
    }
    state->menuTracking = 0;
    return 1;
}
