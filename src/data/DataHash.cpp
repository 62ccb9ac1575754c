#include "data/DataHash.h"

#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"
#include "platform/NumberText.h"

#include <QCryptographicHash>

#include <array>

namespace zorv::data {

namespace {

// The hash text in its single bytes: the number texts are ASCII, so the bytes are the text's Latin-1 form.
QByteArray hashText(data::Connection& db, qlonglong inst, bool typeReport)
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
    QByteArray text;
    std::array<std::optional<double>, ValueColumnCount> values;
    while (rows.next()) {
        for (int column = 0; column < ValueColumnCount; ++column)
            values[column] = rows.number(column);
        appendHashRow(text, values);
    }
    return text;
}

} // namespace

void appendHashRow(QByteArray& text, std::span<const std::optional<double>> values)
{
    for (const std::optional<double>& value : values)
        number::appendFileText(text, value.value_or(0));
}

QString hashOfText(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

QString GetHash(data::Connection& db, qlonglong inst, bool typeReport)
{
    return QString::fromLatin1(hashText(db, inst, typeReport));
}

QString MD5(const QString& s)
{
    return hashOfText(s.toLatin1());
}

QString dataHash(data::Connection& db, qlonglong inst, bool typeReport)
{
    return hashOfText(hashText(db, inst, typeReport));
}

} // namespace zorv::data
