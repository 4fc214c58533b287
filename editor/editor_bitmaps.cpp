#include "editor/editor_bitmaps.h"

namespace {

// One entry per line of the bitmap list, in its order; the stock bitmaps'
// entries stay none (the widget library loads those).
HBITMAP bitmaps[kBitmapCount];

}  // namespace

void LoadEditorBitmaps(HINSTANCE instance) {
    for (int i = 0; i < kBitmapCount; ++i)
        if (kBitmapList[i].owner == kBitmapEditor && !bitmaps[i])
            bitmaps[i] = LoadBitmapA(instance, MAKEINTRESOURCEA(kBitmapList[i].id));
}

void DeleteEditorBitmaps() {
    for (HBITMAP& bitmap : bitmaps)
        if (bitmap) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
}

HBITMAP EditorBitmap(int id) {
    for (int i = 0; i < kBitmapCount; ++i)
        if (kBitmapList[i].id == id) return bitmaps[i];
    return nullptr;
}
