/*
 * Builds the about box without a parent and compares its caption, size, texts and pictures with
 * the expected values.
 */
#include "app/AboutBox.h"

#include "platform/Version.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, ShowsNameVersionBuildDateAndPictures) {
    TAboutBox box(nullptr);
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.size(), QSize(398, 255));
    EXPECT_EQ(box.Label1->text(), "Tamrix");
    EXPECT_EQ(box.Version->text(), "Version 0.9  Release 0  Build 6");
    // The date changes with each compilation, so it is compared with BuildDateText instead of a
    // literal.
    EXPECT_EQ(box.Date->text(), BuildDateText());
    EXPECT_EQ(box.Label4->text(),
              "Prophet VS and related logos are trademarks of Sequential Circuits Inc.");
    EXPECT_EQ(box.Image1->pixmap().size(), QSize(398, 46));
    EXPECT_EQ(box.Image2->pixmap().size(), QSize(189, 23));
}

} // namespace
