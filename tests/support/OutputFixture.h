/*
 * Seeds a program folder's report database with single rows, one helper for an organisation and
 * one for a row of form values, both through bound parameters.
 */
#pragma once

#include "data/FormEdition.h"
#include "support/ProgramFolder.h"

#include <QString>
#include <QVariantList>

namespace zorv::test {

// Organisations and values written straight into a program folder's database.
inline void addOrganisation(data::Connection& db, qlonglong id, qlonglong parentId, const QString& name,
                            const QString& inn, const QString& orgType = {})
{
    // An empty inn or orgType is bound as an invalid QVariant, not as empty text.
    db.exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, INN, ORG_TYPE) VALUES (?, ?, ?, ?, ?)"),
            {id, parentId, name, inn.isEmpty() ? QVariant() : QVariant(inn),
             orgType.isEmpty() ? QVariant() : QVariant(orgType)});
}

// One T_DATA row; values are GR3, GR4, ... and the rest 0.
inline void putRow(data::Connection& db, qlonglong id, int section, int row, int kind, const QList<double>& values)
{
    QVariantList parameters{id, data::CurrentForm.id, section, row, kind};
    // Pads to the eleven columns GR3 to GR13: values {5, 7} give GR3 = 5, GR4 = 7 and nine zeros,
    // and anything past the eleventh is dropped. With the five keys that fills the sixteen
    // placeholders.
    for (int i = 0; i < 11; ++i)
        parameters << (i < values.size() ? values[i] : 0.0);
    db.exec(QStringLiteral(
                "INSERT OR REPLACE INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, "
                "GR7, GR8, GR9, GR10, GR11, GR12, GR13) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            parameters);
}

} // namespace zorv::test
