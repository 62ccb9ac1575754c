/*
 * Keeps one organisation list in two views: the combo box's own flat items, which hold the choice,
 * and a tree in a popup that takes the place of the standard drop-down. A position in
 * m_organisations ties them together, being both the combo index and the number stored in each
 * tree item. A click or Enter in the tree sets the combo index, so it raises the same index
 * signals as the wheel or the arrow keys. Those other ways leave the tree behind, and showPopup
 * brings it into line before it opens.
 */
#include "app/ui/OrganisationChooser.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace zorv::app {

namespace {

// Holds the organisation's position in m_organisations, which is also its combo index.
constexpr int IndexRole = Qt::UserRole + 1;
// An upper limit: shorter lists get a lower popup, longer ones scroll.
constexpr int VisibleRows = 10;

// A label that reports clicks, for "Выбрать ОO".
class ClickableLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // A plain callback, so this local class needs no Q_OBJECT; it may stay empty.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (clicked)
            clicked();
    }
};

} // namespace

// The tree is built inside the popup, so m_popup has to stay declared before m_tree. The popup is
// a window of its own on the screen, yet still a child that the chooser deletes.
OrganisationChooser::OrganisationChooser(QWidget* parent)
    : QComboBox(parent)
    , m_popup(new QWidget(this, Qt::Popup))
    , m_tree(new QTreeWidget(m_popup))
{
    setObjectName(QStringLiteral("organisationChooser"));
    setEditable(false);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setHeaderHidden(true);
    // A screen reader names the dropped-down list by what it chooses.
    m_popup->setAccessibleName(QStringLiteral("Выбрать ОO"));
    m_tree->setAccessibleName(QStringLiteral("Выбрать ОO"));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setUniformRowHeights(true);
    // The tree is watched for its keys, the popup for being hidden; eventFilter tells the two
    // apart.
    m_tree->installEventFilter(this);
    m_popup->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { chooseItem(item); });
}

void OrganisationChooser::setOrganisations(const QList<Organisation>& organisations)
{
    // Clearing and refilling move the combo index, the first item added making it 0. Listeners
    // must not take that for a choice, so they hear nothing of the new list from here.
    const QSignalBlocker blocker(this);
    m_organisations = organisations;
    clear();
    m_tree->clear();

    const QIcon headIcon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon branchIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QHash<qlonglong, QTreeWidgetItem*> heads;
    for (int i = 0; i < organisations.size(); ++i) {
        const Organisation& organisation = organisations[i];
        // Added for heads and branches alike in list order, so that combo index i stays
        // organisation i.
        addItem(organisation.picture == 0 ? headIcon : branchIcon, organisation.name);
        if (!organisation.isHead())
            continue;
        // Every item is handed to the tree at once, which owns it from then on.
        auto* item = new QTreeWidgetItem({organisation.name});
        item->setData(0, IndexRole, i);
        item->setIcon(0, organisation.picture == 0 ? headIcon : branchIcon);
        item->setToolTip(0, organisation.name);
        // Heads go in first because a branch may stand before its head in the list. With head 5,
        // its branch and head 7 at positions 0, 1 and 2, this pass stores heads 5 and 7, and the
        // next hangs item 1 under item 0.
        heads.insert(organisation.id, item);
        m_tree->addTopLevelItem(item);
    }
    // Branches under their head; a branch whose head is not in the list stands at the top level.
    for (int i = 0; i < organisations.size(); ++i) {
        const Organisation& organisation = organisations[i];
        if (organisation.isHead())
            continue;
        auto* item = new QTreeWidgetItem({organisation.name});
        item->setData(0, IndexRole, i);
        item->setIcon(0, branchIcon);
        item->setToolTip(0, organisation.name);
        if (QTreeWidgetItem* head = heads.value(organisation.parentId))
            head->addChild(item);
        else
            m_tree->addTopLevelItem(item);
    }
    // Tree lines only when there is more than one organisation; every node expanded.
    m_tree->setRootIsDecorated(organisations.size() > 1);
    // Comes after both passes, since it expands only the items already there.
    m_tree->expandAll();
}

