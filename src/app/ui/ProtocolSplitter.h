#pragma once

#include <QSplitter>

namespace zorv::app {

// The splitter between the section pages above and the control protocol below. It keeps the protocol's share of
// the height as the clerk last left it, and gives the protocol that share each time it opens.
class ProtocolSplitter : public QSplitter
{
    Q_OBJECT

public:
    ProtocolSplitter(QWidget* pages, QWidget* protocol, QWidget* parent);

    // Gives the protocol, just shown, its share of the height; `pageNeeds` is the height the page in view needs to
    // keep its tab, titles and six rows.
    void shareWithProtocol(int pageNeeds);

private:
    QWidget* m_protocol;
    double m_share = 0.35;
    bool m_shareByClerk = false;
};

} // namespace zorv::app
