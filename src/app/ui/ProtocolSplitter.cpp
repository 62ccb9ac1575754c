/*
 * Remembers the share of the height that the clerk gives the protocol by dragging the handle, and
 * turns it back into pixel heights when asked.
 */
#include "app/ui/ProtocolSplitter.h"

#include "app/ProtocolShare.h"

#include <algorithm>

namespace zorv::app {

ProtocolSplitter::ProtocolSplitter(QWidget* pages, QWidget* protocol, QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
    , m_protocol(protocol)
{
    setObjectName(QStringLiteral("pageSplitter"));
    setChildrenCollapsible(false);
    addWidget(pages);
    addWidget(protocol);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    // Setting sizes in code does not raise this signal, so shareWithProtocol leaves the share
    // alone. Heights of 600 and 200 give 200 / 800 = 0.25.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const QList<int> shares = sizes();
        if (shares.value(0) + shares.value(1) > 0 && m_protocol->isVisible()) {
            m_share = double(shares.value(1)) / (shares.value(0) + shares.value(1));
            m_shareByClerk = true;
        }
    });
}

void ProtocolSplitter::shareWithProtocol(int pageNeeds)
{
    const QList<int> shares = sizes();
    // The sizes may not yet add up to the full height, so the larger figure counts.
    const int total = std::max(shares.value(0) + shares.value(1), height() - handleWidth());
    const int protocol = protocolHeight(total, m_share, m_shareByClerk, pageNeeds, m_protocol->minimumHeight());
    setSizes({total - protocol, protocol});
}

} // namespace zorv::app
