// The module's stock bitmaps, loaded by id from the instance it is started
// with: this program carries the plug-in's own resources.
#include "resources/bitmap_list.h"
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

class StockBitmaps : public WidgetTest {};

TEST_F(StockBitmaps, AllThirteenLoadWithTheirSizes) {
    unsigned count = 0;
    for (const BitmapInfo& info : kBitmapList) {
        if (info.owner != kBitmapStock) continue;
        ++count;
        HBITMAP bitmap = TQ2CTL_GetBitmap(static_cast<unsigned>(info.id - TQ2CTL_FIRST_BITMAP_ID));
        ASSERT_NE(bitmap, nullptr) << info.id;
        int width, height;
        TQ2CTL_BitmapSize(bitmap, &width, &height);
        EXPECT_EQ(width, info.width) << info.id;
        EXPECT_EQ(height, info.height) << info.id;
    }
    EXPECT_EQ(count, static_cast<unsigned>(TQ2CTL_BITMAP_COUNT));
}

TEST_F(StockBitmaps, TheLampButtonTakesTheLampSize) {
    HWND lamp = TQ2CTL_CreateLampButton(owner, 3, 0, 0, 0);
    ASSERT_NE(lamp, nullptr);
    RECT client;
    GetClientRect(lamp, &client);
    EXPECT_EQ(client.right, 24);
    EXPECT_EQ(client.bottom, 16);
}
