#include "platform/Version.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(Version, TextOfTheFourNumbers) {
    EXPECT_EQ(VersionText(0, 9, 0, 6), "Version 0.9  Release 0  Build 6");
    EXPECT_EQ(VersionText(1, 10, 2, 307), "Version 1.10  Release 2  Build 307");
    EXPECT_EQ(ProgramVersionText(), "Version 0.9  Release 0  Build 6") << "the project's 0.9.0.6";
}

TEST(Version, BuildDateIsMonthDayYearAndTime) {
    const QRegularExpression form(R"(^[A-Z][a-z]{2} [ \d]\d \d{4} \d\d:\d\d:\d\d$)");
    EXPECT_TRUE(form.match(BuildDateText()).hasMatch()) << qPrintable(BuildDateText());
}

} // namespace
