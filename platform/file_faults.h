// Test seam of the file layer: a hook that makes a step of FileSaveWhole fail
// as a full disk, a refused folder or a vanished drive would. Nothing in the
// product sets it; unset, a save pays one pointer test per step.
//
// UI thread of the test (set it before the save, clear it after).
#pragma once
#include <cstdint>
#include "platform/files.h"

enum FileSaveStep {
    kFileStepCreate,   // making the new file beside the target
    kFileStepWrite,    // each piece's write
    kFileStepFlush,    // the flush before the replace
    kFileStepReplace,  // the one-step replace of the target
};

// Asked before each step: kFileSaved lets it run; any other answer makes it
// fail with that failure. For kFileStepWrite, *size holds the piece's size
// and the hook may lower it: that many bytes are really written before the
// failure (a disk that fills in the middle). size is null for other steps.
typedef FileFailure (*FileFaultHook)(void* context, FileSaveStep step, uint64_t* size);

// nullptr ends the injection.
void SetFileFaultHook(FileFaultHook hook, void* context);
