#pragma once

#include "app/WorkingState.h"

#include <QComboBox>

class QBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv::app {

// The organisation chooser: a drop-down tree of head organisations with their branches under them.
// Heads and branches can both be chosen; the tree is read-only and shows ten rows when dropped down.
class OrganisationChooser : public QComboBox
{
    Q_OBJECT

public:
    explicit OrganisationChooser(QWidget* parent = nullptr);

    void setOrganisations(const QList<Organisation>& organisations);
    const QList<Organisation>& organisations() const { return m_organisations; }

    void setCurrentOrganisation(int index);
    // The chosen organisation, or nullptr when the list is empty.
    const Organisation* currentOrganisation() const;

    void showPopup() override;
    void hidePopup() override;
    bool isPoppedUp() const;
    QTreeWidget* tree() const { return m_tree; }

Q_SIGNALS:
    // The drop-down closed, whether or not the choice changed.
    void closedUp();
    // The chooser got the focus.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseItem(QTreeWidgetItem* item);
    QTreeWidgetItem* itemFor(int index) const;

    QList<Organisation> m_organisations;
    QWidget* m_popup = nullptr;
    QTreeWidget* m_tree = nullptr;
};

// Adds the band above the pages to the layout: the bold "Выбрать ОO", which drops the chooser down when clicked
// and hands it the keyboard by Alt and its underlined letter, then the chooser across the rest of the width.
OrganisationChooser* addChooserPanel(QBoxLayout* layout, QWidget* parent);

} // namespace zorv::app
