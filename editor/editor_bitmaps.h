// The editor's bitmaps (those of resources/bitmap_list.h loaded by the
// editor), loaded from the module's resources with the first effect instance
// of the process and deleted with the last. User-interface thread.
#pragma once
#include <windows.h>
#include "resources/bitmap_list.h"

// Loads every editor bitmap of the list; a missing resource leaves its entry none.
void LoadEditorBitmaps(HINSTANCE instance);
void DeleteEditorBitmaps();
// The loaded bitmap of a resource id, none for an id that is not the
// editor's or before loading.
HBITMAP EditorBitmap(int id);
