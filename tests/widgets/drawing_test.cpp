// The notification path and the drawing primitives, read back pixel by pixel.
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

// Filled by RecordCallback through the userData pointer. The zero in calls is what later tells
// "not called" apart from a call that passed zeros.
struct CallbackLog {
    int calls = 0;
    uint32_t code = 0;
    float value = 0.0f;
};

// The result 77 differs from the 1 of the posting route and the 0 of a stopped module, so a test
// can see that TQ2CTL_Notify hands back the callback's own result.
int RecordCallback(void* userData, uint32_t code, float value) {
    CallbackLog* log = static_cast<CallbackLog*>(userData);
    ++log->calls;
    log->code = code;
    log->value = value;
    return 77;
}

// Expected colours are looked up by index through the module, so the pixel checks don't depend on
// the RGB values behind the indices.
COLORREF Palette(unsigned index) { return TQ2CTL_GetColor(index); }

}  // namespace

class Notification : public WidgetTest {};

// Both targets name the same owner, callback and log and differ only in the style word. The flag
// picks the route, not the presence of a callback pointer.
TEST_F(Notification, CallsTheCallbackOrPostsToTheOwner) {
    CallbackLog log;
    NotifyTarget byCallback = {owner, RecordCallback, STYLE_NOTIFY_BY_CALLBACK, &log};
    EXPECT_EQ(TQ2CTL_Notify(&byCallback, 0xABCD0012u, 0.75f), 77);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.code, 0xABCD0012u);
    EXPECT_EQ(log.value, 0.75f);

    NotifyTarget byPost = {owner, RecordCallback, 0x7E0, &log};
    EXPECT_EQ(TQ2CTL_Notify(&byPost, 0xABCD0012u, -2.5f), 1);
    EXPECT_EQ(log.calls, 1);
    // A posted message is not in the owner's log until the queue has been dispatched. The size is
    // then asserted, not just expected, because the next lines index element 0.
    PumpMessages();
    ASSERT_EQ(OwnerLog().size(), 1u);
    EXPECT_EQ(OwnerLog()[0].message, static_cast<UINT>(WM_COMMAND));
    // 0xABCD0012 & 0xFFFF is 0x12. Comparing all of wParam also shows that the high word arrives
    // as zero and that 0xABCD is dropped.
    EXPECT_EQ(OwnerLog()[0].wParam, 0x12u);  // the id only
    // The float travels as its bit pattern, not as a converted integer: -2.5f is 0xC0200000. The
    // cast keeps the low 32 bits, so a sign-extended 64-bit lParam gives the same float.
    EXPECT_EQ(TQ2CTL_BitsFloat(static_cast<uint32_t>(OwnerLog()[0].lParam)), -2.5f);
}

TEST_F(Notification, IsSilentWhileTheModuleIsNotStarted) {
    CallbackLog log;
    NotifyTarget byCallback = {owner, RecordCallback, STYLE_NOTIFY_BY_CALLBACK, &log};
    NotifyTarget byPost = {owner, nullptr, 0, nullptr};
    // From here on both routes must return 0 and deliver nothing. The queue is still pumped below,
    // since a message posted by mistake would show up only then.
    TQ2CTL_EndModule();
    EXPECT_EQ(TQ2CTL_Notify(&byCallback, 1, 1.0f), 0);
    EXPECT_EQ(TQ2CTL_Notify(&byPost, 1, 1.0f), 0);
    PumpMessages();
    EXPECT_EQ(log.calls, 0);
    EXPECT_TRUE(OwnerLog().empty());
    // Starts the module again so that the test leaves it running, as it found it.
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
}

class Drawing : public WidgetTest {};

