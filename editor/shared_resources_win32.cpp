// The Windows library's editor side: the process-wide resources started with
// the first effect instance and ended with the last, and the editor object.
#include <new>
#include "editor/editor_bitmaps.h"
#include "editor/reverb_editor.h"
#include "plugin/module_instance.h"
#include "plugin/reverb_effect.h"
#include "plugin/shared_resources.h"
#include "widgets/module.h"
#include "widgets/module_path.h"

namespace {
const char kWidgetClientName[] = "Nimbo-V1&Q";
}

void StartSharedResources() {
    HINSTANCE instance = static_cast<HINSTANCE>(ModuleInstance());
    TQ2CTL_ModulePath(instance);
    TQ2CTL_InitModule(instance, kWidgetClientName);
    LoadEditorBitmaps(instance);
}

void EndSharedResources() {
    // The last effect goes: its editor's window (if the host left it open)
    // must go before the bitmaps and the control classes it uses.
    ReverbEditor::closeAll();
    DeleteEditorBitmaps();
    TQ2CTL_EndModule();
}

AEffEditor* CreateReverbEditor(AudioEffect* effect) {
    // The only effect of this library is the reverb.
    return new (std::nothrow) ReverbEditor(static_cast<ReverbEffect*>(effect));
}
