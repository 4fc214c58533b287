// Builds without an editor (the Linux library): no shared resources and no
// editor object, so the effect reports flags 0x38.
#include "plugin/shared_resources.h"

void StartSharedResources() {}
void EndSharedResources() {}
AEffEditor* CreateReverbEditor(AudioEffect*) { return nullptr; }
