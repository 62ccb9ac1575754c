/*
 * Judges whether a row's building kind and values may be stored, and words the row's place for
 * messages. The refusals are returned as text, not thrown, so a caller can report or raise them as
 * it needs. The dictionary is read once and passed in, which spares a query for each row checked.
 */
#include "data/ValueRowRules.h"

#include "data/ValueColumns.h"

namespace zorv::data {

BuildingKinds readBuildingKinds(Connection& db)
{
    BuildingKinds kinds;
    Statement rows = db.prepare(QStringLiteral("SELECT ID_DIC, NAME FROM T_DIC_Building"));
    while (rows.next())
        kinds.insert(rows.value(0).toLongLong(), rows.value(1).toString());
    return kinds;
}

// Each group's numbering restarts at 1 by subtraction: section 7 is "2.2" and 13 is "3.1". A
// number outside 1 to 17 is shown as it is, so a message can still name it.
QString sectionLabel(int section)
{
    if (section >= 1 && section <= 5)
        return QStringLiteral("1.%1").arg(section);
    if (section >= 6 && section <= 12)
        return QStringLiteral("2.%1").arg(section - 5);
    if (section >= 13 && section <= 17)
        return QStringLiteral("3.%1").arg(section - 12);
    return QString::number(section);
}

QString rowPlace(int section, int row)
{
    const QString place = QStringLiteral("раздел ") + sectionLabel(section);
    return row > 0 ? place + QStringLiteral(", строка %1").arg(row, 2, 10, QLatin1Char('0')) : place;
}

std::optional<QString> kindRefusal(int section, qlonglong kind, const BuildingKinds& kinds)
{
    if (section != BuildingsSection) {
        if (kind == 0)
            return std::nullopt;
        const QString buildings = sectionLabel(BuildingsSection);
        // The second placeholder stands twice in the text, and one arg call fills both.
        return QStringLiteral("DIC_VAL=%1 вне раздела %2: вид здания указывается только в разделе %2")
            .arg(kind)
            .arg(buildings);
    }
    if (kinds.contains(kind))
        return std::nullopt;
    return QStringLiteral("неизвестный вид здания DIC_VAL=%1").arg(kind);
}

std::optional<QString> valueRefusal(double value)
{
    // The smallest value with one whole digit too many, 10^MaxWholeDigits.
    constexpr double FirstTooLarge = [] {
        // Multiplied out because std::pow cannot be relied on in a constant expression; 10^10 is
        // exact in a double.
        double power = 1;
        for (int i = 0; i < MaxWholeDigits; ++i)
            power *= 10;
        return power;
    }();
    if (!(value >= 0)) // NaN too
        return messages::ValueOutOfRange;
    // 9999999999.99 passes, 10000000000 does not, and neither does infinity.
    if (value >= FirstTooLarge)
        return messages::ValueTooLarge;
    return std::nullopt;
}

} // namespace zorv::data
