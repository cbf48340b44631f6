/*
 * Checks how Company and its Role are read from JSON, written back, copied and compared, and how
 * json_fields::parseIsoDateTime reads time text. Each company test passes a JSON object to
 * Company::fromJson and then looks at single fields, at toJson or at a copy. Two comparisons
 * matter here: operator== looks at the id, while sameContent also sees a changed name, so round
 * trips are judged by sameContent. The time test needs no fixture and runs one table of texts
 * through the parser.
 */
#include "core/types/json_fields.h"
#include "features/company/domain/company.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject fixture(const char* name) {
    return jsonFixture(testEnvPath("COMPANY_FIXTURES_DIR"), QLatin1String(name)).toObject();
}

} // namespace

TEST(CompanyRecords, AFullCompanyKeepsEveryFieldThroughItsJson) {
    const Company company = Company::fromJson(fixture("company_full.json"));
    EXPECT_EQ(company.id, QStringLiteral("c1"));
    EXPECT_EQ(company.memberCount, 12);
    EXPECT_TRUE(company.canCancelRegistration);
    EXPECT_FALSE(company.isVendorCompany);
    EXPECT_TRUE(company.isWazoConfigured);
    ASSERT_TRUE(company.role);
    EXPECT_EQ(company.role->permissions, (QStringList{"edit_company", "invite_user"}));
    EXPECT_TRUE(company.role->isOwner());
    ASSERT_TRUE(company.updatedAt);
    // The remainder is the millisecond part of the time, so this shows that fractions of a second
    // are kept, whatever zone the time is in.
    EXPECT_EQ(company.updatedAt->toMSecsSinceEpoch() % 1000, 250);

    const QJsonObject written = company.toJson();
    EXPECT_EQ(written.keys().size(), 18);
    // QJsonObject::keys() returns sorted keys, so the expected list is alphabetical and says
    // nothing about the order of writing.
    EXPECT_EQ(written.value("role").toObject().keys(),
              (QStringList{"id", "name", "permissions", "slug", "system_type"}));
    EXPECT_EQ(written.value("created_at").toString(), QStringLiteral("2024-05-01T08:30:00.000Z"));
    // operator== would pass here on the id alone; sameContent is what catches a field lost on the
    // way.
    EXPECT_TRUE(Company::fromJson(written).sameContent(company));
}

TEST(CompanyRecords, AnEmptyCompanyWritesEveryKeyAsNullAndReadsBackTheSame) {
    const Company empty = Company::fromJson(QJsonObject());
    const QJsonObject written = empty.toJson();
    EXPECT_EQ(written.keys().size(), 18);
    // A missing key would read as undefined, for which isNull() is false, so this also proves that
    // the key was written.
    for (const char* key : {"id", "role", "member_count", "created_at", "llm_config_mode"}) {
        EXPECT_TRUE(written.value(key).isNull()) << key;
    }
    EXPECT_FALSE(written.value("is_vendor_company").toBool());
    EXPECT_TRUE(Company::fromJson(written).sameContent(empty));
}

TEST(CompanyRecords, LooseServerTypesAreReadByTheirText) {
    const Company loose = Company::fromJson(fixture("company_loose_types.json"));
    EXPECT_EQ(loose.id, QStringLiteral("42"));
    EXPECT_EQ(loose.memberCount, 12);
    EXPECT_TRUE(loose.isVendorCompany);
    EXPECT_TRUE(loose.isWazoConfigured);
    EXPECT_FALSE(loose.canCancelRegistration) << "only true, 1 and \"true\" count";
    EXPECT_FALSE(loose.createdAt);

    const Company fraction = Company::fromJson(fixture("company_fraction_count.json"));
    // A count that cannot be used leaves the field empty instead of turning into 0 or a rounded
    // number.
    EXPECT_FALSE(fraction.memberCount);
    EXPECT_FALSE(fraction.isVendorCompany) << "\"TRUE\" is not \"true\"";
    EXPECT_FALSE(fraction.isWazoConfigured);
}

TEST(CompanyRecords, ARoleOfTheWrongShapeRefusesTheCompany) {
    for (const char* name : {"company_role_text.json", "role_bad_permission.json"}) {
        // The fixture is loaded outside EXPECT_THROW so that an error in loading it cannot pass
        // for the expected one.
        const QJsonObject json = fixture(name);
        EXPECT_THROW(Company::fromJson(json), JsonShapeError) << name;
    }
}

