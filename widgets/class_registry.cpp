// The seven window classes of the controls.
#include "widgets/class_names.h"
#include "widgets/module_state.h"
#include "widgets/window_classes.h"

namespace {

// One row per window class: the name, the redraw styles, the window procedure, and the error code
// to report when that registration fails. A row with CS_DBLCLKS gets double-click messages;
// without that style Windows delivers the second press as a plain button-down.
const struct {
    const char* name;
    UINT styles;
    WNDPROC procedure;
    unsigned errorCode;
} CLASS_TABLE[] = {
    {TQ2CTL_CLASS_ROTATIF, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, RotatifWindowProc, TQ2CTL_ERR_ROTATIF_CLASS},
    {TQ2CTL_CLASS_I2P, CS_VREDRAW | CS_HREDRAW, I2pWindowProc, TQ2CTL_ERR_I2P_CLASS},
    {TQ2CTL_CLASS_FREE, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, FreeWindowProc, TQ2CTL_ERR_FREE_CLASS},
    {TQ2CTL_CLASS_SLIDE, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, SlideWindowProc, TQ2CTL_ERR_SLIDE_CLASS},
    {TQ2CTL_CLASS_3DLIST, CS_VREDRAW | CS_HREDRAW, List3DWindowProc, TQ2CTL_ERR_3DLIST_CLASS},
    {TQ2CTL_CLASS_VGRID, CS_VREDRAW | CS_HREDRAW, VgridWindowProc, TQ2CTL_ERR_VGRID_CLASS},
    {TQ2CTL_CLASS_2DLIST, CS_VREDRAW | CS_HREDRAW, List2DWindowProc, TQ2CTL_ERR_2DLIST_CLASS}};

}  // namespace

// Registers in table order and stops at the first failure, with lastError naming the row that
// failed. Classes registered before that row are still registered on return. On success lastError
// is left untouched.
int RegisterWidgetClasses(Tq2ctlModule* module) {
    for (const auto& entry : CLASS_TABLE) {
        WNDCLASSA windowClass = {};
        windowClass.style = entry.styles;
        windowClass.lpfnWndProc = entry.procedure;
        windowClass.cbClsExtra = 0;
        windowClass.cbWndExtra = sizeof(LONG_PTR);  // slot 0: the control's state
        windowClass.hInstance = module->instance;
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.lpszClassName = entry.name;
        if (!RegisterClassA(&windowClass)) {
            module->lastError = entry.errorCode;
            return 0;
        }
    }
    return 1;
}

void UnregisterWidgetClasses(HINSTANCE instance) {
    // The result is ignored, so a row whose class was not registered does not stop the loop.
    for (const auto& entry : CLASS_TABLE) UnregisterClassA(entry.name, instance);
}