TEST_F(Drawing, ReliefRectanglesHaveAnInsetEdge) {
    Canvas canvas(20, 20, RGB(1, 2, 3));
    // The foreground index sits in the low four bits and the background index in the next four. So
    // 0x50 is background 5 with foreground 0, and 0x41 below is foreground 1 with background 4.
    StyleWord style = STYLE_RELIEF | (5u << 4);  // background 5
    // The relief form paints its right and bottom coordinates too: column 12 and row 10 belong to
    // the edge, and 13 and 11 are the first ones left alone.
    TQ2CTL_FillRect(canvas.dc, style, 2, 2, 12, 10);
    EXPECT_EQ(canvas.At(2, 2), Palette(9));    // top-left corner: dark grey
    EXPECT_EQ(canvas.At(7, 2), Palette(9));    // top edge
    EXPECT_EQ(canvas.At(2, 6), Palette(9));    // left edge
    EXPECT_EQ(canvas.At(12, 6), Palette(15));  // right edge: white
    EXPECT_EQ(canvas.At(7, 10), Palette(15));  // bottom edge
    EXPECT_EQ(canvas.At(6, 6), Palette(5));    // the fill
    EXPECT_EQ(canvas.At(13, 6), RGB(1, 2, 3)); // nothing beyond right + 1
    EXPECT_EQ(canvas.At(7, 11), RGB(1, 2, 3));

    // Without relief: Rectangle with the foreground pen around the fill.
    TQ2CTL_FillRect(canvas.dc, 0x41u, 2, 12, 10, 18);  // pen 1, brush 4
    EXPECT_EQ(canvas.At(2, 15), Palette(1));
    EXPECT_EQ(canvas.At(5, 15), Palette(4));
    EXPECT_EQ(canvas.At(10, 15), RGB(1, 2, 3));  // Rectangle leaves right and bottom out

    // The frame has no fill.
    Canvas frame(20, 20, RGB(1, 2, 3));
    // The same style word as above, but its background index 4 goes unused: the inside keeps the
    // canvas colour.
    TQ2CTL_FrameRect(frame.dc, 0x41u, 2, 2, 12, 12);
    EXPECT_EQ(frame.At(2, 5), Palette(1));
    EXPECT_EQ(frame.At(6, 6), RGB(1, 2, 3));
}

TEST_F(Drawing, ReliefLinesGetAWhiteShadowBelowRight) {
    Canvas canvas(20, 20, RGB(1, 2, 3));
    // The shadow is the same line one pixel further down and right, so the pixel under (8, 5)
    // turns white. Column 8 lies well away from both ends, where the shift would matter.
    TQ2CTL_DrawLine(canvas.dc, STYLE_RELIEF | 4u, 2, 5, 15, 5);
    EXPECT_EQ(canvas.At(8, 5), Palette(4));
    EXPECT_EQ(canvas.At(8, 6), Palette(15));
    // Row 10 is clear of the first line and its shadow in rows 5 and 6, so row 11 still has the
    // canvas colour unless this line casts a shadow of its own.
    TQ2CTL_DrawLine(canvas.dc, 4u, 2, 10, 15, 10);
    EXPECT_EQ(canvas.At(8, 11), RGB(1, 2, 3));
}

TEST_F(Drawing, MaskedPicturesShowOnlyInsideTheCircle) {
    HBITMAP mask = TQ2CTL_GetRoundMask(owner, 16);
    ASSERT_NE(mask, nullptr);
    // A picture that is black outside its circle (as the masks expect): a red disc.
    HBITMAP picture = SolidBitmap(16, 16, RGB(0, 0, 0));
    {
        // A bitmap can be drawn on only while it is selected into a memory DC, and it can be
        // selected into just one DC at a time. It is therefore taken out again before
        // TQ2CTL_DrawMasked gets it.
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, picture);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldBrush = SelectObject(memory, red);
        // Without a pen no outline spoils the red edge, but the shape comes out one pixel smaller
        // at the right and bottom. The bounds of 17 make up for that on a 16 pixel picture.
        SelectObject(memory, GetStockObject(NULL_PEN));
        Ellipse(memory, 0, 0, 17, 17);
        // The brush has to leave the DC before it is deleted, because GDI objects must not be
        // deleted while they are selected.
        SelectObject(memory, oldBrush);
        DeleteObject(red);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    Canvas canvas(24, 24, RGB(0, 128, 0));
    // The area covers columns and rows 4 to 19. Canvas pixel (12, 12) is picture pixel (8, 8), in
    // the disc; (4, 4) and (19, 19) are picture pixels (0, 0) and (15, 15), black in the picture
    // and outside the circle.
    TQ2CTL_DrawMasked(canvas.dc, picture, mask, 4, 4, 16, 16);
    EXPECT_EQ(canvas.At(12, 12), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(4, 4), RGB(0, 128, 0));    // the corner keeps the background
    EXPECT_EQ(canvas.At(19, 19), RGB(0, 128, 0));
    EXPECT_EQ(canvas.At(2, 12), RGB(0, 128, 0));   // outside the area
    // No mask: a plain copy.
    TQ2CTL_DrawMasked(canvas.dc, picture, nullptr, 4, 4, 16, 16);
    // The corner that was green a moment ago now has the picture's black, so it was the mask that
    // kept it out before.
    EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 0));
    DeleteObject(picture);
}

