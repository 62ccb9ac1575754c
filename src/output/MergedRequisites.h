#pragma once

#include "data/Connection.h"
#include "output/BranchDataFile.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace zorv::output {

// A requisite of a branch that a merge changes: the field, its caption, the value the head database holds
// and the value of the file, as texts.
struct RequisiteChange
{
    QString field;
    QString caption;
    QString now;
    QString file;

    bool operator==(const RequisiteChange&) const = default;
};

// The requisites a merge writes for a branch, one value per organisationFields() in the type of the
// organisation table's column, and what differs from the head database's.
struct MergedRequisites
{
    QVariantList values;
    QList<RequisiteChange> changes;
};

// A branch installation's clerk is never asked for most requisites, so the file leaves them empty: a value
// the file gives wins, an empty one keeps the head's stored value. ID and PARENT_ID are the caller's.
// stored and incoming hold one value per organisationFields(), null (or blank text) where empty.
MergedRequisites mergeRequisites(const QVariantList& stored, const QVariantList& incoming);

// The stored requisites of an organisation, one value per organisationFields(); all null when there is none.
QVariantList storedRequisites(data::Connection& db, qlonglong organisationId);
// The file organisation's requisites in the types of the organisation table's columns. Throws platform::Error
// when a value does not fit its column.
QVariantList fileRequisites(data::Connection& db, const FileOrganisation& organisation);

// How a requisite is called to the clerk.
QString requisiteCaption(const QString& field);

} // namespace zorv::output
