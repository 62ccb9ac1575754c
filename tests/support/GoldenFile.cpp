/*
 * Compares the bytes a test has produced with a stored fixture. On a mismatch it saves the
 * produced bytes under the same relative name in another folder and returns a failure that shows
 * the differing lines.
 */
#include "support/GoldenFile.h"
#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zorv::test {

namespace {

// A line as readable ASCII: bytes outside it (the code page's letters) as \xNN.
std::string printable(const QByteArray& line)
{
    std::string text;
    for (const char c : line) {
        // Plain char may be signed, and a negative value would give a wrong index in the shifts
        // below. The byte 0xcf comes out as \xcf.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            static const char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xf];
        }
    }
    return text;
}

// The lines between the first and the last difference, as "-" for the fixture and "+" for the written bytes.
std::string differingLines(const QByteArray& expected, const QByteArray& actual)
{
    // Splitting at the line feed leaves a carriage return at the end of its line, where it is
    // printed as \x0d, so a difference in line endings can be seen.
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    qsizetype first = 0;
    while (first < want.size() && first < got.size() && want[first] == got[first])
        ++first;
    // The common tail may not reach back into the common head. For two equal lines against three,
    // the head takes two and the tail none, leaving one "+" line.
    qsizetype fromEnd = 0;
    while (fromEnd < want.size() - first && fromEnd < got.size() - first &&
           want[want.size() - 1 - fromEnd] == got[got.size() - 1 - fromEnd])
        ++fromEnd;
    constexpr qsizetype Shown = 20;
    std::string text = "at line " + std::to_string(first + 1) + ":\n";
    const auto show = [&](const QList<QByteArray>& lines, char mark) {
        const qsizetype end = lines.size() - fromEnd;
        for (qsizetype i = first; i < std::min(end, first + Shown); ++i)
            text += mark + printable(lines[i]) + '\n';
        // With 25 differing lines, 20 are shown and 5 are counted.
        if (end - first > Shown)
            text += mark + std::string(" ... ") + std::to_string(end - first - Shown) + " more lines\n";
    };
    show(want, '-');
    show(got, '+');
    return text;
}

} // namespace

::testing::AssertionResult matchesFixture(const QByteArray& written, const QString& fixture)
{
    const QString fixturePath = QDir(QStringLiteral(ZORV_TEST_FIXTURES)).filePath(fixture);
    QFile file(fixturePath);
    const QByteArray expected = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Without isOpen, a missing fixture would match empty output.
    if (file.isOpen() && expected == written)
        return ::testing::AssertionSuccess();

    const QString savedPath = QDir(QStringLiteral(ZORV_TEST_WRITTEN_DIR)).filePath(fixture);
    // A fixture name may contain subfolders, which must exist before the file can be opened.
    QDir().mkpath(QFileInfo(savedPath).absolutePath());
    QFile saved(savedPath);
    if (saved.open(QIODevice::WriteOnly | QIODevice::Truncate))
        saved.write(written);
    auto failure = ::testing::AssertionFailure();
    if (!file.isOpen())
        failure << "no fixture " << fixturePath.toStdString() << '\n';
    else
        failure << "the written bytes differ from " << fixturePath.toStdString() << ' '
                << differingLines(expected, written);
    return failure << "written: " << savedPath.toStdString() << " (copy it onto the fixture if the change is wanted)";
}

} // namespace zorv::test
