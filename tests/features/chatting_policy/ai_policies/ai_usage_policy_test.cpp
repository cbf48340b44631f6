/*
 * Follows a change of the AI usage policy from the choice of a mode to the company update, the
 * session and the AI data that is fetched again. The first tests drive the notifier directly; the
 * page tests do the same with mouse clicks, the confirm dialog and toasts. Subscriptions stand in
 * for open pages, so clearing page_ means that the policy page was closed. Where the moment
 * matters, a test holds the reply to the update, changes something, and then releases it.
 */
#include "policy_fixture.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "dev_log_capture.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_usage_policy/presentation/ai_usage_policy_providers.h"
#include "features/ai_usage_policy/presentation/pages/ai_usage_policy_page.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/navigation/page_route.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

class AiUsagePolicyTest : public PolicyFixture {
protected:
    // The subscription in page_ keeps the provider in use as an open page would. The returned
    // reference must not be used once page_ has been cleared and the provider has gone.
    AiUsagePolicyNotifier& openPolicy() {
        page_ = container_->listen(aiUsagePolicyProvider, [] {});
        return container_->read(aiUsagePolicyProvider);
    }
    // The provider list and the assistant's behaviour, as the AI pages keep them.
    void watchAiState() {
        providers_ = container_->listen(aiProvidersProvider, [] {});
        behavior_ = container_->listen(botBehaviorResponseProvider, [] {});
        // One load of each is the starting point for the later checks, where a count of 2 means
        // fetched again. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(
            waitFor([&] { return loads("/llm/configs") == 1 && loads("/bot-behaviors") == 1; }));
    }
    int loads(const QString& path) const { return int(requestsTo(path, "GET").size()); }
    // Needs a session with a current company, because the company is read without a check.
    std::optional<QString> sessionMode() {
        return container_->read(sessionProvider).state().currentCompany->llmConfigMode;
    }
    // The path names co1, so an update sent for another company would not be counted here.
    QList<FakeHttpRequest> updates() const {
        return requestsTo(QStringLiteral("/company/update-detail/co1"), "POST");
    }

    ProviderSubscription page_;
    ProviderSubscription providers_;
    ProviderSubscription behavior_;
};

TEST_F(AiUsagePolicyTest, ThePageStartsFromTheCurrentCompanysMode) {
    struct Case {
        std::optional<QString> keyMode;
        QString mode;
    };
    // A company without a stored mode is shown as company, and that value is the baseline too, so
    // nothing counts as changed.
    const Case cases[] = {{std::nullopt, "company"},
                          {QStringLiteral("individual"), "individual"},
                          {QStringLiteral("company"), "company"}};
    for (const Case& c : cases) {
        // Set before start(), so that each round begins from its own mode.
        keyMode_ = c.keyMode;
        start();
        AiUsagePolicyNotifier& notifier = openPolicy();
        EXPECT_EQ(notifier.state().mode, c.mode);
        EXPECT_EQ(notifier.state().baselineMode, c.mode);
        EXPECT_FALSE(notifier.state().hasChanges());
        // The subscription is dropped before the container it came from; the next round starts
        // with new ones.
        page_ = {};
        container_.reset();
    }
}

TEST_F(AiUsagePolicyTest, ASavedModeReachesTheSessionAndTheAiStateIsFetchedAgain) {
    keyMode_.reset();
    start();
    watchAiState();
    AiUsagePolicyNotifier& notifier = openPolicy();
    notifier.selectMode("individual");
    notifier.selectMode("company");
    // Going to individual and back leaves no change: the choice is compared with the baseline, and
    // clicks are not remembered.
    EXPECT_FALSE(notifier.state().hasChanges());
    notifier.selectMode("individual");
    runTask(notifier.confirmUpdate());

    ASSERT_EQ(updates().size(), 1);
    // The whole body is compared, so a further field in the request would fail the test.
    EXPECT_EQ(updates()[0].jsonObject(), (QJsonObject{{"llm_config_mode", "individual"}}));
    EXPECT_EQ(sessionMode(), QString("individual"));
    EXPECT_EQ(container_->read(aiKeyModeProvider), "individual");
    EXPECT_EQ(notifier.state().mode, "individual");
    // The saved mode becomes the new baseline, which is what ends the unsaved change.
    EXPECT_EQ(notifier.state().baselineMode, "individual");
    EXPECT_TRUE(notifier.state().justSucceeded);
    EXPECT_FALSE(notifier.state().isLoading);
    ASSERT_TRUE(
        waitFor([&] { return loads("/llm/configs") == 2 && loads("/bot-behaviors") == 2; }));
}

