/*
 * Checks company settings from the HTTP calls up to the providers that serve them. The data source
 * tests feed rows of status and body to a fake backend and compare the result, the message, the
 * request and the log line. The provider tests put a real repository and data source on such a
 * backend through SettingsScope, then watch the list's state and single values while loads finish
 * or fail. The first read starts the load, so a reply handler must be registered before it.
 */
#include "api_harness.h"
#include "company_api_fixture.h"
#include "result_data.h"

#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "dev_log_capture.h"
#include "features/company/data/company_setting_model.h"
#include "features/company/data/company_setting_remote_data_source.h"
#include "features/company/data/company_setting_repository_impl.h"
#include "features/company/presentation/company_providers.h"

#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// One path serves both directions: GET reads the list and POST stores a single setting.
const QString settingsPath = QStringLiteral("/company/settings");

QString settingsGeneric() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// A null name stands for {}, used in rows where the status alone decides the outcome.
QJsonValue fixtureOrEmpty(const char* name) {
    return name ? companyFixture(QLatin1String(name)) : QJsonValue(QJsonObject{});
}

// readCompanySetting needs a Ref, which a provider's body receives; the probe lets a test call it
// through the container.
const Provider<std::optional<QString>> chattingPolicyProbe([](Ref& ref) {
    return readCompanySetting(ref, QStringLiteral("chatting_policy"));
});
const Provider<std::optional<QString>> transparencyPolicyProbe([](Ref& ref) {
    return readCompanySetting(ref, QStringLiteral("transparency_policy"));
});

} // namespace

TEST(CompanySettingRemoteDataSourceGet, ReadsTheSettingsOrFailsWithThePartsMessage) {
    // Empty settings mean that the call must fail, an empty message that there must be no error,
    // and a null logLine that the log is not checked.
    struct Case {
        const char* name;
        int status;
        const char* fixtureName;
        std::optional<QList<CompanySetting>> settings;
        QString message;
        const char* logLine;
    };
    const QList<CompanySetting> restrict {{"chatting_policy", "restrict"}};
    // Only 200 counts as success here: the body accepted in the first row is refused with 202.
    // Missing data reads as an empty list, whereas data of the wrong type fails the whole call.
    const Case cases[] = {
        {"entries that are not objects are skipped",
         200,
         "settings_mixed_entries.json",
         restrict,
         {},
         "CompanySettingRemoteDataSource: Company settings fetched: 1"},
        {"no data",
         200,
         "settings_without_data.json",
         QList<CompanySetting>{},
         {},
         "CompanySettingRemoteDataSource: Company settings fetched: 0"},
        {"data not a list", 200, "settings_data_object.json", std::nullopt, settingsGeneric(),
         "CompanySettingRemoteDataSource: Company settings fetch error: "
         "Something went wrong. Please try again."},
        {"value not text", 200, "settings_value_number.json", std::nullopt, settingsGeneric(),
         nullptr},
        {"another success status", 202, "settings_mixed_entries.json", std::nullopt,
         "unexpected_error",
         "CompanySettingRemoteDataSource: Company settings fetch failed: status 202"},
        {"server error", 500, nullptr, std::nullopt, ExceptionHandler::serverError, nullptr},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        CompanySettingRemoteDataSource source(*h.service);
        h.backend.onJson("GET", settingsPath, c.status, fixtureOrEmpty(c.fixtureName));
        DevLogCapture log;

        auto result = runTask(source.getSettings());

        ASSERT_TRUE(result.has_value()) << c.name;
        // A failed result has to give an empty optional here, so one comparison covers both
        // outcomes.
        EXPECT_EQ(dataCopy(*result), c.settings) << c.name;
        EXPECT_EQ(result->error().value_or(QString()), c.message) << c.name;
        EXPECT_EQ(h.backend.requestsTo(settingsPath, "GET").size(), 1) << c.name;
        if (c.logLine) {
            EXPECT_TRUE(log.lines.contains(QLatin1String(c.logLine)))
                << c.name << "\n"
                << log.lines.join('\n').toStdString();
        }
    }
}

TEST(CompanySettingRemoteDataSourceUpdate, PostsTheSettingAndReadsWhatWasStored) {
    // An empty stored value marks a row that must fail; unlike in the table for reading, each row
    // has a log line to match.
    struct Case {
        const char* name;
        int status;
        const char* fixtureName;
        std::optional<CompanySetting> stored;
        QString message;
        QString logLine;
    };
    const QString taken = QStringLiteral("The name has already been taken.");
    // Storing accepts 201 as well as 200, but not 202. A reply without data gives a default
    // setting. The logged key comes from the request and the value from the reply, which is why
    // that row's line still names chatting_policy but ends after the equals sign.
    const Case cases[] = {
        {"stored",
         200,
         "setting_stored.json",
         CompanySetting{"chatting_policy", "restrict"},
         {},
         "CompanySettingRemoteDataSource: Company setting updated: chatting_policy = restrict"},
        {"created without data",
         201,
         "setting_stored_without_data.json",
         CompanySetting{},
         {},
         "CompanySettingRemoteDataSource: Company setting updated: chatting_policy = "},
        {"data not an object", 201, "setting_stored_data_list.json", std::nullopt,
         settingsGeneric(),
         "CompanySettingRemoteDataSource: Company setting update error: chatting_policy — " +
             settingsGeneric()},
        {"another success status", 202, "setting_stored.json", std::nullopt, "unexpected_error",
         "CompanySettingRemoteDataSource: Company setting update failed: chatting_policy, status "
         "202"},
        {"refused", 422, "name_taken_422.json", std::nullopt, taken,
         "CompanySettingRemoteDataSource: Company setting update error: chatting_policy — " +
             taken},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        CompanySettingRemoteDataSource source(*h.service);
        h.backend.onJson("POST", settingsPath, c.status, fixtureOrEmpty(c.fixtureName));
        DevLogCapture log;

        auto result = runTask(
            source.updateSetting(QStringLiteral("chatting_policy"), QStringLiteral("restrict")));

        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(dataCopy(*result), c.stored) << c.name;
        EXPECT_EQ(result->error().value_or(QString()), c.message) << c.name;
        const auto requests = h.backend.requestsTo(settingsPath, "POST");
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(requests[0].jsonObject(),
                  (QJsonObject{{"key", "chatting_policy"}, {"value", "restrict"}}));
        EXPECT_TRUE(log.lines.contains(c.logLine)) << c.name << "\n"
                                                   << log.lines.join('\n').toStdString();
    }
}

