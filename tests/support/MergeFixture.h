#pragma once

// A branch installation that writes its branch data file, and a head installation that merges it.

#include "output/BranchMerge.h"
#include "output/OutputXml.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace zorv::test {

inline constexpr qlonglong BranchId = 999000;
inline constexpr qlonglong HeadId = 1001;
inline const QString BranchName = QStringLiteral("Муромский филиал «ВТК» №2");
inline const QString OldBranchName = QStringLiteral("Филиал в г. Муроме");

// Every column of the organisation table, and then every value row, as text: equal dumps, equal content.
inline QStringList tableDump(data::Connection& db, const QString& sql, const QVariantList& parameters = {})
{
    data::Statement query = db.prepare(sql);
    query.bindAll(parameters);
    QStringList lines;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.columnCount(); ++i)
            fields << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines;
}

inline QStringList databaseDump(data::Connection& db)
{
    return tableDump(db, QStringLiteral("SELECT * FROM T_INSTITUTION ORDER BY ID")) +
           tableDump(db, QStringLiteral("SELECT * FROM T_DATA ORDER BY ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val"));
}

// The requisites other than ID and PARENT_ID, and the values, of one organisation.
inline QStringList organisationDump(data::Connection& db, qlonglong id)
{
    return tableDump(
               db,
               QStringLiteral("SELECT NAME, NAME_FULL, OKPO, TER, POST, Leader_Fio, Leader_Tel, Responsible_Position, "
                              "Responsible_Fio, Responsible_Tel, Bookkeeper_Fio, Data, Website, Email, OKFS, OKOPF, "
                              "OKOGU, VID_OU, KAT_OU, STATUS_OU, TYPE_OU, OKIN, OKATO, INN, KPP, OGRN, ORG_TYPE "
                              "FROM T_INSTITUTION WHERE ID = ?"),
               {id}) +
           tableDump(db,
                     QStringLiteral(
                         "SELECT ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, GR7, GR8, GR9, GR10, "
                         "GR11, GR12, GR13 FROM T_DATA WHERE ID = ? ORDER BY ID_FORM, ID_SECTION, ID_ROW, Dic_Val"),
                     {id});
}

// A branch installation whose organisation 999000 has every requisite and a complete, consistent report.
class BranchInstallation
{
public:
    BranchInstallation()
        : folder(ProgramFolder::Installation::Branch)
    {
        const auto db = folder.open();
        insertFilledOrganisation(*db, BranchId, 0);
        db->exec(QStringLiteral(
                     "UPDATE T_INSTITUTION SET NAME = ?, NAME_FULL = ?, POST = ?, Leader_Fio = ?, Leader_Tel = ?, "
                     "Responsible_Position = ?, Responsible_Fio = ?, Responsible_Tel = ?, Bookkeeper_Fio = ?, "
                     "Data = '2019-02-01', Website = 'vtk-murom.ru', Email = 'vtk@murom.ru', OKFS = 13, OKOPF = 75203, "
                     "OKOGU = 2300229, VID_OU = 2, KAT_OU = 1, STATUS_OU = 3, TYPE_OU = 4, OKIN = 5, "
                     "OKATO = '17735000', ORG_TYPE = 'СПО' WHERE ID = ?"),
                 {BranchName, QStringLiteral("Муромский филиал «Владимирского технологического колледжа» ✓"),
                  QStringLiteral("602267, г. Муром, ул. Льва Толстого, д. 2"), QStringLiteral("Петров П. П."),
                  QStringLiteral("8 (49234) 3-15-05"), QStringLiteral("Заместитель директора"),
                  QStringLiteral("Сидорова А. В."), QStringLiteral("8 (49234) 3-15-06"),
                  QStringLiteral("Иванова Е. Н."), BranchId});
        // Values that the number text must carry exactly.
        setValue(*db, BranchId, 1, 1, 3, 7600.125);
        setValue(*db, BranchId, 3, 13, 3, 0.0000001);
    }

    // Writes DBZORVf.zip into a folder of its own and returns its path.
    QString writeBranchFile()
    {
        QFile::remove(QDir(outbox.path()).filePath(QStringLiteral("DBZORVf.zip")));
        const auto db = folder.open();
        return output::createBranchDataFile(*db, outbox.path(), BranchId, password(), QDateTime::currentDateTime())
            .archivePath;
    }

    QByteArray document()
    {
        const auto db = folder.open();
        return output::branchDocument(*db, BranchId, QDateTime::currentDateTime());
    }

    // An archive like the branch's holding the given document.
    QString writeArchive(const QByteArray& document, const QString& archivePassword)
    {
        const QString path = QDir(outbox.path()).filePath(QStringLiteral("DBZORVf.zip"));
        QFile::remove(path);
        zip::writeEntry(path, QStringLiteral("DBZORVf.xml"), document, archivePassword);
        return path;
    }

    QString password() const { return platform::Settings(folder.path()).archivePassword(); }

    ProgramFolder folder;
    QTemporaryDir outbox;
};

// A head installation: head organisation 1001 with a value, branch 999000 with requisites of its own, and
// branch 1002 with a value.
inline void addHeadAndBranches(data::Connection& db)
{
    db.exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, INN) VALUES (?, ?, ?, '3328680962')"),
            {HeadId, HeadId, QStringLiteral("ГБПОУ «Владимирский технологический колледж»")});
    db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (?, 447, 1, 1, 5)"),
            {HeadId});
    db.exec(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, OKPO, POST) VALUES (?, ?, ?, '87654321', ?)"),
        {BranchId, HeadId, OldBranchName, QStringLiteral("старый адрес")});
    db.exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1002, ?, 'Ковровский филиал')"),
            {HeadId});
    db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (1002, 447, 1, 1, 7)"));
}

// A head installation with its branches read, as the merge window opens.
struct HeadInstallation
{
    HeadInstallation()
    {
        addHeadAndBranches(*db);
        readBranches();
    }

    void readBranches() { merge.setBranches(output::readStoredBranches(*db)); }

    // The rows of every organisation but the branch.
    QStringList othersDump()
    {
        return tableDump(*db, QStringLiteral("SELECT * FROM T_INSTITUTION WHERE ID <> ? ORDER BY ID"), {BranchId}) +
               tableDump(*db, QStringLiteral("SELECT * FROM T_DATA WHERE ID <> ? ORDER BY ID, ID_SECTION, ID_ROW"),
                         {BranchId});
    }

    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
    output::BranchMerge merge{HeadId};
};

inline void putRow(data::Connection& db, qlonglong id, int section, int row, double gr3, int form = 447, int dicVal = 0)
{
    db.exec(
        QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (?, ?, ?, ?, ?, ?)"),
        {id, form, section, row, dicVal, gr3});
}

} // namespace zorv::test
