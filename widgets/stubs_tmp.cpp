// Placeholder bodies while the library is being filled in.
#include "widgets/tq2ctl.h"

int TQ2CTL_InitModule(HINSTANCE, const char*) { return 0; }
int TQ2CTL_EndModule() { return 0; }
HBITMAP TQ2CTL_GetBitmap(unsigned) { return nullptr; }
COLORREF TQ2CTL_GetColor(unsigned) { return 0; }
HBRUSH TQ2CTL_GetBrush(unsigned) { return nullptr; }
HPEN TQ2CTL_GetPen(unsigned) { return nullptr; }
HFONT TQ2CTL_GetFont(unsigned) { return nullptr; }
HPEN TQ2CTL_GetOutlinePen() { return nullptr; }
// A null mask makes PaintThumb draw the thumb picture unmasked.
HBITMAP TQ2CTL_GetRoundMask(HWND, int) { return nullptr; }
HBITMAP TQ2CTL_GetScratchBitmap() { return nullptr; }
// Static storage starts zeroed, so here sCapture and sSetToPos are both 0: a drag is relative and
// ends when the mouse leaves the slide. TQ2CTL_Settings gives out this one object, so a toggle
// lasts until the process ends.
static Tq2ctlSettings settings;
Tq2ctlSettings* TQ2CTL_Settings() { return &settings; }
HINSTANCE TQ2CTL_ModuleInstance() { return nullptr; }
// With 0 here TQ2CTL_EnterValue returns TQ2CTL_NO_VALUE before it opens a dialog.
int TQ2CTL_IsAlive() { return 0; }
int TQ2CTL_StartCount() { return 0; }
const char* TQ2CTL_ClientName() { return ""; }
unsigned TQ2CTL_GetLastError() { return 1; }
const char* TQ2CTL_ErrorMessage(unsigned) { return ""; }
HWND TQ2CTL_GetOpenWindow(int) { return nullptr; }
void TQ2CTL_SetOpenWindow(int, HWND) {}

void TQ2CTL_DrawBitmap(HDC, HBITMAP, int, int, int, int) {}
void TQ2CTL_DrawBitmapPart(HDC, HBITMAP, int, int, int, int, int, int) {}
void TQ2CTL_DrawBitmapWhole(HDC, int, int, HBITMAP) {}
void TQ2CTL_TileBitmap(HWND, HDC, int, int, HBITMAP) {}
void TQ2CTL_DrawMasked(HDC, HBITMAP, HBITMAP, int, int, int, int) {}
void TQ2CTL_DrawText(HDC, StyleWord, int, int, const char*) {}
void TQ2CTL_DrawLine(HDC, StyleWord, int, int, int, int) {}
void TQ2CTL_FillRect(HDC, StyleWord, int, int, int, int) {}
void TQ2CTL_FrameRect(HDC, StyleWord, int, int, int, int) {}
void TQ2CTL_DrawCross(HDC, int, int, int, int) {}
void TQ2CTL_DrawFocusCorner(HDC, int, int) {}
void TQ2CTL_DrawFocusDot(HDC, int, int) {}
// The sizes are written even here, because TQ2CTL_CreateSlide passes fields of its record and goes
// on computing with them. Either pointer may be null. With a size of 0 the breadth of a thumb
// without picture is raised to 1.
void TQ2CTL_BitmapSize(HBITMAP, int* w, int* h) { if (w) *w = 0; if (h) *h = 0; }

void MoverInit(WindowMover*, HWND) {}
void MoverBegin(WindowMover*, int, int) {}
void MoverTrack(WindowMover*, int, int) {}
void MoverEnd(WindowMover*, int, int) {}
int MoverIsActive(const WindowMover*) { return 0; }
void DragInit(BoundedDrag*, HWND, int, int, int, int) {}
void DragBegin(BoundedDrag*, int, int, int, int, int, int) {}
void DragTrack(BoundedDrag*, int, int) {}
void DragEnd(BoundedDrag*) {}
int DragIsActive(const BoundedDrag*) { return 0; }

HWND TQ2CTL_CreateButton(HWND, int, StyleWord, int, int, int, int, const char*) { return nullptr; }
void TQ2CTL_TabFocus(HWND, WPARAM) {}
int TQ2CTL_PointInClient(HWND, int, int) { return 0; }
// Null stands for no answer, after which EditInBox leaves the value alone.
char* TQ2CTL_EditText(HWND, StyleWord, int, int, int, int, const char*) { return nullptr; }
// Nothing to release, as TQ2CTL_EditText here hands out no text.
void TQ2CTL_FreeText(char*) {}

HWND TQ2CTL_CreateImageButton(HWND, int, int, int, uint32_t, HBITMAP, HBITMAP, HBITMAP,
                              TQ2CTL_NotifyCallback, void*) { return nullptr; }
HWND TQ2CTL_CreateLampButton(HWND, int, int, int, uint32_t) { return nullptr; }
// Messages go to DefWindowProcA even in this short form: WM_NCCREATE must return TRUE, and a plain
// 0 would make the window's creation fail.
LRESULT CALLBACK I2pWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
HWND TQ2CTL_CreateFree(HWND, int, int, int, int, int, TQ2CTL_FreeHandler, void*) { return nullptr; }
LRESULT CALLBACK FreeWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