TEST_F(AiUsagePolicyTest, FailedSavesKeepTheChoiceAndSayWhy) {
    struct Case {
        const char* name;
        int status;
        bool withoutCompany;
        bool withCompany;
        QString errorKey;
    };
    // Status 200 alone is not a success: a reply that lacks the company ends in unexpected_error.
    // Without a current company the save stops before a request is sent.
    const Case cases[] = {
        {"refused", 422, false, true, "mode_locked"},
        {"reply without a company", 200, true, true, "unexpected_error"},
        {"no current company", 200, false, false, "no_active_company_found"},
    };
    for (const Case& c : cases) {
        companyUpdateStatus_ = c.status;
        companyUpdateWithoutCompany_ = c.withoutCompany;
        start();
        if (!c.withCompany) {
            // The company is removed before the policy is opened, so the notifier meets the
            // session without one from the start.
            SessionState session = sessionWith(roleKey_, keyMode_);
            session.currentCompany.reset();
            setSession(session);
        }
        // The rounds share one fixture. Counting from here keeps the check independent of what
        // earlier rounds sent.
        const int sentBefore = int(updates().size());
        AiUsagePolicyNotifier& notifier = openPolicy();
        notifier.selectMode("individual");
        runTask(notifier.confirmUpdate());
        EXPECT_EQ(notifier.state().errorKey, c.errorKey) << c.name;
        EXPECT_EQ(notifier.state().mode, "individual") << c.name;
        // The choice stays at individual while the baseline stays at company, so the change is
        // still pending and can be sent again.
        EXPECT_EQ(notifier.state().baselineMode, "company") << c.name;
        EXPECT_FALSE(notifier.state().isLoading) << c.name;
        EXPECT_EQ(int(updates().size()) - sentBefore, c.withCompany ? 1 : 0) << c.name;
        // sessionMode() reads the current company unchecked, so it is called only in the rounds
        // that have one.
        if (c.withCompany) {
            EXPECT_EQ(sessionMode(), QString("company")) << c.name;
        }
        page_ = {};
        container_.reset();
    }
}

TEST_F(AiUsagePolicyTest, AModeAcceptedAfterThePageClosedStillReachesTheSession) {
    start();
    watchAiState();
    AiUsagePolicyNotifier& notifier = openPolicy();
    notifier.selectMode("individual");
    // Set before the save starts, otherwise the reply could arrive before the page is closed.
    holdCompanyUpdate_ = true;
    TaskResult<void> saving(notifier.confirmUpdate());
    // Waits until the update has gone out. Closing the page earlier would test a save that was
    // never sent.
    ASSERT_TRUE(waitFor([&] { return !heldCompanyUpdate_.isNull(); }));
    page_ = {};
    // Gives the dropped subscription time to take effect before the reply is let through.
    settle();

    releaseCompanyUpdate();
    ASSERT_TRUE(waitFor([&] { return saving.isDone(); }));
    EXPECT_EQ(sessionMode(), QString("individual"));
    ASSERT_TRUE(
        waitFor([&] { return loads("/llm/configs") == 2 && loads("/bot-behaviors") == 2; }));
    // The two checks below expect something not to happen, so late work gets a chance to run
    // first.
    settle();
    // Finishing the save must not bring the policy provider back to life once its page is closed.
    EXPECT_FALSE(container_->exists(aiUsagePolicyProvider));
    EXPECT_TRUE(toasts_.shown.empty());
}

TEST_F(AiUsagePolicyTest, AModeAcceptedAfterTheCompanyChangedLeavesTheOtherCompanyAlone) {
    start();
    watchAiState();
    AiUsagePolicyNotifier& notifier = openPolicy();
    notifier.selectMode("individual");
    holdCompanyUpdate_ = true;
    TaskResult<void> saving(notifier.confirmUpdate());
    ASSERT_TRUE(waitFor([&] { return !heldCompanyUpdate_.isNull(); }));
    SessionState other = sessionWith(roleKey_, QStringLiteral("company"));
    // Only the id and the mode matter here: co2 is on company while the reply still held is about
    // setting co1 to individual.
    other.currentCompany->id = QStringLiteral("co2");
    setSession(other);

    releaseCompanyUpdate();
    ASSERT_TRUE(waitFor([&] { return saving.isDone(); }));
    EXPECT_EQ(container_->read(sessionProvider).state().currentCompany->id, QString("co2"));
    // The mode accepted for co1 must not be written into co2, which is current by now.
    EXPECT_EQ(sessionMode(), QString("company"));
    settle();
    // Still the one load made by watchAiState(): a reply for a company that is no longer current
    // fetches nothing again. It is checked after settle() so that a late request would be counted.
    EXPECT_EQ(loads("/llm/configs"), 1);
}

class AiUsagePolicyPageTest : public AiUsagePolicyTest {
protected:
    AiUsagePolicyPage* open(bool embedded = true) {
        auto* page = new AiUsagePolicyPage(*container_, embedded);
        navigator_->push(new PageRoute(page));
        return page;
    }
    // Waits for the dialog, since it need not be there right after the click. The condition also
    // stores the pointer it finds; if the wait runs out the result is null, which callers assert
    // against before using it.
    CommonConfirmDialog* confirmDialog() {
        CommonConfirmDialog* dialog = nullptr;
        waitFor([&] { return (dialog = find<CommonConfirmDialog>()) != nullptr; });
        return dialog;
    }
};