TEST(CompanySettingModel, RoundTripsAndRefusesNonTextValues) {
    const QJsonObject json{{"key", "chatting_policy"}, {"value", "restrict"}};
    EXPECT_EQ(CompanySettingModel::fromJson(json).toJson(), json);
    // A null key and an absent value both read as the defaults, while a number or a bool in either
    // place throws instead of being converted to text.
    EXPECT_EQ(CompanySettingModel::fromJson(QJsonObject{{"key", QJsonValue::Null}}).toEntity(),
              CompanySetting{});
    EXPECT_ANY_THROW(CompanySettingModel::fromJson(QJsonObject{{"key", 3}}));
    EXPECT_ANY_THROW(CompanySettingModel::fromJson(QJsonObject{{"value", true}}));
}

// The settings provider over a real repository on the harness's service.
struct SettingsScope {
    // Only the repository is replaced, so the settings provider and readCompanySetting run their
    // real code. The container also gets the harness's clock.
    SettingsScope()
        : container({companySettingRepositoryProvider.overrideWithValue(
                        std::make_shared<CompanySettingRepositoryImpl>(
                            std::make_shared<CompanySettingRemoteDataSource>(*h.service)))},
                    &h.time) {}

    // Reads the provider anew on each call, which also starts a load that is due, so it can be
    // polled inside spinUntil.
    const AsyncValue<QList<CompanySetting>>& settings() {
        return container.read(companySettingsProvider).state();
    }

    // Must stay declared before container, whose initialiser uses the service and the clock, and
    // which is destroyed first.
    ApiHarness h;
    ProviderContainer container;
};

TEST(CompanySettingsProvider, ReadCompanySettingAnswersOnceLoadedAndKeepsTheListOnAFailedReload) {
    SettingsScope scope;
    // Becomes null by itself if the responder is destroyed, so the test never holds a dangling
    // pointer.
    QPointer<FakeHttpResponder> pending;
    // Holding the reply back keeps the provider in its loading state until the test sends it.
    scope.h.backend.onDeferred(
        "GET", settingsPath,
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });

    // This read starts the load; until the list arrives the answer is empty rather than an error.
    EXPECT_EQ(scope.container.read(chattingPolicyProbe), std::nullopt);
    EXPECT_TRUE(scope.settings().isLoading());
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));

    pending->send(FakeHttpReply::json(200, companyFixture("settings_mixed_entries.json")));
    ASSERT_TRUE(spinUntil([&] { return scope.settings().hasValue(); }));
    EXPECT_EQ(scope.container.read(chattingPolicyProbe), QStringLiteral("restrict"));
    // The list is loaded but has no such key, which reads the same as not loaded yet.
    EXPECT_EQ(scope.container.read(transparencyPolicyProbe), std::nullopt);

    // Takes over from the deferred handler for the same route, so the reload fails at once.
    scope.h.backend.onJson("GET", settingsPath, 500, QJsonObject{});
    DevLogCapture log;
    scope.container.invalidate(companySettingsProvider);
    // The poll reads the invalidated provider and so sets off the reload.
    ASSERT_TRUE(spinUntil([&] { return scope.settings().hasError(); }));
    EXPECT_EQ(scope.settings().error().message, QString::fromLatin1(ExceptionHandler::serverError));
    EXPECT_THROW(std::rethrow_exception(scope.settings().error().exception), ApiMessageException);
    // The error state still carries the list of the first load, so a failed reload does not take a
    // known setting away.
    EXPECT_EQ(scope.container.read(chattingPolicyProbe), QStringLiteral("restrict"));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("CompanySettings: getSettings failed: ") +
                                   QString::fromLatin1(ExceptionHandler::serverError)));
}

TEST(CompanySettingsProvider, AFailedFirstLoadFailsWithTheServerKeyAndReadsNothing) {
    SettingsScope scope;
    // The body is one that a 200 would accept, so it is the status that makes this load fail.
    scope.h.backend.onJson("GET", settingsPath, 202, companyFixture("settings_mixed_entries.json"));

    EXPECT_EQ(scope.container.read(chattingPolicyProbe), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return scope.settings().hasError(); }));

    try {
        std::rethrow_exception(scope.settings().error().exception);
    } catch (const ApiMessageException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("unexpected_error"));
    } catch (...) {
        // Turns an exception of another type into a plain failure, and the check below still runs.
        ADD_FAILURE() << "not an ApiMessageException";
    }
    // With no earlier list to fall back on, the setting stays empty after the error.
    EXPECT_EQ(scope.container.read(chattingPolicyProbe), std::nullopt);
}
