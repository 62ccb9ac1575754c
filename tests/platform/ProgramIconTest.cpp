/*
 * Checks that the program icon lists each square size from 16 to 256 pixels and gives a non-null
 * image at it.
 */
#include "platform/ui/ProgramIcon.h"

#include <gtest/gtest.h>

TEST(ProgramIcon, ComesInTheSizesDesktopsUse)
{
    const QIcon icon = zorv::platform::programIcon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_FALSE(icon.pixmap(size).toImage().isNull()) << size;
    }
}