TEST_F(AiUsagePolicyPageTest, UpdateShowsOnlyWhileTheChoiceDiffersAndTheIllustrationFollows) {
    keyMode_.reset();
    start();
    AiUsagePolicyPage* page = open();
    EXPECT_TRUE(page->companyCard()->isSelected());
    EXPECT_EQ(page->companyCard()->titleLabel()->text(), "Global Policy (Centralized Control)");
    EXPECT_EQ(page->individualCard()->titleLabel()->text(),
              "Individual Policy (Decentralized Access)");
    // isVisibleTo() asks whether the button would show if the page did, so the answer does not
    // depend on the state of the window.
    EXPECT_FALSE(page->updateButton()->isVisibleTo(page));
    EXPECT_EQ(page->illustration()->iconPath(), "assets/svgs/ai_usage_global_icon.svg");

    QTest::mouseClick(page->individualCard(), Qt::LeftButton);
    EXPECT_TRUE(page->updateButton()->isVisibleTo(page));
    EXPECT_EQ(page->updateButton()->text(), "Update");
    EXPECT_EQ(page->updateButton()->size(), QSize(140, 44));
    EXPECT_EQ(page->illustration()->iconPath(), "assets/svgs/ai_usage_individual_icon.svg");
    QTest::mouseClick(page->companyCard(), Qt::LeftButton);
    // Back at the stored choice there is nothing to update, so the button is hidden again.
    EXPECT_FALSE(page->updateButton()->isVisibleTo(page));
}

// Each card reads as one radio named by its title and checked with it.
TEST_F(AiUsagePolicyPageTest, EachCardIsOneNamedRadio) {
    keyMode_.reset();
    start();
    AiUsagePolicyPage* page = open();
    settle();
    // Keeps only the radios, so other controls on the page do not matter. The comparison also
    // fixes their order and that there are just two.
    const QStringList radios = shownControls(page).filter(QRegularExpression("^radio:"));
    EXPECT_EQ(radios, (QStringList{"radio:Global Policy (Centralized Control)",
                                   "radio:Individual Policy (Decentralized Access)"}));
}

TEST_F(AiUsagePolicyPageTest, CancellingSendsNothingAndAConfirmedSaveIsAnnouncedOnce) {
    start();
    AiUsagePolicyPage* page = open();
    QTest::mouseClick(page->individualCard(), Qt::LeftButton);
    QTest::mouseClick(page->updateButton(), Qt::LeftButton);
    CommonConfirmDialog* dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Are you sure?");
    EXPECT_EQ(dialog->messageLabel()->text(), "Are you sure to change?");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<CommonConfirmDialog>() == nullptr; }));
    // Lets pending work run, so that a request sent despite the cancel would show up in the next
    // check.
    settle();
    EXPECT_TRUE(updates().isEmpty());

    // Held only from the second attempt on, to keep the page in its saving state while the button
    // and cards are examined.
    holdCompanyUpdate_ = true;
    QTest::mouseClick(page->updateButton(), Qt::LeftButton);
    dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !heldCompanyUpdate_.isNull(); }));
    EXPECT_TRUE(page->updateButton()->isLoading());
    EXPECT_TRUE(page->companyCard()->isChoiceDisabled());
    // A click on the disabled card must not reach the notifier, or the choice would change under a
    // running save.
    QTest::mouseClick(page->companyCard(), Qt::LeftButton);
    EXPECT_EQ(container_->read(aiUsagePolicyProvider).state().mode, "individual");

    releaseCompanyUpdate();
    // The button goes away because the saved mode has become the baseline, so this also marks the
    // end of the save.
    ASSERT_TRUE(waitFor([&] { return !page->updateButton()->isVisibleTo(page); }));
    settle();
    // Comparing the whole list proves that there was exactly one success toast.
    EXPECT_EQ(toasts_.texts(ToastKind::success),
              QStringList{"AI Usage Policy updated successfully"});
    EXPECT_FALSE(page->companyCard()->isChoiceDisabled());
}

TEST_F(AiUsagePolicyPageTest, ARefusalIsAnErrorToastAndUpdateIsOfferedAgain) {
    companyUpdateStatus_ = 422;
    start();
    AiUsagePolicyPage* page = open(false);
    QTest::mouseClick(page->individualCard(), Qt::LeftButton);
    QTest::mouseClick(page->updateButton(), Qt::LeftButton);
    CommonConfirmDialog* dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !toasts_.texts(ToastKind::error).isEmpty(); }));
    const ToastRequest& shown = toasts_.shown.back();
    EXPECT_EQ(shown.title.text, "Error");
    ASSERT_TRUE(shown.description.has_value());
    // The refusal is the key mode_locked in the notifier's state; the toast shows it as readable
    // text.
    EXPECT_EQ(shown.description->text, "mode locked");
    // The refused choice still differs from the baseline, so the button stays and can be pressed
    // for another try.
    EXPECT_TRUE(page->updateButton()->isVisibleTo(page));
    EXPECT_FALSE(page->updateButton()->isLoading());
}
