/*
 * Runs the create-conversation form, the rule for adding the company owner, and the forward-target
 * list against a provider container and a fake HTTP backend. Submitting the form validates the
 * name first, then awaits a callback supplied by the test, and the returned bool says whether the
 * sheet may close. The fixture's recorder appends what the callback received to a shared list, so
 * a test compares the bool, the form state and the recorded arguments. Owner cases must fill in
 * the fixture fields before its set-up runs, because the container overrides are built from them
 * there.
 */
#include "conversation_providers_fixture.h"

#include "core/types/api_message_exception.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"
#include "features/conversation/presentation/providers/forward_targets_notifier.h"
#include "features/transparency_policy/presentation/transparency_policy_providers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace {

// The notifier gets its error texts from the caller, so the tests compare the state with these
// same strings instead of with a translation.
const CreateConversationFormMessages kFormTexts{
    QStringLiteral("Conversation name is required"),
    QStringLiteral("Conversation name must be at least 2 characters"),
    QStringLiteral("Conversation name must be less than 50 characters")};

// One invocation of the create callback. The recorder fills it by position, so the field order has
// to match the callback's parameter order.
struct CreateCall {
    QString name;
    QStringList conversationIds;
    bool isExternalEnabled = false;
    bool includeCompanyOwner = false;
};

