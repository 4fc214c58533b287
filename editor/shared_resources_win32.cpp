// The Windows library's editor side: shared resources and the editor object.
#include <new>
#include "editor/reverb_editor.h"
#include "plugin/shared_resources.h"

void StartSharedResources() {}
void EndSharedResources() {}

AEffEditor* CreateReverbEditor(AudioEffect* effect) {
    return new (std::nothrow) ReverbEditor(effect);
}