TEST(CompanyRecords, EqualityIsByIdAndCopyWithCannotClear) {
    Company a = Company::fromJson(fixture("company_full.json"));
    Company b = a;
    // The two now share an id and differ in name, which is the case where the two comparisons
    // disagree.
    b.name = QStringLiteral("Other name");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.sameContent(b));

    // A field left out of the argument means "keep", which is why copyWith offers no way to empty
    // one.
    const Company same = a.copyWith({});
    EXPECT_TRUE(same.sameContent(a));

    Role role;
    role.id = QStringLiteral("r9");
    role.permissions = QStringList{"switch_company"};
    const Company changed = a.copyWith({.name = QStringLiteral("Renamed"), .role = role});
    EXPECT_EQ(changed.name, QStringLiteral("Renamed"));
    // The new role replaces the old one whole: edit_company and invite_user are gone, not merged
    // with the new permission.
    EXPECT_EQ(changed.role->permissions, QStringList{"switch_company"});
    EXPECT_EQ(changed.profile, a.profile);
    EXPECT_EQ(changed.memberCount, a.memberCount);
}

TEST(CompanyRecords, TheDebugTextNamesTheFieldsAndOmitsTheRole) {
    const QString text = Company::fromJson(fixture("company_full.json")).toString();
    EXPECT_TRUE(text.startsWith("Company(id: c1, name: Acme")) << text.toStdString();
    EXPECT_TRUE(text.contains("memberCount: 12"));
    EXPECT_FALSE(text.contains("permissions"));
}

TEST(JsonFields, IsoTimesAreReadInEveryShapeTheServersAndCachesWrite) {
    const QDate day(2026, 4, 1);
    const QTime eight(8, 0, 5, 123);
    // Fraction digits after the third are cut: .123456 gives 123 ms, while .1 gives 100 ms. Nine
    // digits are accepted and ten refused. Offsets are in seconds, so +05:30 is 5 * 3600 + 30 * 60
    // = 19800. A text without a zone is local time, and a date alone is local midnight.
    const struct {
        const char* text;
        // An empty optional marks a text that the parser must refuse.
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2026-04-01T08:00:05.123456Z", QDateTime(day, eight, Qt::UTC)},
        {"2026-04-01T08:00:05.123z", QDateTime(day, eight, Qt::UTC)},
        {"2026-04-01 08:00:05,123Z", QDateTime(day, eight, Qt::UTC)},
        {"2026-04-01T08:00:05.1Z", QDateTime(day, QTime(8, 0, 5, 100), Qt::UTC)},
        {"2026-04-01T08:00:05.123456789Z", QDateTime(day, eight, Qt::UTC)},
        {"2026-04-01T08:00:05Z", QDateTime(day, QTime(8, 0, 5), Qt::UTC)},
        {"2026-04-01T08:00:05.123+05:30", QDateTime(day, eight, Qt::OffsetFromUTC, 19800)},
        {"2026-04-01T08:00:05.123-0800", QDateTime(day, eight, Qt::OffsetFromUTC, -28800)},
        {"2026-04-01T08:00:05.123+05", QDateTime(day, eight, Qt::OffsetFromUTC, 18000)},
        {"2026-04-01T08:00:05.123", QDateTime(day, eight)},
        {" 2026-04-01T08:00:05.123Z\n", QDateTime(day, eight, Qt::UTC)},
        {"2026-04-01T08:00:05.123 Z", QDateTime(day, eight, Qt::UTC)},
        {"2026-04-01T08:00", QDateTime(day, QTime(8, 0))},
        {"2026-04-01", QDateTime(day, QTime(0, 0))},
        {"2026-02-30T08:00:05Z", std::nullopt},
        {"2026-04-01T25:00:05Z", std::nullopt},
        {"2026-04-01T08:00:05.1234567890Z", std::nullopt},
        {"2026-04-01T08:00:05.Z", std::nullopt},
        {"2026-04-01T08:00:05+053", std::nullopt},
        {"2026-04-01T08:00:05+05300", std::nullopt},
        {"2026-04-01t08:00:05Z", std::nullopt},
        {"2026-4-01T08:00:05Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> read =
            json_fields::parseIsoDateTime(QString::fromLatin1(c.text));
        EXPECT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read && c.expected) {
            EXPECT_EQ(*read, *c.expected) << c.text;
            // QDateTime compares moments, so 08:00 at +05:30 equals 02:30 UTC; the kind of zone
            // and the offset need checks of their own.
            EXPECT_EQ(read->timeSpec(), c.expected->timeSpec()) << c.text;
            EXPECT_EQ(read->offsetFromUtc(), c.expected->offsetFromUtc()) << c.text;
        }
    }
}
