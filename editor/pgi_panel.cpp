// The PGi panel. Its window and controls are not built yet: opening does
// nothing and the refresh finds the panel closed.
#include "editor/pgi_panel.h"
#include "editor/editor_view.h"

HWND OpenPgiPanel(EditorView* view) { return view->pgi.window; }

void RefreshPgiPanel(EditorView*) {}
