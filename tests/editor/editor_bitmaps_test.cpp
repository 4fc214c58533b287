// Every bitmap resource the editor and the widget library load is in the
// built library, at its size and colour depth.
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

struct BitmapCase {
    int id;
    int width, height;
    int bits;  // 8 for 256 colours, 4 for 16
};

const BitmapCase kBitmaps[] = {
    {500, 549, 106, 8}, {501, 200, 55, 8},  {502, 28, 23, 8},   {503, 28, 23, 8},   {504, 28, 23, 8},
    {505, 28, 23, 8},   {506, 28, 23, 8},   {507, 28, 23, 8},   {508, 376, 105, 8}, {509, 32, 32, 8},
    {510, 340, 299, 8}, {511, 106, 106, 8}, {512, 106, 106, 8}, {513, 106, 106, 8}, {514, 106, 106, 8},
    {515, 106, 106, 8}, {520, 106, 106, 8}, {530, 200, 20, 8},  {531, 200, 20, 8},  {532, 200, 20, 8},
    {533, 200, 20, 8},  {534, 200, 52, 8},  {535, 200, 52, 8},  {536, 54, 20, 8},   {537, 200, 20, 8},
    {538, 200, 20, 8},  {539, 200, 20, 8},  {540, 17, 220, 8},  {541, 500, 349, 8}, {542, 17, 20, 8},
    {543, 18, 20, 8},   {544, 17, 20, 8},   {545, 17, 20, 8},   {546, 18, 19, 8},   {550, 565, 399, 8},
    {612, 32, 32, 8},   {613, 248, 96, 8},  {614, 19, 15, 8},   {615, 19, 15, 8},   {1500, 24, 16, 8},
    {1501, 24, 16, 8},  {1502, 33, 23, 8},  {1503, 33, 23, 8},  {1504, 16, 16, 8},  {1505, 16, 16, 8},
    {1506, 160, 96, 4}, {1507, 32, 32, 8},  {1508, 17, 128, 8}, {1509, 15, 20, 8},  {1510, 128, 17, 8},
    {1511, 20, 15, 8},  {1512, 64, 64, 8},
};

TEST_F(EditorTest, EveryBitmapResourceHasItsSizeAndDepth) {
    for (const BitmapCase& expected : kBitmaps) {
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
