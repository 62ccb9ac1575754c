#include "app/ProtocolShare.h"

#include <gtest/gtest.h>

using zorv::app::protocolHeight;

// The protocol opens with the program's share unless the page would keep fewer than its six rows, or with the
// share the clerk gave it; it keeps its smallest height.
TEST(ProtocolShare, ThePageKeepsItsRowsAtEveryFont)
{
    const struct
    {
        int total;
        double share;
        bool clerksShare;
        int pageNeeds;
        int expected;
    } cases[] = {
        {600, 0.35, false, 300, 210}, // the share leaves the page enough
        {600, 0.50, false, 400, 200}, // a large font: the page's need wins
        {600, 0.50, true, 400, 300},  // unless the clerk gave the protocol that share
        {600, 0.50, false, 560, 80},  // the page cannot have it all: the protocol keeps its smallest height
        {60, 0.50, false, 560, 60},   // a window smaller than the protocol's smallest height
        {600, 0.0, true, 300, 80},
    };
    for (const auto& c : cases)
        EXPECT_EQ(protocolHeight(c.total, c.share, c.clerksShare, c.pageNeeds, 80), c.expected)
            << c.total << ' ' << c.share << ' ' << c.pageNeeds;
}
