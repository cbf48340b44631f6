/*
 * Checks the value types behind the business canvas: cards, entities, connections, the default
 * view, and the words used for storage and on screen. Most tests build values directly and compare
 * them, with no widget or container. The days-left test also depends on the global
 * DateTimeContext, which PinnedClock replaces for the length of one scope and then restores.
 * Storage words are fixed, while screen labels change with the language, so the two are checked
 * side by side.
 */
#include "features/business_infra/domain/entities/business_infra_state.h"
#include "features/business_infra/presentation/widgets/business_infra_labels.h"
#include "framework/async/virtual_time_source.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "utils/format/date_time_context.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Pins "now" and the zone for the days-left rule.
class PinnedClock {
public:
    // Sets the zone as well as the time, because the expiry counts from midnight in the context's
    // zone and would otherwise depend on the machine. The context is given a pointer to the
    // member, so the clock must outlive its use.
    explicit PinnedClock(const QDateTime& now) : time_(now) {
        DateTimeContext::setTimeZone(QTimeZone("Asia/Yangon"));
        DateTimeContext::setTimeSource(&time_);
    }
    // The body runs before the member is destroyed, so the context drops its pointer while the
    // time source still exists.
    ~PinnedClock() {
        DateTimeContext::setTimeSource(nullptr);
        DateTimeContext::setTimeZone(std::nullopt);
    }

private:
    VirtualTimeSource time_;
};

// A full hour in the same zone as PinnedClock, so differences to the expiry's midnight are whole
// hours.
QDateTime yangon(int y, int m, int d, int h) {
    return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone("Asia/Yangon"));
}

} // namespace

// The result is the remaining time divided by a day and rounded up. 49 hours are 2.04 days and
// give 3, 10 hours ago is −0.42 and gives 0, and 30 hours ago is −1.25 and gives −1. A card
// therefore reads 0 during the whole expiry day.
TEST(BusinessCardTest, DaysLeftRoundsUpFromTheMilliseconds) {
    struct Case {
        const char* what;
        QDateTime now;
        int days;
    };
    // The expiry is the 10th at local midnight.
    const Case cases[] = {
        {"10 h ahead", yangon(2026, 3, 9, 14), 1}, {"10 h ago", yangon(2026, 3, 10, 10), 0},
        {"30 h ago", yangon(2026, 3, 11, 6), -1},  {"exactly now", yangon(2026, 3, 10, 0), 0},
        {"49 h ahead", yangon(2026, 3, 7, 23), 3},
    };
    BusinessCard card;
    EXPECT_EQ(card.daysLeft(), std::nullopt) << "no expiry";
    card.expiry = QDate(2026, 3, 10);
    for (const Case& c : cases) {
        // Lives for one pass of the loop. Its destructor runs before the next clock is built, so
        // resetting the context can't undo a newer pin.
        PinnedClock clock(c.now);
        EXPECT_EQ(card.daysLeft(), c.days) << c.what;
    }
}

// In copyWith an unset field means "keep", so an empty date can't also mean "remove". The clear
// flags carry that second meaning, one for each date, and clearing one date leaves the other
// alone.
TEST(BusinessCardTest, CopyWithRemovesADateOnlyThroughItsFlag) {
    BusinessCard card;
    card.id = QStringLiteral("n1");
    card.name = QStringLiteral("Harbour");
    card.expiry = QDate(2026, 12, 31);
    card.reminder = QDate(2026, 12, 1);

    const BusinessCard kept = card.copyWith({.name = QStringLiteral("Port")});
    EXPECT_EQ(kept.name, "Port");
    EXPECT_EQ(kept.expiry, QDate(2026, 12, 31)) << "an unset date keeps the old one";
    EXPECT_EQ(kept.reminder, QDate(2026, 12, 1));

    const BusinessCard cleared = card.copyWith({.expiry = QDate(2027, 1, 1), .clearExpiry = true});
    EXPECT_EQ(cleared.expiry, std::nullopt) << "the flag wins over a new value";
    EXPECT_EQ(cleared.reminder, QDate(2026, 12, 1));

    const BusinessCard noReminder = card.copyWith({.clearReminder = true});
    EXPECT_EQ(noReminder.reminder, std::nullopt);
    EXPECT_EQ(noReminder.expiry, QDate(2026, 12, 31));

    EXPECT_EQ(card.copyWith({.expiry = QDate(2027, 1, 1)}).expiry, QDate(2027, 1, 1));
}

TEST(BusinessCardTest, EqualityCountsPositionAndEntityOrder) {
    BusinessEntity api;
    api.name = QStringLiteral("API");
    BusinessEntity app;
    app.category = EntityCategory::software;
    app.name = QStringLiteral("App");

    BusinessCard a;
    a.id = QStringLiteral("n1");
    a.name = QStringLiteral("Harbour");
    a.entities = {api, app};
    BusinessCard b = a;
    EXPECT_EQ(a, b);
    // Equal cards must hash alike, or sets and hashes keyed by cards would miss them.
    EXPECT_EQ(qHash(a), qHash(b));
    b.position = QPointF(1, 0);
    EXPECT_NE(a, b) << "position counts";
    // Takes the position back to that of a, so the entity order is the one difference left.
    b = a;
    b.entities = {app, api};
    EXPECT_NE(a, b) << "entity order counts";

    // An entity keeps fields of other categories and compares them.
    BusinessEntity withIp = app;
    withIp.ip = QStringLiteral("10.0.0.1");
    EXPECT_NE(withIp, app);
    EXPECT_EQ(BusinessEntity{}.category, EntityCategory::server);

    EXPECT_EQ(a.toString(), "BusinessCard(n1, Harbour, entities:2)");

    // Here b still has its entities swapped, so a and b differ and exchanging them is visible to
    // the comparison.
    BusinessInfraState first{{a, b}, {}};
    BusinessInfraState swapped{{b, a}, {}};
    EXPECT_NE(first, swapped) << "same cards in another order";
    EXPECT_EQ(first, (BusinessInfraState{{a, b}, {}}));
}

