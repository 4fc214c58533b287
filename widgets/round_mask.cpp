// The cache of round mask bitmaps (black disc on white) for the masked blits,
// and the shared scratch bitmap those blits work on.
#include "widgets/module_state.h"

namespace {

HBITMAP MakeRoundMask(HDC reference, int diameter) {
    HBITMAP mask = CreateCompatibleBitmap(reference, diameter, diameter);
    HDC memory = mask ? CreateCompatibleDC(reference) : nullptr;
    if (!memory) {
        if (mask) DeleteObject(mask);
        return nullptr;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, mask);
    PatBlt(memory, 0, 0, diameter, diameter, WHITENESS);
    HGDIOBJ oldPen = SelectObject(memory, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(BLACK_BRUSH));
    Ellipse(memory, 0, 0, diameter, diameter);
    SelectObject(memory, oldBrush);
    SelectObject(memory, oldPen);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    return mask;
}

}  // namespace

HBITMAP TQ2CTL_GetRoundMask(HWND window, int diameter) {
    Tq2ctlModule* m = ModuleState();
    for (int i = 0; i < m->roundMaskCount; ++i)
        if (m->roundMasks[i].diameter == diameter) return m->roundMasks[i].mask;
    if (m->roundMaskCount >= TQ2CTL_ROUND_MASK_SLOTS || diameter <= 0) return nullptr;
    HDC dc = GetDC(window);
    if (!dc) return nullptr;
    if (!m->scratch) m->scratch = CreateCompatibleBitmap(dc, TQ2CTL_SCRATCH_SIZE, TQ2CTL_SCRATCH_SIZE);
    HBITMAP mask = MakeRoundMask(dc, diameter);
    ReleaseDC(window, dc);
    // Only a mask that exists takes a slot: a failed one may be asked for again.
    if (mask) m->roundMasks[m->roundMaskCount++] = {mask, diameter};
    return mask;
}

void DeleteRoundMasks(Tq2ctlModule* m) {
    for (int i = 0; i < m->roundMaskCount; ++i) {
        if (m->roundMasks[i].mask) DeleteObject(m->roundMasks[i].mask);
        m->roundMasks[i] = {nullptr, 0};
    }
    m->roundMaskCount = 0;
    if (m->scratch) DeleteObject(m->scratch);
    m->scratch = nullptr;
}
