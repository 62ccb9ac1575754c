/*
 * Holds the fixed code lists, picks the one that applies to a cell and turns stored values into
 * list positions or texts. codesOfCell makes the choice; codeText relies on codePosition for the
 * lookup. The lists are local statics, built at the first call and kept until the program ends, so
 * the references and pointers handed out stay valid.
 */
#include "entry/CodeLists.h"

#include "platform/NumberText.h"

namespace zorv::entry {

const CodeList& speedCodes()
{
    static const CodeList codes = {
        {0, QStringLiteral("не выбрано - 0")},
        {1, QStringLiteral("код 1 - ниже 256 Кбит/сек")},
        {2, QStringLiteral("код 2 - 256-511 Кбит/сек")},
        {3, QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек")},
        {4, QStringLiteral("код 4 - 1.0-1.9 Мбит/сек")},
        {5, QStringLiteral("код 5 - 2.0-30.0 Мбит/сек")},
        {6, QStringLiteral("код 6 - 30.1-100.0 Мбит/сек")},
        {7, QStringLiteral("код 7 - выше 100 Мбит/сек")},
        {8, QStringLiteral("код 8 - этот вид доступа не используется (этот код может быть использован для строк 02, "
                           "03, 04)")},
    };
    return codes;
}

const CodeList& yesNoCodes()
{
    static const CodeList codes = {
        {0, QStringLiteral("не выбрано - 0")},
        {1, QStringLiteral("да - 1")},
        {2, QStringLiteral("нет - 2")},
    };
    return codes;
}

// The lists overlap in keys 0 and 5, but 5 is worded differently; keys 1 to 4 exist only for
// teaching buildings and 6 only for dormitories. The text of a stored code therefore depends on
// the buildings row, and a row other than 2 gets the teaching list.
const CodeList& wifiCodes(int buildingRow)
{
    static const CodeList teaching = {
        {0, QStringLiteral("не выбрано - 0")},
        {1, QStringLiteral("код 1 - Wi-Fi охватывает более половины площади здания и доступен для работников "
                           "образовательной организации и обучающихся")},
        {2, QStringLiteral("код 2 - Wi-Fi охватывает более половины площади здания и доступен только для "
                           "работников образовательной организации")},
        {3, QStringLiteral("код 3 - Wi-Fi охватывает менее половины площади здания и доступен для работников "
                           "образовательной организации и обучающихся")},
        {4, QStringLiteral("код 4 - Wi-Fi охватывает менее половины площади здания и доступен только для "
                           "работников образовательной организации")},
        {5, QStringLiteral("код 5 -  в здании отсутствует Wi-Fi  ")},
    };
    static const CodeList dormitories = {
        {0, QStringLiteral("не выбрано - 0")},
        {5, QStringLiteral("код 5 -  отсутствует Wi-Fi")},
        {6, QStringLiteral("код 6 -  есть Wi-Fi")},
    };
    return buildingRow == 2 ? dormitories : teaching;
}

// The row matters only for the Wi-Fi column. In section 2, column 4 gives the yes/no list, column
// 8 the Wi-Fi list of the row, and column 6 null, meaning a plain number.
const CodeList* codesOfCell(int section, int row, int valueColumn)
{
    constexpr int BuildingsSection = 2;
    constexpr int SpeedSection = 8;
    if (section == SpeedSection && valueColumn == 3)
        return &speedCodes();
    if (section == BuildingsSection && valueColumn >= 3 && valueColumn <= 5)
        return &yesNoCodes();
    if (section == BuildingsSection && valueColumn == 8)
        return &wifiCodes(row);
    return nullptr;
}

// A position is not the key: in the dormitories' Wi-Fi list key 5 stands at position 1. The key is
// compared with the value unrounded, so 1.5 matches nothing and gives -1.
int codePosition(const CodeList& codes, double value)
{
    for (int i = 0; i < codes.size(); ++i) {
        if (codes[i].key == value)
            return i;
    }
    return -1;
}

QString codeText(const CodeList& codes, double value)
{
    const int position = codePosition(codes, value);
    // A stored 7 in a yes/no column has no entry, so its number is shown rather than an empty
    // text.
    return position < 0 ? number::fileText(value) : codes[position].text;
}

} // namespace zorv::entry
