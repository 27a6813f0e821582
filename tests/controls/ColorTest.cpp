#include "controls/Color.h"

#include <gtest/gtest.h>

TEST(Color, TColorIsBlueGreenRed) {
    struct Case {
        TColor color;
        int red, green, blue;
    };
    const std::vector<Case> cases = {
        {0xC06000, 0, 96, 192}, {0x000050, 80, 0, 0},  {clRed, 255, 0, 0},
        {clLime, 0, 255, 0},    {0x401800, 0, 24, 64}, {0xFF123456, 0x56, 0x34, 0x12},
    };
    for (const auto& c : cases) {
        const QColor q = ToQColor(c.color);
        EXPECT_EQ(q.red(), c.red) << std::hex << c.color;
        EXPECT_EQ(q.green(), c.green) << std::hex << c.color;
        EXPECT_EQ(q.blue(), c.blue) << std::hex << c.color;
        EXPECT_EQ(q.alpha(), 255) << std::hex << c.color;
    }
}
