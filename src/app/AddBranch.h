#pragma once

#include "platform/MessageService.h"

#include <QString>

#include <optional>

namespace zorv::app {

// The own organisation of a branch installation: a branch (its PARENT_ID differs from its ID).
inline constexpr qlonglong OwnBranchId = 999000;
inline constexpr qlonglong OwnBranchParentId = 0;

inline const QString BranchNameMissing =
    QStringLiteral("Не введено наименование филиала.\r\nВведите полное наименование филиала.");

// Creates the branch's own organisation record with the name as typed (surrounding blanks kept) through a
// connection of its own. Returns the refusal message when the name holds nothing but blanks and control
// characters; database errors throw platform::Error.
std::optional<platform::Message> createOwnBranch(const QString& programDir, const QString& name);

} // namespace zorv::app
