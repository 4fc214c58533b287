#include "editor/editor_bitmaps.h"

namespace {

// Ids 500..615 map onto one table; unused ids stay none.
const int kFirstId = 500;
const int kLastId = 615;
HBITMAP bitmaps[kLastId - kFirstId + 1];

bool IsEditorBitmap(int id) {
    return (id >= 500 && id <= 515) || id == 520 || (id >= 530 && id <= 546) || id == 550 || (id >= 612 && id <= 615);
}

}  // namespace

void LoadEditorBitmaps(HINSTANCE instance) {
    for (int id = kFirstId; id <= kLastId; ++id)
        if (IsEditorBitmap(id) && !bitmaps[id - kFirstId])
            bitmaps[id - kFirstId] = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
}

void DeleteEditorBitmaps() {
    for (HBITMAP& bitmap : bitmaps)
        if (bitmap) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
}

HBITMAP EditorBitmap(int id) {
    if (id < kFirstId || id > kLastId) return nullptr;
    return bitmaps[id - kFirstId];
}
