/*
 * Carries control events to owners and commands to controls, by callback or as WM_COMMAND
 * messages. Floats cross the integer message parameters as raw bits, so 1.0 travels as 0x3F800000
 * and keeps its fraction.
 */
#include "widgets/protocol.h"
#include "widgets/module.h"

int TQ2CTL_Notify(const NotifyTarget* target, uint32_t code, float value) {
    if (!TQ2CTL_IsAlive() || !target) return 0;
    if (target->flags & STYLE_NOTIFY_BY_CALLBACK) {
        if (!target->callback) return 0;
        return target->callback(target->userData, code, value);
    }
    return PostMessageA(target->owner, WM_COMMAND, code & 0xFFFFu,
                        static_cast<LPARAM>(TQ2CTL_FloatBits(value))) ? 1 : 0;
}

float TQ2CTL_SendCommand(HWND control, uint32_t code, float argument) {
    LRESULT result = SendMessageA(control, WM_COMMAND, code & 0xFFFFu,
                                  static_cast<LPARAM>(TQ2CTL_FloatBits(argument)));
    // The cast keeps the low 32 bits, which hold the float even where LRESULT is wider.
    return TQ2CTL_BitsFloat(static_cast<uint32_t>(result));
}

int TQ2CTL_PostCommand(HWND window, uint32_t code, LPARAM argument) {
    return PostMessageA(window, WM_COMMAND, code & 0xFFFFu, argument) ? 1 : 0;
}
