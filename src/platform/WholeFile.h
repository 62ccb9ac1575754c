#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace zorv::platform {

// A file that appears under its name only once every byte of it is on the disk. It is written under a hidden
// name of its own beside the target, ".<name>.<random>.zorv-part", which no clerk takes for the file itself,
// and renamed over the target at the end. The part file is locked while it is written: a part file that nobody
// holds was left by a writer that was killed, and the next writer into that folder removes it.
//
// Every failure throws platform::Error "Не удалось записать файл <target>: <why>", the why in the clerk's words
// (a full disk, no rights); the part file is removed then, and the target stays as it was.
class WholeFile
{
public:
    explicit WholeFile(const QString& targetPath);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Flushes the part file to the disk and renames it over the target.
    void commit(QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // Moves the part file, still unfinished, beside another target, which commit() then replaces. False when
    // that target is on another disk: the part file stays where it is then.
    bool retarget(const QString& targetPath);

    QString partPath() const { return m_partPath; }

private:
    static QString partPathFor(const QString& target);
    [[noreturn]] void fail(int errorNumber);

    QString m_target;
    QString m_partPath;
    int m_fd = -1;
};

// Writes content to path as a WholeFile.
void writeWholeFile(const QString& path, const QByteArray& content);

// Whether a file name is that of a part file (or of a file the database engine keeps beside one).
bool isPartFileName(const QString& fileName);

// Removes the part files in the folder that no writer holds any more, with the engine's companions of them.
void removeAbandonedPartFiles(const QString& folder);

} // namespace zorv::platform
