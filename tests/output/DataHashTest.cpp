// The data hash over a real report database.

#include "data/DataHash.h"
#include "support/OutputFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace zorv;
using namespace zorv::test;
using data::dataHashText;
using data::md5Digest;

namespace {

// Two families without any figures: 1001 with the branches 1002 and 1003, and 2001 alone. Each
// test puts in its own rows, so the texts expected can be worked out by hand.
class DataHash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addOrganisation(*db, 1001, 1001, QStringLiteral("Головная"), QStringLiteral("3328680962"));
        addOrganisation(*db, 1002, 1001, QStringLiteral("Филиал 1"), QStringLiteral("3328680962"));
        addOrganisation(*db, 1003, 1001, QStringLiteral("Филиал 2"), QStringLiteral("3328680962"));
        addOrganisation(*db, 2001, 2001, QStringLiteral("Другая головная"), QStringLiteral("7701234567"));
    }

    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

} // namespace

TEST_F(DataHash, OrganisationWithoutFilledRowsHashesTheEmptyText)
{
    putRow(*db, 1002, 1, 1, 0, {});
    // The values 5 and -5 sum to 0, so the row counts as not filled although it holds figures.
    putRow(*db, 1002, 1, 2, 0, {5, -5});
    EXPECT_EQ(dataHashText(*db, 1002, false), QString());
    EXPECT_EQ(dataHashText(*db, 1001, true), QString());
    EXPECT_EQ(md5Digest(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST_F(DataHash, OrganisationHashRunsTheValueTextsTogetherInKeyOrder)
{
    // The rows go in out of order on purpose: the text must follow section, row and kind, not the
    // order of insertion.
    putRow(*db, 1002, 3, 13, 0, {0.25});
    putRow(*db, 1002, 1, 1, 0, {1, 2.5});
    putRow(*db, 1002, 2, 1, 7, {1987, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-7});
    putRow(*db, 1002, 2, 1, 3, {12});
    putRow(*db, 1002, 1, 2, 0, {5, -5}); // sums to 0: not part of the hash
    putRow(*db, 1003, 1, 1, 0, {9});     // another organisation

    const QString zeros9 = QStringLiteral("000000000");
    const QString zeros10 = QStringLiteral("0000000000");
    // A row gives eleven value texts with a decimal comma, and values not given count as 0. So 1
    // and 2.5 become 1 and 2,5, followed by nine zeros.
    EXPECT_EQ(dataHashText(*db, 1002, false), QStringLiteral("12,5") + zeros9      // section 1, row 1
                                                  + QStringLiteral("12") + zeros10 // section 2, row 1, kind 3
                                                  + QStringLiteral("1987") + zeros9 + QStringLiteral("1E-7") // kind 7
                                                  + QStringLiteral("0,25") + zeros10); // section 3, row 13
}

TEST_F(DataHash, RowsSummingToZeroLeaveTheDigestUnchanged)
{
    putRow(*db, 1002, 1, 1, 0, {1, 2.5});
    const QString before = md5Digest(dataHashText(*db, 1002, false));
    putRow(*db, 1002, 1, 2, 0, {5, -5});
    putRow(*db, 1002, 1, 3, 0, {});
    EXPECT_EQ(md5Digest(dataHashText(*db, 1002, false)), before);
    // Only 1002 has rows in this family, so the consolidated sums are its own figures and the
    // digest is the same.
    EXPECT_EQ(md5Digest(dataHashText(*db, 1001, true)), before);
}

TEST_F(DataHash, ConsolidatedHashSumsTheHeadAndItsBranchesPerRowAndKind)
{
    putRow(*db, 1001, 1, 1, 0, {1, 0.5});
    putRow(*db, 1002, 1, 1, 0, {2, 1});
    putRow(*db, 1003, 1, 1, 0, {4});
    putRow(*db, 1003, 2, 1, 3, {10});
    putRow(*db, 1003, 2, 1, 5, {20});
    putRow(*db, 2001, 1, 1, 0, {100}); // head organisation of another family

    const QString zeros9 = QStringLiteral("000000000");
    // The first column sums to 1 + 2 + 4 = 7 and the second to 0.5 + 1 = 1.5, which run together
    // as 71,5. Kinds 3 and 5 stay separate rows: 10 and 20, each followed by ten zeros.
    EXPECT_EQ(dataHashText(*db, 1001, true),
              QStringLiteral("71,5") + zeros9 + QStringLiteral("100") + zeros9 + QStringLiteral("200") + zeros9);
    EXPECT_EQ(dataHashText(*db, 2001, true), QStringLiteral("1000") + zeros9);
    // A branch is no head: nothing has it as PARENT_ID.
    EXPECT_EQ(dataHashText(*db, 1002, true), QString());
}

TEST_F(DataHash, ValueTextsRunTogetherWithoutSeparators)
{
    putRow(*db, 1002, 1, 1, 0, {12, 3});
    putRow(*db, 1003, 1, 1, 0, {1, 23});
    // Both rows give 123 and nine zeros. A separator between the values would change every digest
    // taken of filled data.
    EXPECT_EQ(dataHashText(*db, 1002, false), dataHashText(*db, 1003, false));
}

TEST(DataHashDigest, IsUpperCaseHexOfTheTextAsBytes)
{
    EXPECT_EQ(md5Digest(QStringLiteral("12,5000000000")), QStringLiteral("5CB2ECE48B8E7E060C9402AD12A990D8"));
}

// The consolidated sums of rows at hand are taken organisation by organisation, as the engine's grouping takes them:
// 1E15 - 1E15 + 0,3 is 0,3 where 0,3 + 1E15 - 1E15 would be 0,25. Organisations out of order, or a key the engine
// orders by rules of its own, leave the digest to the engine.
TEST(ConsolidatedHash, SumsOrganisationByOrganisation)
{
    using Values = std::array<std::optional<double>, data::ValueColumnCount>;
    // Sets the first two columns and fills the rest with 0, so that no value is absent.
    const auto values = [](double gr3, double gr4) {
        Values all;
        all.fill(0.0);
        all[0] = gr3;
        all[1] = gr4;
        return all;
    };
    const QVariant one(qlonglong(1));
    const QVariant none(qlonglong(0));
    const auto threeBranches = [&](data::ConsolidatedHash& hash) {
        hash.add(1001, one, one, none, values(1e15, 0));
        hash.add(1002, one, one, none, values(-1e15, 2e15));
        hash.add(1003, one, one, none, values(0.3, 0));
    };
    data::ConsolidatedHash hash;
    threeBranches(hash);
    // The text is expected only where the sums are said to agree with the engine's. The columns
    // come to 0,3 and 2E15, followed by nine zeros.
    if (data::ConsolidatedHash::sumsAsTheEngine()) {
        EXPECT_EQ(hash.digest(), md5Digest(QStringLiteral("0,32E15") + QString(9, QLatin1Char('0'))));
    }

    data::ConsolidatedHash outOfOrder;
    threeBranches(outOfOrder);
    // 1002 comes again after 1003. The new row key does not excuse it: no digest is given.
    outOfOrder.add(1002, one, QVariant(2), none, values(1, 0));
    EXPECT_EQ(outOfOrder.digest(), std::nullopt);

    data::ConsolidatedHash fractionalKey;
    threeBranches(fractionalKey);
    // Organisation 1004 keeps the ascending order, so the fractional row key is the only reason
    // for having no digest.
    fractionalKey.add(1004, one, QVariant(2.5), none, values(1, 0));
    EXPECT_EQ(fractionalKey.digest(), std::nullopt);
}