void OrganisationChooser::setCurrentOrganisation(int index)
{
    setCurrentIndex(index);
    // With an index that has no item, such as -1, the tree keeps its current item.
    if (QTreeWidgetItem* item = itemFor(index))
        m_tree->setCurrentItem(item);
}

const Organisation* OrganisationChooser::currentOrganisation() const
{
    const int index = currentIndex();
    // The pointer leads into m_organisations, so it must not be kept across the next
    // setOrganisations.
    return index >= 0 && index < m_organisations.size() ? &m_organisations[index] : nullptr;
}

QTreeWidgetItem* OrganisationChooser::itemFor(int index) const
{
    QTreeWidgetItemIterator it(m_tree);
    while (*it) {
        if ((*it)->data(0, IndexRole).toInt() == index)
            return *it;
        ++it;
    }
    return nullptr;
}

void OrganisationChooser::showPopup()
{
    if (m_organisations.isEmpty())
        return;
    // The font height gives a lower bound in case the tree's own hint is too small.
    const int rowHeight = qMax(m_tree->sizeHintForRow(0), fontMetrics().height() + 4);
    // Each organisation has one row, as the tree is opened fully expanded. With rows of 20 and a
    // frame of 1, 3 organisations give 62 pixels and 25 give 10 * 20 + 2 = 202.
    const int height =
        rowHeight * qMin(VisibleRows, static_cast<int>(m_organisations.size())) + 2 * m_tree->frameWidth();
    QPoint below = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Without room below, the popup moves up until its lower edge meets the chooser's top.
        if (below.y() + height > area.bottom())
            below.setY(mapToGlobal(QPoint(0, 0)).y() - height);
    }
    m_popup->setGeometry(QRect(below, QSize(width(), height)));
    // Also drops a row the arrow keys reached in an earlier opening that ended with Escape.
    if (QTreeWidgetItem* item = itemFor(currentIndex()))
        m_tree->setCurrentItem(item);
    m_popup->show();
    // Return and Escape reach eventFilter only while the tree has the focus.
    m_tree->setFocus();
}

void OrganisationChooser::hidePopup()
{
    m_popup->hide();
}

bool OrganisationChooser::isPoppedUp() const
{
    return m_popup->isVisible();
}

void OrganisationChooser::chooseItem(QTreeWidgetItem* item)
{
    // The index changes before the popup hides, so a listener to closedUp already finds the new
    // choice. Without an item the popup just closes.
    if (item)
        setCurrentIndex(item->data(0, IndexRole).toInt());
    hidePopup();
}

void OrganisationChooser::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    Q_EMIT entered();
}

bool OrganisationChooser::eventFilter(QObject* watched, QEvent* event)
{
    // Arrow keys pass through and move only the tree's current item; the combo index waits for
    // Enter. The keys handled here stop here.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            chooseItem(m_tree->currentItem());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
    }
    // Every way the drop-down closes (a choice, Escape, a click outside) ends here.
    if (watched == m_popup && event->type() == QEvent::Hide)
        Q_EMIT closedUp();
    return QComboBox::eventFilter(watched, event);
}

// The panel is created under the parent and owns the label and the chooser, so the returned
// pointer is not the caller's to delete.
OrganisationChooser* addChooserPanel(QBoxLayout* layout, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("chooserPanel"));
    panel->setMinimumHeight(41);
    auto* band = new QHBoxLayout(panel);
    band->setContentsMargins(8, 4, 8, 4);
    // Alt and the underlined letter put the keyboard on the chooser.
    auto* label = new ClickableLabel(QStringLiteral("&Выбрать ОO"), panel);
    label->setObjectName(QStringLiteral("chooseLabel"));
    label->setCursor(Qt::PointingHandCursor);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* chooser = new OrganisationChooser(panel);
    chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(chooser);
    chooser->setAccessibleName(QStringLiteral("Выбрать ОO"));
    label->clicked = [chooser] { chooser->showPopup(); };
    band->addWidget(label);
    band->addWidget(chooser, 1);
    layout->addWidget(panel);
    return chooser;
}

} // namespace zorv::app
