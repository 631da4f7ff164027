/*
 * Tests isFeatureSupported and the version comparison IsVersionAtLeast that it uses. A lookup
 * takes the first row matching the model, the exact-case feature name and the requested feature
 * version, and writes that row's minimum firmware into the out-parameter. It then answers whether
 * the given firmware reaches that minimum; with no matching row the answer is false and the
 * minimum is emptied. Versions need exactly three dot-separated decimal pieces, compared as
 * numbers with the most significant first and each taken modulo 65536. A wrong piece count gives
 * false, while a piece that is not a number throws UserError.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/FeatureTable.h"
#include "model/ModelError.h"

using namespace telmara;

namespace {

using M = TModemModel;

// One lookup with its expected answer; minimum is what the out-parameter must hold after the call.
struct FeatureCase {
    M model;
    const char* firmware;
    const char* feature;
    std::uint16_t version;
    bool supported;
    const char* minimum;  // "" when no row matches
};

// Gives each case a readable name in failure output, with the model printed as its underlying
// integer.
void PrintTo(const FeatureCase& c, std::ostream* os)
{
    *os << static_cast<int>(c.model) << " fw \"" << c.firmware << "\" " << c.feature << " "
        << c.version;
}

}  // namespace

class FeatureSupport : public testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureSupport, AnswersFromTheFirstMatchingRow)
{
    const FeatureCase& c = GetParam();
    // Seeded with non-empty text, so the check proves that every call overwrites it, including
    // clearing it when no row matches.
    QString minimum = QStringLiteral("stale");
    EXPECT_EQ(isFeatureSupported(c.model, QString::fromLatin1(c.firmware),
                                 QString::fromLatin1(c.feature), c.version, minimum),
              c.supported);
    EXPECT_EQ(minimum, QString::fromLatin1(c.minimum));
    // The overload without the out-parameter must give the same answer.
    EXPECT_EQ(isFeatureSupported(c.model, QString::fromLatin1(c.firmware),
                                 QString::fromLatin1(c.feature), c.version),
              c.supported);
}

INSTANTIATE_TEST_SUITE_P(
    FeatureTable, FeatureSupport,
    testing::Values(
        // A firmware that is too old still names its minimum.
        FeatureCase{M::TModem_KA50_ZEL, "1.1.27", "Servlet", 1, true, "1.1.23"},
        FeatureCase{M::TModem_KA50_ZEL, "1.1.27", "Servlet", 2, false, "1.1.28"},
        FeatureCase{M::TModem_KA50_ZEL, "1.1.28", "Servlet", 2, true, "1.1.28"},
        FeatureCase{M::TModem_PX2_ZEL, "1.0.3", "VersionForModem", 2, true, "1.0.1"},
        FeatureCase{M::TModem_PX2_ZEL, "1.0.3", "VersionForModem", 9, true, "1.0.1"},
        FeatureCase{M::TModem_PX2_ZEL, "1.0.3", "Servlet", 2, false, "1.0.4"},
        FeatureCase{M::TModem_PX1_ZEL, "1.0.9", "VersionForModem", 6, false, "1.0.10"},
        FeatureCase{M::TModem_PX1_ZEL, "1.0.10", "VersionForModem", 7, true, "1.0.10"},
        FeatureCase{M::TModem_KA50_ZEL, "1.1.23", "VersionForModem", 10, false, ""},
        FeatureCase{M::TModem_KA50_ZEL, "1.1.23", "Protocol", 4, true, "1.1.23"},
        // SNMP protocols only on the controller; the data source has no rows at all.
        FeatureCase{M::TModem_KA50_ZEL, "9.9.9", "Protocol", 5, false, ""},
        FeatureCase{M::TGH_R_ZEL, "1.0.1", "Protocol", 6, true, "1.0.1"},
        FeatureCase{M::TDatasource_HRB, "1.0.0", "Protocol", 1, false, ""},
        // A configuration without a model.
        FeatureCase{M::TNone, "1.0.0", "Protocol", 1, true, "1.0.0"},
        FeatureCase{M::TNone, "3.2.1", "Protocol", 4, true, "1.0.0"},
        FeatureCase{M::TNone, "1.0.0", "Protocol", 5, false, ""},
        FeatureCase{M::TNone, "1.0.0", "Servlet", 1, false, ""},
        // No modem connected: the row is found, the empty version never suffices.
        FeatureCase{M::TModem_KA50_ZEL, "", "VersionForModem", 2, false, "1.0.0"},
        FeatureCase{M::TModem_KA50_ZEL, "1.1", "Servlet", 1, false, "1.1.23"},
        // Feature names match with letter case.
        FeatureCase{M::TModem_KA50_ZEL, "1.1.28", "servlet", 1, false, ""},
        // Each number counts modulo 65536: 1.0.65546 is 1.0.10.
        FeatureCase{M::TModem_KA50_ZEL, "1.0.65546", "VersionForModem", 6, false, "1.0.20"},
        FeatureCase{M::TModem_PX1_ZEL, "1.0.65546", "VersionForModem", 6, true, "1.0.10"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Checks the row count and that each minimum is at least itself. IsVersionAtLeast gives true only
// for a well-formed three-piece version and throws on a non-numeric piece, so a malformed minimum
// fails or throws here.
TEST(FeatureTable, EveryMinimumIsAValidVersion)
{
    ASSERT_EQ(featureTable().size(), 53u);
    for (const TFeatureInfo& row : featureTable()) {
        // Built from data and size, so the stored minimum needs no terminating null.
        const QString minimum = QString::fromLatin1(
            row.MinFwVersion.data(), static_cast<qsizetype>(row.MinFwVersion.size()));
        EXPECT_TRUE(IsVersionAtLeast(minimum, minimum)) << minimum.toStdString();
    }
}

namespace {

struct VersionCase {
    const char* version;
    const char* minimum;
    bool atLeast;
};

}  // namespace

class VersionComparison : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionComparison, ComparesThreeNumbers)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(IsVersionAtLeast(QString::fromLatin1(c.version), QString::fromLatin1(c.minimum)),
              c.atLeast)
        << c.version << " >= " << c.minimum;
}

// 1.0.65546 reads as 1.0.10 (65546 minus 65536), and 65536 reads as 0, so 1.0.0 reaches 1.0.65536.
// Leading zeros are accepted.
INSTANTIATE_TEST_SUITE_P(
    FeatureTable, VersionComparison,
    testing::Values(VersionCase{"1.1.23", "1.0.20", true}, VersionCase{"1.1.23", "1.1.23", true},
                    VersionCase{"1.1.23", "1.1.28", false},
                    VersionCase{"2.0.0", "1.99.99", true},  // most significant first
                    VersionCase{"1.10.0", "1.9.0", true},   // numbers, not text
                    VersionCase{"1.0.9", "1.0.10", false}, VersionCase{"1.0.65546", "1.0.10", true},
                    VersionCase{"1.0.65546", "1.0.11", false},
                    VersionCase{"1.0.0", "1.0.65536", true},
                    VersionCase{"001.000.023", "1.0.23", true},
                    // Not exactly three pieces: false, without looking at the pieces.
                    VersionCase{"1.2", "1.0.0", false}, VersionCase{"1.0.0", "1.2", false},
                    VersionCase{"1.0.0.0", "1.0.0", false}, VersionCase{"", "1.0.0", false},
                    VersionCase{"1.x", "1.0.0", false}, VersionCase{"1.0.0", "", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Each pair has one piece that is empty, padded, suffixed, a lone sign or a non-ASCII digit, in
// either argument. Each such pair must throw UserError rather than return false.
TEST(VersionComparisonErrors, PieceThatIsNoNumberFailsTheQuery)
{
    for (const auto& [version, minimum] :
         {std::pair{"1.a.3", "1.0.0"}, std::pair{"1.0.0", "1.0.x"}, std::pair{"1..0", "1.0.0"},
          std::pair{" 1.0.0", "1.0.0"}, std::pair{"1.0.0x", "1.0.0"}, std::pair{"1.0.-", "1.0.0"},
          std::pair{"1.0.\xD9\xA3", "1.0.0"}}) {  // an Arabic-Indic digit is no decimal
        EXPECT_THROW(IsVersionAtLeast(QString::fromUtf8(version), QString::fromUtf8(minimum)),
                     UserError)
            << version << " " << minimum;
    }
}

TEST(VersionComparisonErrors, MessageNamesTheVersionAndThePiece)
{
    // The firmware text reaches the comparison unchanged, so the error comes out of
    // isFeatureSupported quoting the whole version and the bad piece.
    try {
        isFeatureSupported(M::TModem_KA50_ZEL, QStringLiteral("1.b.3"), QStringLiteral("Servlet"),
                           1);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"1.b.3\" is not a valid version: \"b\" is not "
                                              "a number"));
    }
}
