// Builds an encrypted report database from SQL text files, applied in the order given, in one transaction.
// The file is written beside the target under a temporary name and renamed over it when complete.
//
//   build_db SETTINGS_INI OUTPUT.mdb FILE.sql...

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <cstdio>

using namespace zorv::data;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: build_db SETTINGS_INI OUTPUT.mdb FILE.sql...\n");
        return 2;
    }
    const QString password =
        QSettings(args[0], QSettings::IniFormat).value(QStringLiteral("Database/Password")).toString();
    if (password.isEmpty()) {
        std::fprintf(stderr, "build_db: no Database/Password in %s\n", qPrintable(args[0]));
        return 2;
    }
    const QString output = args[1];
    const QString building = output + QStringLiteral(".building");
    QFile::remove(building);
    try {
        {
            Connection db(building, password, Connection::Mode::CreateNew);
            Transaction transaction(db);
            for (const QString& path : args.mid(2)) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "build_db: cannot read %s\n", qPrintable(path));
                    return 2;
                }
                try {
                    db.execScript(QString::fromUtf8(file.readAll()));
                } catch (const DbError& error) {
                    std::fprintf(stderr, "build_db: %s: %s\n", qPrintable(path), qPrintable(error.message()));
                    return 2;
                }
            }
            transaction.commit();
        }
        QFile::remove(output);
        if (!QFile::rename(building, output)) {
            std::fprintf(stderr, "build_db: cannot write %s\n", qPrintable(output));
            return 2;
        }
    } catch (const DbError& error) {
        QFile::remove(building);
        std::fprintf(stderr, "build_db: %s\n", qPrintable(error.message()));
        return 2;
    }
    return 0;
}