class CreateGroupFormTest : public ConversationProvidersTest {
protected:
    void SetUp() override {
        // Overrides are added before the base set-up, and isOwner is read at this point. A derived
        // fixture that assigns isOwner after calling this SetUp would be too late.
        extraOverrides.push_back(isCurrentCompanyOwnerProvider.overrideWithValue(isOwner));
        ConversationProvidersTest::SetUp();
        // The reply is built when the request arrives, from the current value of transparency.
        // Without a value the data list is empty, which stands for a company that has no such row,
        // not for a row with a null value.
        h.backend.on("GET", "/company/settings", [this](const FakeHttpRequest&) {
            QJsonArray rows;
            if (transparency) {
                rows.append(QJsonObject{{"key", "transparency_policy"}, {"value", *transparency}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
    }

    // The first call subscribes and later calls reuse that subscription. The notifier therefore
    // keeps a listener between calls, and an error or flag left by one submit is still there for
    // the next.
    CreateConversationFormNotifier& form() {
        if (!watch_) {
            watch_.emplace(container->listen(createConversationFormProvider, [] {}));
        }
        return container->read(createConversationFormProvider);
    }

    // Builds a callback that succeeds at once: its body awaits nothing, so the call is recorded
    // and finished within submit. The lambda holds a pointer to the fixture, so it must not be
    // used after the test.
    CreateConversationCallback recorder() {
        return
            [this](QString name, QStringList ids, bool external, bool owner) -> QCoro::Task<void> {
                calls.append(CreateCall{name, ids, external, owner});
                co_return;
            };
    }

    // Polls the provider until the settings reply has given it a value. The caller has to check
    // the result, since dereferencing the optional without a value is undefined.
    bool settingsLoaded() {
        return SocketHarness::spin(
            [&] { return container->read(companyTransparencyPolicyProvider).has_value(); });
    }

    void TearDown() override {
        // Member destructors run only after TearDown, so without this reset the subscription would
        // still be held while the base fixture takes its own objects down.
        watch_.reset();
        ConversationProvidersTest::TearDown();
    }

    bool isOwner = false;
    std::optional<QString> transparency;
    QList<CreateCall> calls;
    std::optional<ProviderSubscription> watch_;
};

struct NameCase {
    const char* name;
    QString groupName;
    std::optional<QString> error; // none: submitted
};

class CreateGroupNameTest : public CreateGroupFormTest,
                            public testing::WithParamInterface<NameCase> {};

// One expected error drives the whole test: with an error the sheet stays open and the callback is
// not reached, without one the sheet closes after exactly one call.
TEST_P(CreateGroupNameTest, NameLengthInUtf16Units) {
    const NameCase& c = GetParam();
    const bool closes = awaitCall(form().submit(kFormTexts, c.groupName, recorder()));
    EXPECT_EQ(form().state().nameError, c.error);
    EXPECT_EQ(closes, !c.error.has_value());
    EXPECT_EQ(calls.size(), c.error ? 0 : 1);
    // Loading has to be off on both paths, after a rejected name as well as after a finished
    // creation.
    EXPECT_FALSE(form().state().isLoading);
    // The size check above does not stop the test when it fails, so this guard keeps a missing
    // call from turning into an out-of-range access.
    if (!calls.isEmpty()) {
        EXPECT_EQ(calls[0].name, c.groupName);
        EXPECT_TRUE(calls[0].conversationIds.isEmpty());
    }
}

// The cases sit on both sides of each limit: 1 unit is too short and 2 pass, 50 pass and 51 are
// too long. Twenty-six emoji are 26 characters to a reader but 52 units, so they are refused,
// which a count of code points would not do.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateGroupNameTest,
    testing::Values(NameCase{"Empty", QString(), kFormTexts.required},
                    NameCase{"One", QStringLiteral("a"), kFormTexts.tooShort},
                    NameCase{"Two", QStringLiteral("ab"), std::nullopt},
                    NameCase{"Fifty", QString(50, QLatin1Char('x')), std::nullopt},
                    NameCase{"FiftyOne", QString(51, QLatin1Char('x')), kFormTexts.tooLong},
                    // One emoji is two UTF-16 units: long enough alone.
                    NameCase{"OneEmoji", QStringLiteral("😀"), std::nullopt},
                    NameCase{"TwentySixEmoji", QStringLiteral("😀").repeated(26),
                             kFormTexts.tooLong}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(CreateGroupFormTest, AnErrorIsClearedByTheNextValidSubmitAndFlagsAreSent) {
    EXPECT_FALSE(awaitCall(form().submit(kFormTexts, QStringLiteral("a"), recorder())));
    ASSERT_TRUE(form().state().nameError.has_value());
    // The flag is switched while the error is still showing, so the test also covers that a
    // rejected submit does not stop the form from taking changes.
    form().toggleExternal();
    EXPECT_TRUE(awaitCall(form().submit(kFormTexts, QStringLiteral("Team"), recorder())));
    EXPECT_FALSE(form().state().nameError.has_value());
    // Two submits but one call: the rejected name "a" never got as far as the callback.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].isExternalEnabled);
}

TEST_F(CreateGroupFormTest, ACallbackThatThrowsClearsLoadingAndKeepsTheSheetOpen) {
    bool loadingDuringCall = false;
    const CreateConversationCallback failing = [&](QString, QStringList, bool,
                                                   bool) -> QCoro::Task<void> {
        // Sampled inside the callback, because the flag is already cleared again by the time
        // submit returns.
        loadingDuringCall = form().state().isLoading;
        throw std::runtime_error("create failed");
        // Never reached, but it makes the lambda a coroutine. The exception is then stored in the
        // task and appears where submit awaits it; without this line it would be thrown straight
        // out of the call.
        co_return;
    };
    EXPECT_FALSE(awaitCall(form().submit(kFormTexts, QStringLiteral("Team"), failing)));
    EXPECT_TRUE(loadingDuringCall);
    EXPECT_FALSE(form().state().isLoading);
}

TEST_F(CreateGroupFormTest, ASecondSubmitWhileOneRunsCreatesNothing) {
    const CreateConversationCallback slow = [this](QString name, QStringList, bool,
                                                   bool) -> QCoro::Task<void> {
        // Recorded before the wait, so a second run of the callback would be counted even if it
        // never finished.
        calls.append(CreateCall{name, {}, false, false});
        QCoro::Task<void> waiting = delay(h.time, 1000);
        co_await waiting;
    };
    // The first submit is suspended in the delay on the fake clock when the second starts. The
    // second must be refused immediately, before any time has passed, and must not wait for the
    // first.
    TaskResult<bool> first(form().submit(kFormTexts, QStringLiteral("Team"), slow));
    TaskResult<bool> second(form().submit(kFormTexts, QStringLiteral("Team"), slow));
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get());
    h.time.advance(1000);
    ASSERT_TRUE(first.isDone());
    EXPECT_TRUE(first.get());
    EXPECT_EQ(calls.size(), 1);
}

// Inputs first, then the two expected answers. In the rows below, included is true exactly when
// canAdd is true and either isOwner or addOwner is true.
struct OwnerCase {
    const char* name;
    std::optional<QString> transparency; // none: the company has no such setting
    bool isOwner;
    bool addOwner;
    bool canAdd;
    bool included;
};

class CreateGroupOwnerTest : public CreateGroupFormTest,
                             public testing::WithParamInterface<OwnerCase> {
protected:
    void SetUp() override {
        // Both fields are assigned before the parent set-up, which passes isOwner into a provider
        // override.
        isOwner = GetParam().isOwner;
        transparency = GetParam().transparency;
        CreateGroupFormTest::SetUp();
    }
};

TEST_P(CreateGroupOwnerTest, OwnerRules) {
    const OwnerCase& c = GetParam();
    // Nothing is known until the settings have loaded.
    EXPECT_FALSE(container->read(companyTransparencyPolicyProvider).has_value());
    // Cases that end with true start with false as well, so the option is not offered until the
    // policy is known.
    EXPECT_FALSE(container->read(canAddOwnerToGroupProvider));
    ASSERT_TRUE(settingsLoaded());
    // A company without the setting is treated as if it had "transparency".
    EXPECT_EQ(*container->read(companyTransparencyPolicyProvider),
              c.transparency.value_or(QStringLiteral("transparency")));
    EXPECT_EQ(container->read(canAddOwnerToGroupProvider), c.canAdd);

    // The box is ticked even where canAdd is false, so those cases show that submit drops the flag
    // itself and does not rely on the option being hidden.
    if (c.addOwner) {
        form().toggleAddOwner();
    }
    ASSERT_TRUE(awaitCall(form().submit(kFormTexts, QStringLiteral("Team"), recorder())));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].includeCompanyOwner, c.included);
}

// For a member the box decides: unticked gives false, ticked gives true. An owner under
// "transparency" is included without ticking anything, while under "privacy" even an owner who
// ticks the box is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateGroupOwnerTest,
    testing::Values(
        OwnerCase{"NoSettingMemberWithoutBox", std::nullopt, false, false, true, false},
        OwnerCase{"NoSettingMemberTicksBox", std::nullopt, false, true, true, true},
        OwnerCase{"OwnerAlwaysIncluded", QStringLiteral("transparency"), true, false, true, true},
        OwnerCase{"PrivacyNeverIncludesOwner", QStringLiteral("privacy"), true, true, false, false},
        OwnerCase{"UnknownValueCountsAsPrivacy", QString(""), false, true, false, false}),
    [](const testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

// The reply lists b before a, so sorting by slug or name would show up here. The row without a
// slug is kept with a null slug, which is why three targets are expected and not two.
TEST_F(CreateGroupFormTest, ForwardTargetsInServerOrderOrTheRefusalText) {
    h.backend.onJson("GET", "/conversation/forward-targets", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"slug", "b"}, {"name", "Beta"}},
                                                     QJsonObject{{"slug", "a"},
                                                                 {"name", "Alpha"},
                                                                 {"profile", "https://host/a.png"}},
                                                     QJsonObject{{"name", "No slug"}}}}});
    ProviderSubscription watch = container->listen(forwardTargetsProvider, [] {});
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return !container->read(forwardTargetsProvider).state().isLoading(); }));
    const auto& targets = container->read(forwardTargetsProvider).state().value();
    ASSERT_EQ(targets.size(), 3);
    EXPECT_EQ(targets[0].slug, QStringLiteral("b"));
    EXPECT_EQ(targets[1].profile, QStringLiteral("https://host/a.png"));
    EXPECT_EQ(targets[2].slug, QString());
    EXPECT_EQ(targets[2].name, QStringLiteral("No slug"));
}

