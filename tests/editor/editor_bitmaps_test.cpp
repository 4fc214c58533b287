// Every bitmap resource the editor and the widget library load is in the
// built library, at its size and colour depth as the bitmap list gives them.
#include "resources/bitmap_list.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

TEST_F(EditorTest, EveryBitmapResourceHasItsSizeAndDepth) {
    for (const BitmapInfo& expected : kBitmapList) {
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(PluginModule(), MAKEINTRESOURCEA(expected.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << expected.id;
        DIBSECTION section;
        ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section)) << expected.id;
        EXPECT_EQ(section.dsBmih.biWidth, expected.width) << expected.id;
        EXPECT_EQ(std::abs(section.dsBmih.biHeight), expected.height) << expected.id;
        EXPECT_EQ(section.dsBmih.biBitCount, expected.bits) << expected.id;
        DeleteObject(bitmap);
    }
}

// The knobs are drawn through a round mask by OR-ing them onto the panel:
// outside their circle they must be pure black.
TEST_F(EditorTest, KnobPicturesAreBlackOutsideTheirCircle) {
    for (int id : {509, 612, 1507}) {
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(PluginModule(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << id;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (POINT corner : {POINT{0, 0}, POINT{31, 0}, POINT{0, 31}, POINT{31, 31}, POINT{2, 2}})
            EXPECT_EQ(GetPixel(dc, corner.x, corner.y), RGB(0, 0, 0)) << id << " at " << corner.x << "," << corner.y;
        EXPECT_NE(GetPixel(dc, 16, 16), RGB(0, 0, 0)) << id;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST_F(EditorTest, LibraryCarriesItsVersionInformation) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(PluginModule(), path, MAX_PATH), 0u);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    char* product = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(product, "Nimbo-V1");
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
}

}  // namespace
}  // namespace editor_test
