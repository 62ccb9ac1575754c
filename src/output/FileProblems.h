#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zorv::platform {
class BoundedXmlReader;
}
namespace zorv::zip {
class ArchiveError;
}

namespace zorv::output {

// What is wrong with a data file that cannot be read, in the clerk's words, the same in the check of a file
// and in the messages of the merge. Each text is a clause in lower case, to follow a colon.
QString archiveProblem(const zip::ArchiveError& error);
// Where and how a document that is not well-formed, or beyond the bounds of every document, breaks: the reader
// stopped at its fault. Nothing for a well-formed document, or one refused for its type declaration.
std::optional<QString> documentDamage(const platform::BoundedXmlReader& reader);
// The damage of a document, read to its end; nothing when it is well-formed.
std::optional<QString> documentDamage(const QByteArray& document);

} // namespace zorv::output