struct RefusalCase {
    const char* name;
    int status;
    QString text; // what the sheet shows
};

class ForwardTargetsRefusalTest : public CreateGroupFormTest,
                                  public testing::WithParamInterface<RefusalCase> {};

// The body carries both a message and a valid empty list, so the status alone decides. A provider
// that looked just at the data would report success with no targets.
TEST_P(ForwardTargetsRefusalTest, TheProviderFailsWithTheRefusalText) {
    h.backend.onJson("GET", "/conversation/forward-targets", GetParam().status,
                     QJsonObject{{"message", "Forwarding is unavailable"}, {"data", QJsonArray()}});
    ProviderSubscription watch = container->listen(forwardTargetsProvider, [] {});
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return container->read(forwardTargetsProvider).state().hasError(); }));
    const AsyncError& error = container->read(forwardTargetsProvider).state().error();
    ASSERT_TRUE(error.exception);
    // The error is held as an exception pointer, so its type can be examined only by rethrowing
    // it. The catch-all turns a wrong type into a readable failure.
    try {
        std::rethrow_exception(error.exception);
    } catch (const ApiMessageException& e) {
        EXPECT_EQ(e.message(), GetParam().text);
    } catch (...) {
        FAIL() << "not an ApiMessageException";
    }
}

// For 500 the text comes from the server's message. For 202 the same body is sent, yet the fixed
// fallback text is expected, so the message of a success reply is not shown as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardTargetsRefusalTest,
    testing::Values(RefusalCase{"ServerError", 500, QStringLiteral("Forwarding is unavailable")},
                    // A success status other than 200 is not a list of targets either.
                    RefusalCase{"Accepted", 202,
                                QStringLiteral("Failed to fetch forward targets")}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

} // namespace
