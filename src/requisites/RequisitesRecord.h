#pragma once

#include "data/Connection.h"
#include "platform/MessageService.h"
#include "requisites/RequisiteFields.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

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

// The field of a requisite column (in any case); throws platform::Error naming the column when the window edits
// no such requisite.
const RequisiteField& requisiteOf(const QString& column);

// Writes the changed requisites of one organisation in one transaction. Values are given as the editors hold them
// (text, an ID, a date or a null value) and converted to the column's declared type; a column that is no
// requisite of the window is refused. Throws platform::Error.
void saveRequisites(data::Connection& db, qlonglong organisation, const QMap<QString, QVariant>& changes);

// The refusal of an empty short name, or nothing when the name may be stored.
std::optional<platform::Message> emptyNameRefusal(const QString& name);

// The refusal of a typed "Дата составления документа" that is no date (31.02.2018, 2.12.2018).
platform::Message invalidDateRefusal(const QString& typed);

// A date field's value from a typed text, as its editor holds it: nothing for a blank text, the date of
// "ДД.ММ.ГГГГ" (or "ГГГГ-ММ-ДД"), else the text itself, which judgeRequisiteEdits refuses.
QVariant typedDate(const QString& text);

// What becomes of one organisation's typed requisites when they are saved.
struct RequisiteEdits
{
    // A blank short name: nothing of the record is written, every typed change reverts.
    std::optional<platform::Message> refusal;
    // The date fields whose text is no date, in the window's order, each with its refusal: they keep the
    // stored date, and the other changes are written.
    QList<std::pair<QString, platform::Message>> revertedDates;
    // The typed values that differ from the stored ones: what saveRequisites writes.
    QMap<QString, QVariant> changes;
};

// Judges the typed requisites (keyed by column as requisiteFields() names them, valued as the editors hold
// them) against the organisation's stored record (as readRequisites gives it) before anything is written.
RequisiteEdits judgeRequisiteEdits(const QMap<QString, QVariant>& stored, const QMap<QString, QVariant>& typed);

platform::Message addBranchRefusal(const QString& supportPhone, const QString& supportMail);
platform::Message deleteBranchRefusal();

} // namespace zorv::requisites
