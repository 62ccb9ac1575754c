// Any bytes as the document of a file given to the check, against the dictionaries of the shipped database:
// a verdict for every one, with the reason when it cannot be read.

#include "output/DataFileCheck.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {
zorv::output::CheckDictionaries dictionaries;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    const zorv::test::ProgramFolder folder;
    dictionaries = zorv::output::CheckDictionaries::read(*folder.open());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zorv::output::FileCheck check = zorv::output::checkDataDocument(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), dictionaries);
    if (check.verdict == zorv::output::FileCheck::Verdict::Unreadable && check.error.isEmpty())
        __builtin_trap();
    zorv::output::verdictText(check);
    return 0;
}
