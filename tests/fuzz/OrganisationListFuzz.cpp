// Any bytes as the organisation list, loaded into a real database: loaded whole, or refused with platform::Error
// leaving the organisation table empty.

#include "app/OrganisationList.h"
#include "platform/Error.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
// Feeds each input to the list loader over one database that the initializer opens for the whole
// process. A run writes the bytes to the list file, loads it, compares the table's row count with
// the loader's result and empties the table, so that the next run starts from zero.
std::unique_ptr<zorv::test::ProgramFolder> folder;
// Declared after the folder and so destroyed before it.
std::unique_ptr<zorv::data::Connection> db;

int organisations()
{
    return db->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    folder = std::make_unique<zorv::test::ProgramFolder>();
    db = folder->open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString list = folder->file(zorv::app::OrganisationListFileName);
    zorv::test::writeBytes(list, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    int loaded = 0;
    try {
        loaded = zorv::app::loadOrganisationList(*db, list);
    } catch (const zorv::platform::Error&) {
        loaded = 0;
    }
    // A refusal counts as 0, so three rows left by a half-loaded list would trap.
    if (organisations() != loaded)
        __builtin_trap();
    db->exec(QStringLiteral("DELETE FROM T_INSTITUTION"));
    return 0;
}
