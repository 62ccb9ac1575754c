/*
 * Turns the value columns of filled rows into one run of number texts and takes its MD5. The text
 * comes either from a query, for one organisation or summed over a parent's organisations, or from
 * rows that a caller feeds in. Both ways share the same row formatting and digest step, so equal
 * values in equal order give equal hashes. The summing class must therefore repeat the query's
 * grouping and order exactly, and gives no digest where it can't.
 */
#include "data/DataHash.h"

#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"
#include "platform/NumberText.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>

#include <array>
#include <cmath>

namespace zorv::data {

namespace {

// The hash text in its single bytes: the number texts are ASCII, so the bytes are the text's Latin-1 form.
QByteArray hashText(data::Connection& db, qlonglong inst, bool typeReport)
{
    // The sort order is part of the hash: the same rows in another order would give another text
    // and so another digest.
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

    // Both queries take the same two parameters in the same order, the organisation or parent and
    // then the form, so one bindAll serves either.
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

HashRowTexts::HashRowTexts(std::span<const std::optional<double>, ValueColumnCount> values)
{
    // Each entry is the offset where a column's text begins, and the extra last one is the total
    // length. Texts of 1, 4 and 2 bytes give 0, 1, 5, 7, so column 1 is the 4 bytes from offset 1.
    m_starts[0] = 0;
    for (int column = 0; column < ValueColumnCount; ++column)
        m_starts[column + 1] =
            m_starts[column] + number::writeFileText(m_bytes + m_starts[column], values[column].value_or(0));
}

void appendHashRow(QByteArray& text, std::span<const std::optional<double>, ValueColumnCount> values)
{
    text.append(HashRowTexts(values).row());
}

QString hashOfText(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

void ConsolidatedHash::add(qlonglong organisationId, const QVariant& section, const QVariant& row, const QVariant& kind,
                           std::span<const std::optional<double>, ValueColumnCount> values)
{
    const auto whole = [](const QVariant& key) { return key.typeId() == QMetaType::LongLong; };
    // Equal IDs pass, as one organisation has many rows; only a step back breaks the order. Once
    // false, m_summable stays false for the life of the object.
    if (organisationId < m_lastOrganisation || !whole(section) || !whole(row) || !whole(kind))
        m_summable = false;
    m_lastOrganisation = organisationId;
    if (!m_summable)
        return;
    // A key met for the first time gets an array of zeros, so its first row needs no special case.
    std::array<double, ValueColumnCount>& sums =
        m_sums[std::tuple(section.toLongLong(), row.toLongLong(), kind.toLongLong())];
    for (int column = 0; column < ValueColumnCount; ++column) {
        // Columns before this one may already be added, but the partial sums are never used,
        // because digest checks m_summable first.
        if (!values[column]) {
            m_summable = false;
            return;
        }
        sums[column] += *values[column];
    }
}

std::optional<QString> ConsolidatedHash::digest() const
{
    if (!m_summable)
        return std::nullopt;
    QByteArray text;
    std::array<std::optional<double>, ValueColumnCount> row;
    // The map runs by section, row and kind, the same order as the consolidated query, where
    // parent and form are constant.
    for (const auto& [key, sums] : m_sums) {
        for (int column = 0; column < ValueColumnCount; ++column) {
            // The engine gives a sum that is no number as NULL.
            if (std::isnan(sums[column]))
                return std::nullopt;
            row[column] = sums[column];
        }
        appendHashRow(text, row);
    }
    return hashOfText(text);
}

bool ConsolidatedHash::sumsAsTheEngine()
{
    // Asks the library loaded at run time, not the header compiled against. The number is major *
    // 1000000 + minor * 1000 + patch, so 3.43.0 is 3043000 and 3.42.0, at 3042000, still passes.
    return sqlite3_libversion_number() < 3043000;
}

QString dataHashText(data::Connection& db, qlonglong inst, bool typeReport)
{
    return QString::fromLatin1(hashText(db, inst, typeReport));
}

QString md5Digest(const QString& s)
{
    // Latin-1 maps each byte to one character and back, so the digest of dataHashText's result
    // equals dataHash for the same arguments.
    return hashOfText(s.toLatin1());
}

QString dataHash(data::Connection& db, qlonglong inst, bool typeReport)
{
    return hashOfText(hashText(db, inst, typeReport));
}

} // namespace zorv::data
