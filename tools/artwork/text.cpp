/*
 * Measures and draws text by rendering glyphs with FreeType and plotting their coverage on a
 * canvas. LoadFaces has to run first, because the library handle and the faces are shared state;
 * text in a face that isn't loaded has width 0 and draws nothing. Layout does the walking for both
 * jobs: DrawText runs it once to measure and once to plot, so alignment and drawing agree.
 */
#include "tools/artwork/text.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <string>

namespace {

FT_Library library = nullptr;
FT_Face faces[kFaceKinds] = {};

const char* const kFaceFiles[kFaceKinds] = {
    "DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf",
    "DejaVuSansCondensed-Bold.ttf",
    "DejaVuSansMono-Bold.ttf",
};

// Walks the text, calling draw for every glyph bitmap at its pen position.
template <typename Draw>
float Layout(FaceKind kind, int pixelSize, const char* text, float tracking, Draw draw) {
    FT_Face face = faces[kind];
    if (!face) return 0.0f;
    // The face is shared between calls, so its size is set again on each walk.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    float pen = 0.0f;
    FT_UInt previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Each byte is looked up as one character code, so a multi-byte UTF-8 character would come
        // out as several glyphs.
        FT_UInt glyph = FT_Get_Char_Index(face, *p);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            // FreeType counts in 64ths of a pixel: a kerning of -32 moves the pen back by half a
            // pixel.
            pen += kern.x / 64.0f;
        }
        // The slot is overwritten by the next load, so draw must use the bitmap at once. A glyph
        // that fails to load takes no space.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
            draw(face->glyph, pen);
            pen += face->glyph->advance.x / 64.0f + tracking;
        }
        previous = glyph;
    }
    // Tracking was added after the last glyph too, so one is taken off: three glyphs at 0.7 keep
    // two gaps, 1.4 in all.
    return pen - (*text ? tracking : 0.0f);
}

}  // namespace

int LoadFaces(const char* fontFolder) {
    if (!library && FT_Init_FreeType(&library) != 0) return 0;
    int ok = 1;
    for (int i = 0; i < kFaceKinds; ++i) {
        std::string path = std::string(fontFolder) + "/" + kFaceFiles[i];
        // Faces already loaded are kept, so a second call retries just the missing ones. One
        // failure doesn't stop the others from loading.
        if (!faces[i] && FT_New_Face(library, path.c_str(), 0, &faces[i]) != 0) {
            faces[i] = nullptr;
            ok = 0;
        }
    }
    return ok;
}

void FreeFaces() {
    for (FT_Face& face : faces)
        if (face) {
            FT_Done_Face(face);
            face = nullptr;
        }
    // The faces go first, since closing the library destroys any that remain. The cleared pointers
    // allow a second call or a fresh LoadFaces.
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

int TextWidth(FaceKind face, int pixelSize, const char* text, float tracking) {
    return static_cast<int>(std::lround(Layout(face, pixelSize, text, tracking, [](FT_GlyphSlot, float) {})));
}

int DrawText(Canvas* canvas, FaceKind face, int pixelSize, float x, int baseline, const char* text, Rgb colour,
             TextAlign align, float tracking, float alpha) {
    float width = Layout(face, pixelSize, text, tracking, [](FT_GlyphSlot, float) {});
    float left = x;
    if (align == kAlignCentre) left = x - width * 0.5f;
    if (align == kAlignRight) left = x - width;
    // Starts on a whole pixel: centred at 19 with width 15, the edge 11.5 becomes 12.
    left = std::floor(left + 0.5f);
    Layout(face, pixelSize, text, tracking, [&](FT_GlyphSlot slot, float pen) {
        const FT_Bitmap& bitmap = slot->bitmap;
        int ox = static_cast<int>(std::floor(left + pen + 0.5f)) + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
        // subtraction.
        int oy = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // One byte per pixel, 0 to 255. Rows are pitch bytes apart, which can be more than
                // the width.
                float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                Plot(canvas, ox + static_cast<int>(col), oy + static_cast<int>(row), colour, coverage * alpha);
            }
    });
    return static_cast<int>(std::lround(width));
}

int PrintLabel(Canvas* canvas, FaceKind face, int pixelSize, float x, int baseline, const char* text, Rgb colour,
               TextAlign align, float tracking) {
    // The shadow goes first so that the text covers it where they overlap.
    DrawText(canvas, face, pixelSize, x, baseline + 1, text, {0, 0, 0}, align, tracking, 0.55f);
    return DrawText(canvas, face, pixelSize, x, baseline, text, colour, align, tracking);
}
