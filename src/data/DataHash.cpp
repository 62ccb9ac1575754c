#include "data/DataHash.h"

#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"
#include "platform/NumberText.h"

#include <QCryptographicHash>

namespace zorv::data {

QString GetHash(data::Connection& db, qlonglong inst, bool typeReport)
{
    const QString organisationRows = QStringLiteral("SELECT ") + data::valueColumnList() +
                                     QStringLiteral(" FROM T_DATA AS D WHERE D.ID = ? AND D.ID_FORM = ? AND ") +
                                     data::filledRowCondition(QStringLiteral("D")) +
                                     QStringLiteral(" ORDER BY D.ID, D.ID_FORM, D.ID_SECTION, D.ID_ROW, D.Dic_Val");
    const QString consolidatedRows =
        QStringLiteral("SELECT ") + data::valueColumnList(u"Sum(D.%1)") +
        QStringLiteral(" FROM T_DATA AS D INNER JOIN T_INSTITUTION AS I ON D.ID = I.ID "
                       "WHERE I.PARENT_ID = ? AND D.ID_FORM = ? AND ") +
        data::filledRowCondition(QStringLiteral("D")) +
        QStringLiteral(" GROUP BY I.PARENT_ID, D.ID_FORM, D.ID_SECTION, D.ID_ROW, D.Dic_Val"
                       " ORDER BY I.PARENT_ID, D.ID_FORM, D.ID_SECTION, D.ID_ROW, D.Dic_Val");

    data::Statement rows = db.prepare(typeReport ? consolidatedRows : organisationRows);
    rows.bindAll({inst, data::ReportDatabase::FormId});
    QString text;
    while (rows.next()) {
        for (int column = 0; column < rows.columnCount(); ++column)
            text += number::fileText(rows.value(column).toDouble());
    }
    return text;
}

QString MD5(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace zorv::data
