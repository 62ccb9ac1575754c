// The filling instructions and the help pages as a clerk reads them: the instructions in readers with and
// without Unicode support, their texts as the form and the rules mean them, the help naming the command keys.

#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

QString instructionsPath()
{
    return QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(Instructions);
}

// What a reader program prints on standard output; a reader that fails fails the test.
QByteArray readerOutput(const QString& program, const QStringList& args)
{
    QProcess reader;
    reader.start(program, args);
    EXPECT_TRUE(reader.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << program.toStdString() << ": " << reader.readAllStandardError().toStdString();
    return reader.readAllStandardOutput();
}

// The text of the instructions as unrtf reads them. Its HTML output names every letter by its Unicode number
// (its plain-text output keeps only the low byte of that number, whatever the document).
QString readByUnrtf()
{
    return htmlText(
        QString::fromLatin1(readerOutput(QStringLiteral("unrtf"), {QStringLiteral("--html"), instructionsPath()})));
}

QString readByPandoc()
{
    return QString::fromUtf8(
               readerOutput(QStringLiteral("pandoc"), {QStringLiteral("--from=rtf"), QStringLiteral("--to=plain"),
                                                       QStringLiteral("--wrap=none"), instructionsPath()}))
        .simplified();
}

// The text as the office suite reads it, converted to UTF-8 text with a profile of its own; empty when the
// machine has no office suite.
QString readByOfficeSuite()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return {};
    QTemporaryDir work;
    readerOutput(office, {QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), work.path(),
                          instructionsPath()});
    QFile text(work.filePath(QFileInfo(Instructions).completeBaseName() + QStringLiteral(".txt")));
    EXPECT_TRUE(text.open(QIODevice::ReadOnly)) << text.fileName().toStdString();
    return QString::fromUtf8(text.readAll()).simplified();
}

int count(const QString& text, const char* pattern)
{
    int found = 0;
    for (QRegularExpressionMatchIterator match = QRegularExpression(QLatin1String(pattern)).globalMatch(text);
         match.hasNext(); match.next())
        ++found;
    return found;
}
} // namespace

// Every character outside ASCII is written as Word writes it: a Unicode escape followed by one fallback byte of
// the declared code page, so that readers with Unicode and readers without it show the same Cyrillic text.
TEST(FillingInstructions, ReadersWithAndWithoutUnicodeShowTheCyrillicTitles)
{
    const QByteArray bytes = readBinFile(Instructions);
    EXPECT_TRUE(std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<uchar>(c) < 0x80; }));
    const QString rtf = QString::fromLatin1(bytes);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u1059\\'d3")));
    // No byte without its escape and no escape without its one fallback character.
    const int escapes = count(rtf, R"(\\u-?\d)");
    EXPECT_GT(escapes, 1000);
    EXPECT_EQ(count(rtf, R"(\\')"), count(rtf, R"(\\u-?\d+\\'[0-9a-f]{2})"));
    EXPECT_EQ(escapes, count(rtf, R"(\\u-?\d+(\\'[0-9a-f]{2}|\?))"));

    struct Reader
    {
        const char* name;
        QString text;
    };
    std::vector<Reader> readers{{"unrtf", readByUnrtf()}, {"pandoc", readByPandoc()}};
    if (QString office = readByOfficeSuite(); !office.isEmpty())
        readers.push_back({"the office suite", std::move(office)});
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        for (const QString& title :
             {QStringLiteral("Указания по заполнению формы ЗОРВ"), QStringLiteral("Форма № ЗОРВ за 2018 год"),
              QStringLiteral("Титульный лист"), QStringLiteral("Проверка кодов организации"),
              QStringLiteral("Раздел 1.2. Характеристика здания (зданий)"),
              QStringLiteral("Раздел 3.3. Сведения о численности и оплате труда работников организации"),
              QStringLiteral("1 – да, 2 – нет")}) {
            EXPECT_TRUE(reader.text.contains(title)) << title.toStdString();
        }
        // The bytes of the code page read as Latin-1.
        EXPECT_FALSE(reader.text.contains(QStringLiteral("Óêàçàíèÿ")));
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
    // The keys that move between cells, and the refusals a typed text meets.
    const QString entry = QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/data_entry.html")));
    for (const char* keys : {"Tab, Enter", "Shift+Tab", "Home, End", "Ctrl+Home, Ctrl+End"})
        EXPECT_TRUE(entry.contains(QStringLiteral("<td>%1</td>").arg(QLatin1String(keys)))) << keys;
    for (const char* refusal : {"В эту ячейку вводится целое число", "В эту ячейку вводится число без знака",
                                "Неверный формат или значение вне допустимого диапазона"})
        EXPECT_TRUE(entry.contains(QString::fromUtf8(refusal))) << refusal;
    const QString control = QString::fromUtf8(readBinFile(QStringLiteral("ZORVHELP/control.html")));
    EXPECT_TRUE(control.contains(QStringLiteral("Дважды щелкните строку ошибки")));
}
