#pragma once

#include "data/Connection.h"
#include "data/ValueColumns.h"
#include "platform/NumberText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <tuple>

namespace zorv::data {

// The hash text of the entered values of form 447: the number texts of the value columns of every filled row,
// run together without separators. typeReport false: the rows of organisation `inst`; true: one row per
// section, row and building kind with the sums over `inst` and every organisation whose PARENT_ID is
// `inst` (the consolidated hash of a head organisation). Empty when there is no filled row.
QString dataHashText(data::Connection& db, qlonglong inst, bool typeReport);

// The MD5 digest of the text taken as single bytes, as 32 upper-case hexadecimal digits.
QString md5Digest(const QString& s);

// The data hash: MD5 of dataHashText.
QString dataHash(data::Connection& db, qlonglong inst, bool typeReport);

// For a reader that has the rows already (the output file): a filled row's part of the hash text, the number text
// of each value column with NULL as 0, and the data hash of a hash text so built.
void appendHashRow(QByteArray& text, std::span<const std::optional<double>, ValueColumnCount> values);
QString hashOfText(const QByteArray& text);

// A row's part of the hash text made once, for a reader that also writes the value texts elsewhere (the output
// document): the whole part and the number text of each column in it.
class HashRowTexts
{
public:
    explicit HashRowTexts(std::span<const std::optional<double>, ValueColumnCount> values);
    QByteArrayView row() const { return QByteArrayView(m_bytes, m_starts.back()); }
    QByteArrayView column(int index) const
    {
        return QByteArrayView(m_bytes + m_starts[index], m_starts[index + 1] - m_starts[index]);
    }

private:
    char m_bytes[number::FileTextCapacity * ValueColumnCount];
    std::array<int, ValueColumnCount + 1> m_starts;
};

// The consolidated data hash (dataHash(db, head, true)) worked out from rows a reader has at hand, for the output
// file, which reads every organisation's rows anyway: no second pass of the engine over the whole table with a
// grouping. The engine reads the rows for its grouping through the table's key, organisation by organisation, and
// adds a group's values in plain double arithmetic in that order, an order that shows in the last digits of a sum
// of fractions (1E15 - 1E15 + 0,3 is 0,3, 0,3 + 1E15 - 1E15 is 0,25); the sums here are taken in the same order.
class ConsolidatedHash
{
public:
    // A filled row of an organisation whose PARENT_ID is the head (the head's own rows when it is its own parent),
    // with its key as read. Organisations come by ascending ID.
    void add(qlonglong organisationId, const QVariant& section, const QVariant& row, const QVariant& kind,
             std::span<const std::optional<double>, ValueColumnCount> values);

    // The digest; nothing when it cannot be worked out here to the byte (organisations out of order, a key that
    // is no whole number, which the engine groups and orders by rules of its own, a value or sum that is no
    // finite number, or an engine that sums otherwise): then the engine's grouping gives it.
    std::optional<QString> digest() const;

    // Whether the engine sums as this class does: in plain double arithmetic. Engines from 3.43 on add a
    // compensation term, which changes their last digits; the digest is then left to the engine.
    static bool sumsAsTheEngine();

private:
    std::map<std::tuple<qint64, qint64, qint64>, std::array<double, ValueColumnCount>> m_sums;
    qlonglong m_lastOrganisation = std::numeric_limits<qlonglong>::min();
    bool m_summable = sumsAsTheEngine(); // false: the rows are not summed at all
};

} // namespace zorv::data
