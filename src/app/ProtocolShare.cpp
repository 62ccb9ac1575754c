/*
 * Works out the protocol's height in two clamps: down to what the page leaves, then up to the
 * minimum.
 */
#include "app/ProtocolShare.h"

#include <algorithm>

namespace zorv::app {

int protocolHeight(int total, double share, bool clerksShare, int pageNeeds, int protocolMinimum)
{
    const int wanted = static_cast<int>(total * share);
    const int leftByPage = clerksShare ? wanted : total - pageNeeds;
    // With 600 in all, share 0.5, page needs 400 and minimum 100, the program's share gives
    // min(300, 200) = 200.
    return std::max(std::min(wanted, leftByPage), std::min(protocolMinimum, total));
}

} // namespace zorv::app
