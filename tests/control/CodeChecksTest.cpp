// The check-digit tests of the requisite codes.

#include "control/CodeChecks.h"

#include <gtest/gtest.h>

using namespace zorv::control;

namespace {

struct CodeCase
{
    bool (*check)(const QString&);
    const char* checkName;
    const char* code;
    bool valid;
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.checkName << "(\"" << c.code << "\")";
}

class CodeChecks : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(CodeChecks, AcceptOnlyValidCodes)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(c.check(QString::fromUtf8(c.code)), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Requisites, CodeChecks,
    ::testing::Values(
        // ИНН: weighted sum leaving 4 needs the tenth digit 4; leaving 10 needs 0.
        CodeCase{isValidInn, "INN", "4391500084", true}, CodeCase{isValidInn, "INN", "4391500085", false},
        CodeCase{isValidInn, "INN", "3449786900", true}, CodeCase{isValidInn, "INN", "3449786901", false},
        CodeCase{isValidInn, "INN", "439150008412", false}, // a personal twelve-digit number
        CodeCase{isValidInn, "INN", "439150008", false}, CodeCase{isValidInn, "INN", "43915O0084", false},
        CodeCase{isValidInn, "INN", "439150008٤", false}, // an Arabic-Indic four is no decimal digit here
        CodeCase{isValidInn, "INN", "", false},
        // КПП: nine characters of any kind.
        CodeCase{isValidKpp, "KPP", "43910100Я", true}, CodeCase{isValidKpp, "KPP", "439101001", true},
        CodeCase{isValidKpp, "KPP", "43910100", false}, CodeCase{isValidKpp, "KPP", "4391010011", false},
        CodeCase{isValidKpp, "KPP", "", false},
        // ОКПО: 1..7 weighs to 140, remainder 8. When the first weighting leaves 10 the second one counts,
        // and when that leaves 10 too the check digit is 0.
        CodeCase{isValidOkpo, "OKPO", "12345678", true}, CodeCase{isValidOkpo, "OKPO", "12345670", false},
        CodeCase{isValidOkpo, "OKPO", "44967004", true}, CodeCase{isValidOkpo, "OKPO", "44967000", false},
        CodeCase{isValidOkpo, "OKPO", "72911760", true}, CodeCase{isValidOkpo, "OKPO", "72911761", false},
        CodeCase{isValidOkpo, "OKPO", "1234567890", false}, CodeCase{isValidOkpo, "OKPO", "", false},
        // ОГРН: the first twelve digits as one number modulo 11; a remainder 10 needs 0.
        CodeCase{isValidOgrn, "OGRN", "4803278022653", true}, CodeCase{isValidOgrn, "OGRN", "4803278022654", false},
        CodeCase{isValidOgrn, "OGRN", "6735003669560", true}, CodeCase{isValidOgrn, "OGRN", "6735003669561", false},
        CodeCase{isValidOgrn, "OGRN", "48032780226 3", false}, CodeCase{isValidOgrn, "OGRN", "48032780A2653", false},
        CodeCase{isValidOgrn, "OGRN", "480327802265", false}, CodeCase{isValidOgrn, "OGRN", "", false}));

} // namespace
