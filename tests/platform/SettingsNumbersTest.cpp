// The settings that are numbers: taken when the program can honour them, refused by name otherwise.

#include "platform/Error.h"
#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zorv;
using namespace zorv::platform;

// Each case puts at most one key into a settings file of its own, reads it through the matching
// getter and expects either a value or an Error that quotes the key, the upper bound and the
// rejected text.
TEST(SettingsNumbers, AreTakenWithinWhatTheProgramCanHonourAndRefusedByNameOutside)
{
    // The three readers bring their results to qint64, so that one table can hold timeouts and
    // sizes alike.
    const auto stall = [](const Settings& s) { return qint64{s.stallTimeout().count()}; };
    const auto answer = [](const Settings& s) { return qint64{s.answerTimeout().count()}; };
    const auto limit = [](const Settings& s) { return s.archiveLimit(); };
    // The archive limit is set in megabytes and read in bytes: the largest accepted setting,
    // 1048576, gives 2^20 * 2^20 = 2^40 bytes.
    constexpr qint64 MegaByte = 1024 * 1024;
    const struct
    {
        QString key;
        QString value; // empty: not set
        std::function<qint64(const Settings&)> read;
        // In the getter's unit, not the file's: a timeout of "1" second is read as 1000
        // milliseconds. 2147483 seconds make 2147483000 ms, which fits a signed 32-bit integer (at
        // most 2147483647); 2147484 seconds no longer do.
        std::optional<qint64> taken; // empty: refused
        // The upper bound the error message must quote; left empty where the value is taken.
        QString range;
    } cases[] = {
        {Settings::StallTimeoutKey, {}, stall, 30000, {}},
        {Settings::StallTimeoutKey, QStringLiteral("1"), stall, 1000, {}},
        // The longest wait a timer of milliseconds holds, and the first ones it would cut short or never end.
        {Settings::StallTimeoutKey, QStringLiteral("2147483"), stall, qint64{2147483000}, {}},
        {Settings::StallTimeoutKey, QStringLiteral("2147484"), stall, {}, QStringLiteral("2147483")},
        {Settings::StallTimeoutKey, QStringLiteral("4294968"), stall, {}, QStringLiteral("2147483")},
        {Settings::StallTimeoutKey, QStringLiteral("0"), stall, {}, QStringLiteral("2147483")},
        {Settings::StallTimeoutKey, QStringLiteral("-5"), stall, {}, QStringLiteral("2147483")},
        {Settings::StallTimeoutKey, QStringLiteral("30 с"), stall, {}, QStringLiteral("2147483")},
        {Settings::AnswerTimeoutKey, {}, answer, 60000, {}},
        {Settings::AnswerTimeoutKey, QStringLiteral("2147483"), answer, qint64{2147483000}, {}},
        {Settings::AnswerTimeoutKey, QStringLiteral("2147484"), answer, {}, QStringLiteral("2147483")},
        {Settings::ArchiveLimitKey, {}, limit, 200 * MegaByte, {}},
        {Settings::ArchiveLimitKey, QStringLiteral("1048576"), limit, qint64{1} << 40, {}},
        {Settings::ArchiveLimitKey, QStringLiteral("1048577"), limit, {}, QStringLiteral("1048576")},
        {Settings::ArchiveLimitKey, QStringLiteral("99999999999999999999"), limit, {}, QStringLiteral("1048576")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.key + QLatin1Char('=') + c.value).toStdString());
        const QTemporaryDir folder;
        // The temporary QSettings writes its file when it is destroyed at the end of this
        // statement, so the value is on disk before Settings opens the folder. With no value
        // nothing is written, and the getter has to give its default.
        if (!c.value.isEmpty())
            QSettings(QDir(folder.path()).filePath(Settings::FileName), QSettings::IniFormat).setValue(c.key, c.value);
        const Settings settings(folder.path());
        if (c.taken) {
            EXPECT_EQ(c.read(settings), *c.taken);
            continue;
        }
        try {
            // The refusal is expected from the getter: Settings is constructed outside the try
            // block, so an Error thrown there would fail the test.
            c.read(settings);
            ADD_FAILURE() << "taken";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Параметр %1 в файле настроек zorv.ini должен быть целым числом от 1 до %2, а "
                                     "не «%3».")
                          .arg(c.key, c.range, c.value));
        }
    }
}
