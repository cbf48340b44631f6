/*
 * Checks the rules of the update check one at a time: how versions compare, when a manifest's
 * markets turn the store off, how a manifest is read and written, where it is fetched from, how an
 * outcome is worded and how a link is opened. Manifest cases start from JSON fixtures parsed by
 * UpdateResponse::fromJson; the result then feeds the market rule or goes out through toJson and
 * back. The address case works through Env overrides, which have to be set before an address is
 * built and cleared afterwards. The launcher case swaps the platform call for a coroutine of its
 * own.
 */
#include "check_update_test_support.h"

#include "check_update/check_update_providers.h"
#include "shared/env.h"
#include "store_launcher.h"
#include "update_response.h"
#include "update_view_model.h"

#include "framework/async/coro.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <stdexcept>

// Parts compare as numbers, so 1.10.0 is newer than 1.9.9. Missing parts count as zero, which
// makes "1.2" equal to "1.2.0" and an empty name equal to "0.0.0", and so does a part that is no
// number ("1.a.3" equals "1.0.3"). A "-beta" or "+12" tail has no weight, while a fourth number
// does.
TEST(UpdateRulesTest, CompareVersionNamesReadsOnlyTheDottedNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.2", "1.2.0", 0},        {"1.10.0", "1.9.9", 1},      {"0.0.59+12", "0.0.60", -1},
        {"1.a.3", "1.0.3", 0},      {"1.4.0", "1.4.0", 0},       {"1.4.0", "2.1.0", -1},
        {"2.0.0-beta", "2.0.0", 0}, {"2.0.0+5-rc", "2.0.1", -1}, {"", "0.0.0", 0},
        {"1.0.0.1", "1.0.0", 1},    {"10", "9.99.99", 1},        {"1.-2", "1.0", 0},
        {"99.0.0", "1.4.0", 1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromLatin1(c.a);
        const QString b = QString::fromLatin1(c.b);
        EXPECT_EQ(UpdateViewModel::compareVersionNames(a, b), c.expected) << c.a << " vs " << c.b;
        // Swapping the two names must flip the sign. This also pins the result to exactly -1, 0 or
        // 1, since a bare difference such as 98 for 99.0.0 against 1.4.0 would fail.
        EXPECT_EQ(UpdateViewModel::compareVersionNames(b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

// The store stays on when there is no map, when the map is empty and when it names only other
// markets. Only a google_play entry that is present and false turns it off.
TEST(UpdateRulesTest, OnlyAnExactlyFalseGooglePlaySwitchTurnsTheStoreOff) {
    EXPECT_TRUE(UpdateViewModel::isMarketEnabled(std::nullopt));
    EXPECT_TRUE(UpdateViewModel::isMarketEnabled(QMap<QString, bool>{}));
    EXPECT_TRUE(UpdateViewModel::isMarketEnabled(QMap<QString, bool>{{"app_store", false}}));
    EXPECT_TRUE(UpdateViewModel::isMarketEnabled(QMap<QString, bool>{{"google_play", true}}));
    EXPECT_FALSE(UpdateViewModel::isMarketEnabled(QMap<QString, bool>{{"google_play", false}}));
    // Read from JSON, a switch that is not exactly true is off.
    const UpdateResponse manifest =
        UpdateResponse::fromJson(updateManifestFixture(QStringLiteral("manifest_markets.json")));
    EXPECT_FALSE(UpdateViewModel::isMarketEnabled(manifest.markets));
}

// A member of the wrong type is left unset and does not spoil the rest of the manifest. Inside
// markets the rule differs: a market keeps its key and reads as false.
TEST(UpdateRulesTest, TheManifestKeepsOnlyWellTypedMembersAndMarketsThatAreExactlyTrue) {
    const UpdateResponse markets =
        UpdateResponse::fromJson(updateManifestFixture(QStringLiteral("manifest_markets.json")));
    EXPECT_EQ(markets.version, QStringLiteral("2.0.0"));
    EXPECT_EQ(markets.downloadLink, QStringLiteral("https://downloads.example.com/quorvane/2.0.0"));
    EXPECT_EQ(markets.storeLink, QStringLiteral("https://store.example.com/quorvane"));
    // "yes" is no boolean.
    EXPECT_EQ(markets.force, std::nullopt);
    EXPECT_EQ(markets.productName, std::nullopt);
    // The false entries have to stay in the map. isMarketEnabled takes a missing google_play as
    // on, so dropping the entry would turn the store back on.
    const QMap<QString, bool> expected{
        {"google_play", false}, {"app_store", true}, {"huawei", false}, {"samsung", false}};
    EXPECT_EQ(markets.markets, expected);

    const UpdateResponse full =
        UpdateResponse::fromJson(updateManifestFixture(QStringLiteral("manifest_newer.json")));
    EXPECT_EQ(full.productName, QStringLiteral("my Velmora App"));
    EXPECT_EQ(full.packageName, QStringLiteral("com.tolvik.quorvane"));
    EXPECT_EQ(full.releaseDate, QStringLiteral("2024-05-02"));
    EXPECT_EQ(full.force, true);
    // Without markets the member stays nullopt and does not become an empty map; toJson relies on
    // that difference to leave the key out.
    EXPECT_EQ(full.markets, std::nullopt);

    // Nothing is converted: the number 2 does not become the version "2", and null and "all" count
    // as absent, so the result equals a default-constructed response.
    const UpdateResponse wrongTypes = UpdateResponse::fromJson(
        QJsonObject{{"version", 2}, {"download_link", QJsonValue::Null}, {"markets", "all"}});
    EXPECT_EQ(wrongTypes, UpdateResponse{});
}

TEST(UpdateRulesTest, ToJsonWritesTheFirstSixAlwaysAndStoreLinkAndMarketsOnlyWhenPresent) {
    const QJsonObject empty = UpdateResponse{}.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and does not show
    // the order of writing. store_link and markets are missing because they are unset here.
    EXPECT_EQ(empty.keys(), (QStringList{"download_link", "force", "package_name", "product_name",
                                         "release_date", "version"}));
    // The six fixed members are written as JSON null when unset, not left out.
    for (const QString& key : empty.keys()) {
        EXPECT_TRUE(empty.value(key).isNull()) << key.toStdString();
    }

    const UpdateResponse markets =
        UpdateResponse::fromJson(updateManifestFixture(QStringLiteral("manifest_markets.json")));
    const QJsonObject written = markets.toJson();
    EXPECT_EQ(written.value("store_link").toString(),
              QStringLiteral("https://store.example.com/quorvane"));
    EXPECT_EQ(
        written.value("markets").toObject(),
        (QJsonObject{
            {"google_play", false}, {"app_store", true}, {"huawei", false}, {"samsung", false}}));
    // The fixture's "yes" was dropped on reading, so null is written and the original text does
    // not come back.
    EXPECT_TRUE(written.value("force").isNull());
    // What it writes reads back the same.
    EXPECT_EQ(UpdateResponse::fromJson(written), markets);
    // The second fixture takes the round trip with force set and markets absent, the reverse of
    // the first.
    const UpdateResponse full =
        UpdateResponse::fromJson(updateManifestFixture(QStringLiteral("manifest_newer.json")));
    EXPECT_EQ(UpdateResponse::fromJson(full.toJson()), full);
}

TEST(UpdateRulesTest, ManifestAddressesFollowTheSettingsAndAnEmptySettingGivesNone) {
    Env::setOverrideForTesting(QStringLiteral("UPDATE_BACKEND_HOST"),
                               QStringLiteral("https://api.example.com/"));
    Env::setOverrideForTesting(QStringLiteral("UPDATE_CDN_HOST"), QString(""));
    EXPECT_EQ(
        updateManifestUrl(updateBackendBase()),
        QStringLiteral("https://api.example.com/api/apk_versions/com.tolvik.quorvane.linux.json"));
    EXPECT_EQ(updateLegacyBase(), QString());
    // An empty base gives an empty address and not a path without a host.
    EXPECT_EQ(updateManifestUrl(updateLegacyBase()), QString());
    Env::setOverrideForTesting(QStringLiteral("UPDATE_CDN_HOST"),
                               QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(updateManifestUrl(updateLegacyBase()),
              QStringLiteral("http://127.0.0.1:8080/apk_versions/com.tolvik.quorvane.linux.json"));
    // Overrides last beyond the test that sets them, so later tests in the same process would read
    // these hosts. The EXPECT checks above do not end the test, so this line is reached even after
    // one of them fails.
    Env::clearOverridesForTesting();
}

// A check that is still running and one that has not begun share the wording "no result", because
// neither has an outcome to name.
TEST(UpdateRulesTest, DescribeNamesEachOutcome) {
    EXPECT_EQ(describeUpdateState(UpdateCheckSkipped{QStringLiteral("why")}),
              QStringLiteral("skipped: why"));
    EXPECT_EQ(describeUpdateState(UpdateNotAvailable{QStringLiteral("1.4.0")}),
              QStringLiteral("up to date (1.4.0)"));
    EXPECT_EQ(describeUpdateState(availableUpdate("2.1.0", "https://d.example.com/x")),
              QStringLiteral("update 2.1.0 at https://d.example.com/x"));
    EXPECT_EQ(describeUpdateState(UpdateChecking{}), QStringLiteral("no result"));
    EXPECT_EQ(describeUpdateState(UpdateInitial{}), QStringLiteral("no result"));
}

TEST(UpdateRulesTest, StoreLauncherRefusesEmptyLinksAndPlatformErrorsButPassesOthersOn) {
    QStringList asked;
    // The coroutine below captures this by reference, so assigning it later changes what the next
    // launch does without building a new launcher.
    std::function<void()> failure;
    const StoreLauncher launcher([&](QString address) -> QCoro::Task<bool> {
        asked.append(address);
        if (failure) {
            failure();
        }
        co_return true;
    });
    // An empty link is answered with false before the injected function is called, which the empty
    // list confirms. The expected value is a filled optional holding false, which is not the same
    // as an empty one.
    EXPECT_EQ(runTask(launcher.openDownloadLink(QString())), std::optional<bool>(false));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(runTask(launcher.openDownloadLink(QStringLiteral("https://d.example.com/x"))),
              std::optional<bool>(true));
    failure = [] { throw PlatformLaunchError("no handler"); };
    EXPECT_EQ(runTask(launcher.openDownloadLink(QStringLiteral("https://d.example.com/x"))),
              std::optional<bool>(false));
    // Only PlatformLaunchError is turned into false. Another exception has to come out of the
    // awaited task unchanged, so that a programming error does not pass for a link that could not
    // be opened.
    failure = [] { throw std::logic_error("bug"); };
    EXPECT_THROW(runTask(launcher.openDownloadLink(QStringLiteral("https://d.example.com/x"))),
                 std::logic_error);
    // Three launches got through: one that succeeded and two that threw, since the address is
    // noted before the failure runs. The empty link is not among them.
    EXPECT_EQ(asked.size(), 3);
}
