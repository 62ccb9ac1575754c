#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace zorv::requisites {

// Which typed characters an editor of the requisites takes.
enum class KeyFilter {
    Any,
    Digits,  // registration and territory codes: digits, space, backspace
    Phone,   // telephone numbers: digits, space, backspace, "(", ")", "-"
    NoEnter, // postal address and full name: everything but Enter
};

// How the window edits a column of T_INSTITUTION.
enum class EditorKind { Line, Text, Choice, Date };

// Whether the editor may be changed for the head organisation, for a branch, or for both.
enum class EditableFor { Both, HeadOnly, BranchOnly };

struct RequisiteField
{
    QString column; // as T_INSTITUTION declares it
    QString caption;
    EditorKind kind = EditorKind::Line;
    KeyFilter keys = KeyFilter::Any;
    EditableFor editable = EditableFor::Both;
    int maxLength = 0; // characters; 0 for none
};

// The edited requisites in the order the window shows them.
const QList<RequisiteField>& requisiteFields();
// The field of a column (case-insensitive), or nullptr.
const RequisiteField* findRequisiteField(const QString& column);

KeyFilter keyFilterFor(const QString& column);
// Whether the editor of `filter` takes the typed character; backspace (code 8) passes every filter.
bool acceptsCharacter(KeyFilter filter, QChar typed);

bool isEditable(const RequisiteField& field, bool head);

} // namespace zorv::requisites
