// Builds an encrypted report database from SQL text files, applied in the order given, in one transaction.
// The file is written beside the target under a temporary name and renamed over it when complete. The texts
// name the form's shape by placeholders (see shapeFilledIn), so that the saved queries select the value
// columns and the filled rows exactly as the program does.
//
//   build_db SETTINGS_INI OUTPUT.mdb FILE.sql...

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FilledRows.h"
#include "data/Transaction.h"
#include "data/ValueColumns.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <cstdio>

using namespace zorv::data;

namespace {

// The script with {BUILDINGS_SECTION}, {VALUE_COLUMNS alias}, {FILLED_ROW [alias]} and {FILLED_GROUP [alias]}
// replaced. Throws DbError for any other placeholder.
QString shapeFilledIn(const QString& script)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Z_]+)(?: (\\w+))?\\}"));
    QString result;
    qsizetype done = 0;
    for (auto matches = placeholder.globalMatch(script); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        const QString name = match.captured(1);
        const QString alias = match.captured(2);
        QString text;
        if (name == QLatin1String("BUILDINGS_SECTION") && alias.isEmpty())
            text = QString::number(BuildingsSection);
        else if (name == QLatin1String("VALUE_COLUMNS") && !alias.isEmpty())
            text = valueColumnList(alias + QStringLiteral(".%1"));
        else if (name == QLatin1String("FILLED_ROW"))
            text = filledRowCondition(alias);
        else if (name == QLatin1String("FILLED_GROUP"))
            text = filledGroupCondition(alias);
        else
            throw DbError(QStringLiteral("unknown placeholder ") + match.captured(0));
        result += script.mid(done, match.capturedStart() - done) + text;
        done = match.capturedEnd();
    }
    return result + script.mid(done);
}

} // namespace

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
                    db.execScript(shapeFilledIn(QString::fromUtf8(file.readAll())));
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
