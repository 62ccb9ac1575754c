#include "app/ui/TfrmData.h"

#include "app/Startup.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"

#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>

namespace zorv::app {

TfrmData::TfrmData(const QString& programDir, QWidget* parent)
    : QMainWindow(parent)
    , m_programDir(programDir)
    , m_tree(new QTreeWidget(this))
{
    setWindowTitle(Title);
    m_tree->setObjectName(QStringLiteral("List_Inst"));
    m_tree->setHeaderLabels({QStringLiteral("Образовательная организация"), QStringLiteral("Код")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setStretchLastSection(false);
    setCentralWidget(m_tree);
    DbActivate();
}

void TfrmData::DbActivate()
{
    m_tree->clear();
    try {
        const std::unique_ptr<data::Connection> db = data::ReportDatabase::open(m_programDir);
        data::Statement list = db->openSavedQuery(QStringLiteral("Q_INSTITUTION"));
        QHash<qlonglong, QTreeWidgetItem*> heads;
        QList<std::pair<qlonglong, QTreeWidgetItem*>> branches;
        while (list.next()) {
            auto* item = new QTreeWidgetItem({list.value(QStringLiteral("NAME")).toString(),
                                              list.value(QStringLiteral("ID")).toString()});
            const qlonglong id = list.value(QStringLiteral("ID")).toLongLong();
            const qlonglong parent = list.value(QStringLiteral("PARENT_ID")).toLongLong();
            if (id == parent)
                heads.insert(id, item);
            else
                branches.append({parent, item});
            if (id == parent)
                m_tree->addTopLevelItem(item);
        }
        for (const auto& [parent, item] : branches) {
            if (QTreeWidgetItem* head = heads.value(parent))
                head->addChild(item);
            else
                m_tree->addTopLevelItem(item);
        }
        m_tree->expandAll();
        m_tree->resizeColumnToContents(1);
    } catch (const Error& error) {
        showMessage(captions::Error, messages::ConnectionFailedPrefix + error.message(), MessageIcon::Warning);
    }
}

} // namespace zorv::app
