// The module's stock bitmaps, loaded by id from the instance it is started
// with: this program carries the plug-in's own resources.
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

class StockBitmaps : public WidgetTest {};

TEST_F(StockBitmaps, AllThirteenLoadWithTheirSizes) {
    const struct {
        int width, height;
    } sizes[13] = {{24, 16}, {24, 16}, {33, 23}, {33, 23}, {16, 16}, {16, 16}, {160, 96},
                   {32, 32}, {17, 128}, {15, 20}, {128, 17}, {20, 15}, {64, 64}};
    for (unsigned i = 0; i < 13; ++i) {
        ASSERT_NE(TQ2CTL_GetBitmap(i), nullptr) << 1500 + i;
        int width, height;
        TQ2CTL_BitmapSize(TQ2CTL_GetBitmap(i), &width, &height);
        EXPECT_EQ(width, sizes[i].width) << 1500 + i;
        EXPECT_EQ(height, sizes[i].height) << 1500 + i;
    }
}

TEST_F(StockBitmaps, TheLampButtonTakesTheLampSize) {
    HWND lamp = TQ2CTL_CreateLampButton(owner, 3, 0, 0, 0);
    ASSERT_NE(lamp, nullptr);
    RECT client;
    GetClientRect(lamp, &client);
    EXPECT_EQ(client.right, 24);
    EXPECT_EQ(client.bottom, 16);
}
