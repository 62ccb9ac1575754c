#pragma once

#include "data/Connection.h"
#include "platform/MessageService.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv::requisites {

// One row of a requisite dictionary as a drop-down offers it.
struct DictionaryEntry
{
    qlonglong id = 0;
    QString text;
};

// The stored requisites of one organisation, keyed by column name as T_INSTITUTION declares it.
QMap<QString, QVariant> readRequisites(data::Connection& db, qlonglong organisation);

// The entries a classification drop-down offers for a column (OKOPF, OKFS, OKOGU, VID_OU, TYPE_OU, KAT_OU).
QList<DictionaryEntry> dictionaryEntries(data::Connection& db, const QString& column);

// Writes the changed requisites of one organisation in one transaction. Values are given as the editors hold them
// (text, an ID, a date or a null value) and converted to the column's declared type; a column that is no
// requisite of the window is refused. Throws zorv::Error.
void saveRequisites(data::Connection& db, qlonglong organisation, const QMap<QString, QVariant>& changes);

// The refusal of an empty short name, or nothing when the name may be stored.
std::optional<Message> emptyNameRefusal(const QString& name);

// The refusal of a typed "Дата составления документа" that is no date (31.02.2018, 2.12.2018).
Message invalidDateRefusal(const QString& typed);

Message addBranchRefusal(const QString& supportPhone, const QString& supportMail);
Message deleteBranchRefusal();

} // namespace zorv::requisites
