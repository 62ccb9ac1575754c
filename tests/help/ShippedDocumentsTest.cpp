// The filling instructions and the help pages as a clerk reads them: the instructions in a simple RTF reader
// without Unicode support, their texts as the form and the rules mean them, the help naming the command keys.

#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString Instructions = QStringLiteral("Указания по заполнению формы ЗОРВ.doc");

QByteArray readBinFile(const QString& name)
{
    QFile file(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The text of unrtf's HTML: tags left out, characters in place of their references, blanks collapsed.
QString htmlText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    static const QRegularExpression reference(QStringLiteral("&(#\\d+|\\w+);"));
    static const QHash<QString, QChar> named = {
        {QStringLiteral("ndash"), QChar(0x2013)}, {QStringLiteral("mdash"), QChar(0x2014)},
        {QStringLiteral("laquo"), QChar(0xAB)},   {QStringLiteral("raquo"), QChar(0xBB)},
        {QStringLiteral("nbsp"), QChar(u' ')},    {QStringLiteral("lt"), QChar(u'<')},
        {QStringLiteral("gt"), QChar(u'>')},      {QStringLiteral("amp"), QChar(u'&')},
        {QStringLiteral("quot"), QChar(u'"')},
    };
    QString text;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(html)) {
        const QString name = match.captured(1);
        text += html.mid(done, match.capturedStart() - done) +
                (name.startsWith(QLatin1Char('#')) ? QChar(name.mid(1).toInt()) : named.value(name, QChar(u'?')));
        done = match.capturedEnd();
    }
    return (text + html.mid(done)).simplified();
}

// The text of the instructions as unrtf, a reader without Unicode support, reads them. Its HTML output names
// every letter by its Unicode number, which it finds from the code page the document declares (its plain-text
// output keeps only the low byte of that number, whatever the document).
QString readByUnrtf()
{
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"),
                {QStringLiteral("--html"), QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(Instructions)});
    EXPECT_TRUE(unrtf.waitForFinished(60000));
    EXPECT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    return htmlText(QString::fromLatin1(unrtf.readAllStandardOutput()));
}
} // namespace

TEST(FillingInstructions, SimpleRtfReadersShowTheCyrillicTitles)
{
    const QByteArray rtf = readBinFile(Instructions);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    // Cyrillic letters as bytes of the declared code page, not as Unicode escapes a simple reader drops.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\\\u10[4-9]\\d")).match(QString::fromLatin1(rtf)).hasMatch());

    const QString text = readByUnrtf();
    for (const QString& title :
         {QStringLiteral("Указания по заполнению формы ЗОРВ"), QStringLiteral("Титульный лист"),
          QStringLiteral("Проверка кодов организации"), QStringLiteral("Раздел 1.2. Характеристика здания (зданий)"),
          QStringLiteral("Раздел 3.3. Сведения о численности и оплате труда работников организации")}) {
        EXPECT_TRUE(text.contains(title)) << title.toStdString();
    }
}

TEST(FillingInstructions, TextsSayWhatTheFormAndTheRulesMean)
{
    const QString text = readByUnrtf();
    struct Case
    {
        const char* what;
        const char* fragment;
        bool present;
    };
    const Case cases[] = {
        {"a title level ending in a colon joined with a second colon", "::", false},
        {"a zero written as the value pattern", "= 0.0", false},
        {"a code range the rule does not accept", "код от 1 до 6", false},
        {"the code range the rule accepts", "проставляется код от 1 до 5", true},
        {"a column named in lower case within a sentence", " >= Графа", false},
        {"a column named in lower case within a sentence", " >= графа", true},
        {"the check of the ИНН", "ИНН – ровно 10 цифр", true},
        {"the check of the ОГРН", "ОГРН – ровно 13 цифр", true},
        {"the check of the ОКПО", "ОКПО – ровно 8 цифр", true},
        {"the check of the КПП", "КПП – ровно 9 знаков", true},
        {"a speed interval of 2.3", "код 7 – выше 100 Мбит/сек", true},
        {"a Wi-Fi code of the dormitories", "код 6 – есть Wi-Fi", true},
        {"the yes/no codes", "1 – да, 2 – нет", true},
        {"the title page's requisites", "локальный код категории", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.contains(QString::fromUtf8(c.fragment)), c.present) << c.what << ": " << c.fragment;
}

TEST(HelpPages, NameTheCommandKeysAndTheWayFromAFindingToItsCell)
{
    const QString window = QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/main_window.html")));
    for (const char* keys : {"F2", "Ctrl+S", "F7", "Ctrl+B", "F9", "Ctrl+P", "Ctrl+Shift+P", "F1", "Ctrl+Q",
                             "Ctrl+Shift+S", "Ctrl+O", "Ctrl+Shift+B", "Shift+F1", "Ctrl+F1", "Ctrl+U"})
        EXPECT_TRUE(window.contains(QStringLiteral("<td>%1</td>").arg(QLatin1String(keys)))) << keys;
    // The page of work without a mouse, in the contents.
    const QString keyboard = QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/keyboard.html")));
    EXPECT_TRUE(keyboard.contains(QStringLiteral("<h1>Работа с клавиатуры</h1>")));
    for (const char* keys : {"F10", "F6, Shift+F6", "Insert, Ctrl+Delete"})
        EXPECT_TRUE(keyboard.contains(QStringLiteral("<td>%1</td>").arg(QLatin1String(keys)))) << keys;
    EXPECT_TRUE(QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/ZORVHELP.hhc")))
                    .contains(QStringLiteral("value=\"keyboard.html\"")));
    // The grid keys, on the page of the section grids and on the buildings' page.
    for (const char* page : {"data_entry.html", "buildings.html"}) {
        const QString entry = QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/") + QLatin1String(page)));
        for (const char* keys : {"Ctrl+C", "Ctrl+V", "Delete", "Ctrl+Z", "Ctrl+Y, Ctrl+Shift+Z"})
            EXPECT_TRUE(entry.contains(QStringLiteral("<td>%1</td>").arg(QLatin1String(keys)))) << page << keys;
    }
    const QString control = QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/control.html")));
    EXPECT_TRUE(control.contains(QStringLiteral("Дважды щелкните строку ошибки")));
}
