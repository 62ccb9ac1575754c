/*
 * Translates the engine's last failure on a connection into a Russian message for the user. The
 * general result code picks the text; constraint failures are refined by the extended code, and
 * file failures by the operating system's error number. Codes without a text of their own keep the
 * engine's wording. All of it is read from the connection handle, so it has to run before another
 * engine call on that handle replaces the error state.
 */
#include "data/EngineError.h"

#include "platform/SystemErrorText.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::data {

namespace {

// The part of an engine text after "...: ", the names of a table and its columns.
QString detail(const QString& engineText)
{
    // For "UNIQUE constraint failed: T_DATA.ID, T_DATA.ID_ROW" this gives "T_DATA.ID,
    // T_DATA.ID_ROW". A text without a colon and space gives an empty string.
    const int colon = engineText.indexOf(QStringLiteral(": "));
    return colon < 0 ? QString() : engineText.mid(colon + 2);
}

QString constraintText(int extended, const QString& engineText)
{
    const QString names = detail(engineText);
    // Needs the full extended code: the general one is the same for all these cases.
    switch (extended) {
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("значение не подходит для поля таблицы %1 (слишком длинное или недопустимое)").arg(names);
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("не заполнено обязательное поле %1").arg(names);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("такая запись уже есть (%1)").arg(names);
    // The engine's message for a foreign key names no table or column, so none is shown.
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("запись ссылается на отсутствующую запись другой таблицы");
    // Shows the whole engine text, as it may hold no part that detail could cut out.
    default:
        return QStringLiteral("значение нарушает правило базы данных (%1)").arg(engineText);
    }
}

// Which file could not be opened and why: missing, of another account, no rights.
QString cannotOpenText(sqlite3* db, QString path)
{
    QString text = QStringLiteral("не удалось открыть файл базы данных");
    // Without a path from the caller the engine is asked for the main database's file; it may have
    // no name to give, and then the message goes without one.
    if (path.isEmpty()) {
        const char* name = sqlite3_db_filename(db, "main");
        path = name ? QString::fromUtf8(name) : QString();
    }
    if (!path.isEmpty())
        text += QLatin1Char(' ') + QDir::toNativeSeparators(path);
    const int error = sqlite3_system_errno(db);
    // No system error was recorded, so there is no reason to add.
    if (error == 0)
        return text;
    text += QStringLiteral(": ") + platform::systemErrorText(error);
    struct stat file
    {
    };
    // The owner is read only after stat has succeeded, and compared with the effective user, under
    // whose rights files are opened. Another owner is mentioned only for a refusal of rights,
    // where it helps to explain the failure.
    if ((error == EACCES || error == EPERM) && ::stat(QFile::encodeName(path).constData(), &file) == 0 &&
        file.st_uid != ::geteuid())
        text += QStringLiteral(" (файл принадлежит другой учётной записи компьютера)");
    return text;
}

} // namespace

QString engineErrorText(sqlite3* db, const QString& databasePath)
{
    // Opening leaves a null handle when the engine could not allocate even the connection object,
    // so there is nothing to ask for a message.
    if (!db)
        return QStringLiteral("недостаточно памяти");
    // Copied at once, because the engine owns the returned text and later calls on the handle may
    // overwrite it.
    const QString engineText = QString::fromUtf8(sqlite3_errmsg(db));
    const int extended = sqlite3_extended_errcode(db);
    // A write that the file system refused for want of space reaches the engine as an input/output error.
    if ((extended & 0xff) == SQLITE_FULL || ((extended & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC))
        return QStringLiteral("недостаточно места на диске для записи в базу данных");
    // The low byte of an extended code is the general code: a unique violation, 2067, is 8 * 256 +
    // 19, and 19 is SQLITE_CONSTRAINT.
    switch (extended & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("база данных занята другой программой, которая сейчас записывает в неё данные; "
                              "повторите действие позже");
    case SQLITE_READONLY:
        return QStringLiteral("база данных доступна только для чтения: нет права записи в файл или в его папку");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("нет права доступа к файлу базы данных");
    case SQLITE_CANTOPEN:
        return cannotOpenText(db, databasePath);
    // A wrong key decrypts the first page to noise, which the engine can't tell from a file of
    // another kind, so the message names both causes.
    case SQLITE_NOTADB:
        return QStringLiteral("файл не является базой данных или пароль базы данных неверен");
    case SQLITE_CORRUPT:
        return QStringLiteral("файл базы данных повреждён");
    case SQLITE_IOERR:
        // A full disk has already been answered above, so any system error left here is another
        // one and is named.
        if (sqlite3_system_errno(db) != 0)
            return QStringLiteral("ошибка чтения или записи файла базы данных: ") +
                   platform::systemErrorText(sqlite3_system_errno(db));
        return QStringLiteral("ошибка чтения или записи файла базы данных на диске");
    case SQLITE_NOMEM:
        return QStringLiteral("недостаточно памяти");
    case SQLITE_CONSTRAINT:
        return constraintText(extended, engineText);
    default:
        return engineText;
    }
}

DbError engineError(sqlite3* db)
{
    return DbError(engineErrorText(db));
}

} // namespace zorv::data