TEST(BusinessCardTest, StorageKeysMatchExactlyWithFallbacks) {
    struct OwnershipCase {
        const char* text;
        OwnershipType type;
    };
    // Matching respects case, and unknown or empty text falls back to privateOwned. "private" gets
    // its result through that fallback, which the lower-case "maintenance-only" shows more
    // clearly: it does not reach maintenanceOnly.
    const OwnershipCase ownership[] = {
        {"Private", OwnershipType::privateOwned},
        {"private", OwnershipType::privateOwned},
        {"Corporate Profit Sharing", OwnershipType::corporateProfitSharing},
        {"Maintenance-only", OwnershipType::maintenanceOnly},
        {"maintenance-only", OwnershipType::privateOwned},
        {"One-off Task", OwnershipType::oneOffTask},
        {"", OwnershipType::privateOwned},
    };
    for (const OwnershipCase& c : ownership) {
        EXPECT_EQ(ownership_type::fromStorageKey(QString::fromUtf8(c.text)), c.type) << c.text;
    }
    struct CategoryCase {
        const char* text;
        EntityCategory category;
    };
    // The fallback is server. The on-screen names "Web / Server" and "Mobile / Desktop App" are
    // not storage words, so the second one ends up as server and not as software.
    const CategoryCase categories[] = {
        {"Server", EntityCategory::server},
        {"Software", EntityCategory::software},
        {"Business", EntityCategory::business},
        {"business", EntityCategory::server},
        {"Web / Server", EntityCategory::server},
        {"Mobile / Desktop App", EntityCategory::server},
        {"", EntityCategory::server},
    };
    for (const CategoryCase& c : categories) {
        EXPECT_EQ(entity_category::fromStorageKey(QString::fromUtf8(c.text)), c.category) << c.text;
    }
    // Writing a type and reading it back must return it, or saved cards would change their
    // ownership type on loading.
    for (const OwnershipType type :
         {OwnershipType::privateOwned, OwnershipType::corporateProfitSharing,
          OwnershipType::maintenanceOnly, OwnershipType::oneOffTask}) {
        EXPECT_EQ(ownership_type::fromStorageKey(ownership_type::storageKey(type)), type);
    }
}

TEST(BusinessCardTest, LinksSamePairInEitherDirection) {
    const BusinessConnection link{QStringLiteral("c1"), QStringLiteral("n2"), QStringLiteral("n1")};
    EXPECT_TRUE(link.linksSamePair(QStringLiteral("n1"), QStringLiteral("n2")));
    EXPECT_TRUE(link.linksSamePair(QStringLiteral("n2"), QStringLiteral("n1")));
    EXPECT_FALSE(link.linksSamePair(QStringLiteral("n1"), QStringLiteral("n3")));
    // Both ends have to match; naming one end twice is not the same pair.
    EXPECT_FALSE(link.linksSamePair(QStringLiteral("n1"), QStringLiteral("n1")));

    // A default view is scale 1.0 with the model origin 120 px from the left and the top.
    const BusinessInfraCanvasTransform view;
    EXPECT_EQ(view.scale, 1.0);
    EXPECT_EQ(view.panX, 120.0);
    EXPECT_EQ(view.panY, 120.0);
}

TEST(BusinessCardTest, ScreenLabelsComeFromTheTextsByValue) {
    const AppLocalizationsEn english;
    const AppLocalizationsMy myanmar;
    struct Case {
        OwnershipType type;
        const char* en;
        const char* my;
    };
    // The English ownership labels equal the storage words, so the Myanmar column is what shows
    // that labels and storage are separate.
    const Case cases[] = {
        {OwnershipType::privateOwned, "Private", "ပုဂ္ဂလိက"},
        {OwnershipType::corporateProfitSharing, "Corporate Profit Sharing", "ကော်ပိုရိတ် အမြတ်ဝေစု"},
        {OwnershipType::maintenanceOnly, "Maintenance-only", "ထိန်းသိမ်းမှုသာ"},
        {OwnershipType::oneOffTask, "One-off Task", "တစ်ကြိမ်တည်း လုပ်ငန်း"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownershipTypeLabel(english.businessInfraTexts(), c.type),
                  QString::fromUtf8(c.en));
        EXPECT_EQ(ownershipTypeLabel(myanmar.businessInfraTexts(), c.type),
                  QString::fromUtf8(c.my));
        // The file keeps its own words whatever the language.
        EXPECT_EQ(ownership_type::storageKey(c.type), QString::fromUtf8(c.en));
    }
    // Category labels differ from their storage words even in English: this one is stored as
    // "Server".
    EXPECT_EQ(entityCategoryLabel(english.businessInfraTexts(), EntityCategory::server),
              "Web / Server");
    EXPECT_EQ(entityCategoryLabel(myanmar.businessInfraTexts(), EntityCategory::software),
              QString::fromUtf8("မိုဘိုင်း / Desktop App"));
    EXPECT_EQ(entityCategoryLabel(english.businessInfraTexts(), EntityCategory::business),
              "General Business / Task");
}
