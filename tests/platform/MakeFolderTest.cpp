// "Создать папку" of the folder chooser: the folder is made, or the clerk learns why not.

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;

// Tries good and bad names on makeFolder in one temporary folder and compares its answer, which is
// empty when the folder was made and otherwise the reason in Russian. After a success the folder
// must exist under its name without the outer spaces; after a refusal the parent's listing must be
// unchanged. The last step asks for a folder inside a parent that does not exist.
TEST(MakeFolder, MakesTheFolderOrSaysWhyNot)
{
    QTemporaryDir parent;
    // This folder and the file below are there beforehand, so the last two names of the table
    // collide with them, each with its own message.
    QDir(parent.path()).mkdir(QStringLiteral("Отчёт 2018"));
    QFile file(QDir(parent.path()).filePath(QStringLiteral("письмо.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The long name is 200 Cyrillic letters, 400 bytes in UTF-8, more than the 255 bytes that
    // Linux file systems commonly allow.
    const struct
    {
        QString name;
        QString refused; // empty: made
        QString made;    // the folder's name on disk
    } cases[] = {
        {QStringLiteral("Для флешки"), {}, QStringLiteral("Для флешки")},
        {QStringLiteral("  ЗОРВ 2018  "), {}, QStringLiteral("ЗОРВ 2018")},
        {QStringLiteral("   "), QStringLiteral("имя папки не введено"), {}},
        {QStringLiteral(".."), QStringLiteral("имена «.» и «..» заняты системой"), {}},
        {QStringLiteral("а/б"), QStringLiteral("в имени папки нельзя использовать знаки \\ / : * ? \" < > |"), {}},
        {QStringLiteral("итоги?"), QStringLiteral("в имени папки нельзя использовать знаки \\ / : * ? \" < > |"), {}},
        {QStringLiteral("копия."), QStringLiteral("имя папки не может оканчиваться точкой"), {}},
        {QString(200, QChar(0x044F)), QStringLiteral("имя папки слишком длинное"), {}},
        {QStringLiteral("Отчёт 2018"), QStringLiteral("папка с таким именем уже есть"), {}},
        {QStringLiteral("письмо.txt"), QStringLiteral("файл с таким именем уже есть"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Taken anew for each name, because folders made by earlier cases stay in the parent.
        const QStringList before = QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(platform::makeFolder(parent.path(), c.name), c.refused);
        if (c.refused.isEmpty())
            EXPECT_TRUE(QDir(QDir(parent.path()).filePath(c.made)).exists());
        else
            EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
    // A folder that is gone (the stick was pulled out) is named.
    const QString gone = QDir(parent.path()).filePath(QStringLiteral("флешка"));
    EXPECT_EQ(platform::makeFolder(gone, QStringLiteral("Новая папка")),
              QStringLiteral("папка ") + QDir::toNativeSeparators(gone) + QStringLiteral(" не найдена"));
}