TEST_F(Drawing, TilesCoverTheWholeClientArea) {
    HWND panel = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 30, owner, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    HBITMAP tile = SolidBitmap(16, 16, RGB(200, 10, 10));
    // Larger than the panel, so that tiles reaching past the client area can be seen and counted.
    Canvas canvas(80, 60, RGB(0, 0, 0));
    // The panel gives the size to cover, the DC receives the tiles. They start at 0, 16, 32 and 48
    // across and at 0 and 16 down. Whole tiles are drawn, so the paint ends at column 63 and row
    // 31, not at the panel's edge.
    TQ2CTL_TileBitmap(panel, canvas.dc, 0, 0, tile);
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 10, 10));
    EXPECT_EQ(canvas.At(50, 30), RGB(200, 10, 10));  // the client size plus one is covered
    EXPECT_EQ(canvas.At(63, 31), RGB(200, 10, 10));  // four columns, two rows
    EXPECT_EQ(canvas.At(64, 30), RGB(0, 0, 0));      // no further column
    EXPECT_EQ(canvas.At(30, 32), RGB(0, 0, 0));      // no further row
    // A null bitmap measures 0 by 0, and a loop that advances by the tile size would never end on
    // that. Returning at all is what is checked here.
    TQ2CTL_TileBitmap(panel, canvas.dc, 0, 0, nullptr);  // nothing to tile: no hang
    DeleteObject(tile);
    DestroyWindow(panel);
}

TEST_F(Drawing, BitmapsCopyAtTheirPlaceAndSize) {
    HBITMAP picture = SolidBitmap(6, 4, RGB(9, 99, 199));
    int width, height;
    TQ2CTL_BitmapSize(picture, &width, &height);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    Canvas canvas(20, 20, RGB(0, 0, 0));
    // Drawn at its own size, 6 by 4, from (3, 2): columns 3 to 8 and rows 2 to 5. The checks take
    // the first and last pixel inside, then the neighbours to the right and below.
    TQ2CTL_DrawBitmapWhole(canvas.dc, 3, 2, picture);
    EXPECT_EQ(canvas.At(3, 2), RGB(9, 99, 199));
    EXPECT_EQ(canvas.At(8, 5), RGB(9, 99, 199));
    EXPECT_EQ(canvas.At(9, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(8, 6), RGB(0, 0, 0));
    // Here the caller gives the size: 2 by 2 from (10, 10) ends at (11, 11). As the picture has a
    // single colour, this does not tell cutting from scaling.
    TQ2CTL_DrawBitmap(canvas.dc, picture, 10, 10, 2, 2);
    EXPECT_EQ(canvas.At(11, 11), RGB(9, 99, 199));
    EXPECT_EQ(canvas.At(12, 11), RGB(0, 0, 0));
    TQ2CTL_DrawBitmapWhole(canvas.dc, 0, 0, nullptr);  // none: nothing drawn
    // Width and height still hold 6 and 4 from the first call, so a sum of zero shows that a null
    // bitmap overwrites them instead of leaving them alone.
    TQ2CTL_BitmapSize(nullptr, &width, &height);
    EXPECT_EQ(width + height, 0);
    DeleteObject(picture);
}

TEST_F(Drawing, TextUsesTheStyleColourAndShadow) {
    Canvas plain(60, 30, RGB(1, 2, 3));
    // With an opaque background the text would also repaint the cells around its glyphs.
    SetBkMode(plain.dc, TRANSPARENT);
    TQ2CTL_DrawText(plain.dc, 0x0501u, 2, 2, "WWW");  // font 5, colour 1
    Canvas relief(60, 30, RGB(1, 2, 3));
    SetBkMode(relief.dc, TRANSPARENT);
    TQ2CTL_DrawText(relief.dc, STYLE_RELIEF | 0x0501u, 2, 2, "WWW");
    int coloured = 0, white = 0, whiteInPlain = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // Glyph shapes depend on the font, so pixels are counted and not probed at fixed
            // places; each comparison adds 0 or 1. Plain text must give no white at all, which
            // ties the white in the relief canvas to the shadow.
            coloured += plain.At(x, y) == Palette(1);
            whiteInPlain += plain.At(x, y) == Palette(15);
            white += relief.At(x, y) == Palette(15);
        }
    EXPECT_GT(coloured, 10);
    EXPECT_EQ(whiteInPlain, 0);
    EXPECT_GT(white, 0);
}
