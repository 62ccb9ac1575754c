#pragma once

#include "control/ProtocolTable.h"

#include <ostream>

namespace zorv::control {

// Readable protocol rows in the messages of failed expectations.
inline void PrintTo(const ProtocolRow& row, std::ostream* os)
{
    *os << "{" << row.id << ", " << row.formId << ", " << row.sectionId << ", " << row.strk << ", \""
        << row.name.toStdString() << "\", \"" << row.err.toStdString() << "\", rule " << row.rule << "}";
}

} // namespace zorv::control
