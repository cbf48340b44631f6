/*
 * Drives the provider page, the connect sheet, the terms sheet and the disconnect sheet with real
 * mouse and key events, and checks them against a fake backend, recorded toasts and recorded link
 * launches. A fixture test first sets the backend's replies, then calls start() to get a container
 * and navigator, and waits for the loading flag to drop before it looks at widgets. The container
 * holds the state that outlives a widget, such as which tile is expanded, so several tests close
 * one sheet and open another on the same container. Tests that loop over cases take page,
 * navigator and container down themselves between turns. The masking test at the end needs none of
 * this and calls one function on plain data.
 */
#include "ai_api_fixture.h"
#include "qt_printers.h"
#include "recording_link_launcher.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "core/services/error_report_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/ai_provider_bottom_sheet.h"
#include "features/ai_api/presentation/offered/api_disconnect_side_sheet.h"
#include "features/ai_api/presentation/offered/terms_and_condition_section.h"
#include "features/ai_api/presentation/pages/ai_api_page.h"
#include "features/ai_api/presentation/widgets/api_provider_card.h"
#include "framework/navigation/page_route.h"
#include "http/http_call.h"
#include "utils/common/external_link_util.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

namespace {

// The id is derived from the key, so "claude" gets "cfg-claude"; the two differ, which lets a test
// tell which one was used.
QJsonObject connectedConfig(const QString& key, const QString& apiKey) {
    return {{"provider", key}, {"id", "cfg-" + key}, {"api_key", apiKey}, {"is_setup", true}};
}

// isVisibleTo(root) asks whether a label would show if root itself were shown, so this also works
// before root is on screen, while labels hidden somewhere below root are left out. Only QLabel
// texts are collected.
QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

// Clicks the ink well inside the check box, since that is the widget that takes the press. It
// toggles: a second call takes the tick away again.
void tick(ApiDisconnectSheet* body) {
    QTest::mouseClick(body->acknowledgeBox()->findChild<CommonInkWell*>(), Qt::LeftButton);
}

// Selecting everything first makes the typed keys replace the old text, so typing "  " and then
// "sk-gem" leaves "sk-gem". An empty text types nothing and leaves the field as it was.
void typeInto(CommonTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
}

} // namespace

class AiApiWidgetsTest : public AiApiFixture {
protected:
    void SetUp() override {
        AiApiFixture::SetUp();
        // The launcher is set on the class, not on an object, so it stays in force for whatever
        // opens a link until TearDown takes it out.
        ExternalLinkUtil::setLauncher(launcher_);
    }
    void TearDown() override {
        // The page was built on *container_, so it is destroyed before the fixture's own teardown
        // runs.
        page_.reset();
        ExternalLinkUtil::setLauncher(nullptr);
        AiApiFixture::TearDown();
    }

    // The page embedded at desktop size (or on a narrow window), after the first load.
    AiApiPage* openPage(QSize window = {1280, 800}) {
        // start() has to come first because the page is built on the container. The caller gets a
        // borrowed pointer that is valid until page_ is reset or replaced.
        start(QStringLiteral("company"), window);
        page_ = std::make_unique<AiApiPage>(*container_, true);
        page_->resize(window);
        page_->show();
        // ASSERT_TRUE returns without a value and cannot be used in a function that returns a
        // pointer, so after a timeout the test is marked failed but carries on.
        EXPECT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
        settle();
        return page_.get();
    }

    // GoogleTest builds a new fixture object for each test, so the list of launched links starts
    // empty. The test keeps its own share of the launcher to read that list.
    std::shared_ptr<RecordingLinkLauncher> launcher_ = std::make_shared<RecordingLinkLauncher>();
    std::unique_ptr<AiApiPage> page_;
};

// A provider is either in the connected part or among the cards, so cards plus connected ones make
// eight: one connected leaves seven cards, eight connected leave none, and then the sentence above
// the cards goes too.
TEST_F(AiApiWidgetsTest, ThePageSplitsConnectedProvidersFromTheOthers) {
    struct Case {
        const char* name;
        QJsonArray configs;
        bool activeShown;
        int cards;
    };
    QJsonArray all;
    for (const char* key :
         {"chatgpt", "gemini", "claude", "deepseek", "mimo", "openrouter", "nvidia", "superai"}) {
        all.append(connectedConfig(key, QStringLiteral("sk-%1-123456789").arg(key)));
    }
    const Case cases[] = {
        {"nothing connected", {}, false, 8},
        {"one connected", {connectedConfig("claude", "sk-claude-123456789")}, true, 7},
        {"all connected", all, true, 0},
    };
    for (const Case& c : cases) {
        serveConfigs(c.configs);
        AiApiPage* page = openPage();
        const QStringList texts = shownTexts(page);
        EXPECT_EQ(texts.contains("Active API"), c.activeShown) << c.name;
        EXPECT_EQ(texts.contains(
                      "Below are official pages where users can sign up or access API services:"),
                  c.cards > 0)
            << c.name;
        // findChildren also returns hidden widgets, so a connected provider must have no card at
        // all; hiding its card would not pass.
        EXPECT_EQ(page->content()->findChildren<ApiProviderCard*>().size(), c.cards) << c.name;
        EXPECT_TRUE(texts.contains("Terms and Conditions for API Access")) << c.name;
        EXPECT_EQ(page->connectButton()->text(), "Connect") << c.name;
        // The page goes before the container it refers to, and the next turn starts with neither.
        page_.reset();
        container_.reset();
    }
}

// "sk-12345" has eight characters and shows none of them, while "sk-claude-abcde" has fifteen and
// shows 22 bullets and "abcde". The number of bullets therefore does not give away the length of
// the key.
TEST_F(AiApiWidgetsTest, ShortKeysShowEightBulletsAndLongOnesTheirLastFive) {
    serveConfigs(
        {connectedConfig("chatgpt", "sk-12345"), connectedConfig("claude", "sk-claude-abcde")});
    AiApiPage* page = openPage();
    QStringList masked;
    for (const QLabel* label : page->content()->findChildren<QLabel*>("maskedKey")) {
        masked << label->text();
    }
    const QString bullet(QChar(0x2022));
    EXPECT_EQ(masked, (QStringList{bullet.repeated(8), bullet.repeated(22) + "abcde"}));
    // All visible labels are joined, so this also catches a key shown in a label other than the
    // masked ones.
    EXPECT_FALSE(shownTexts(page).join(' ').contains("sk-"));
}

TEST_F(AiApiWidgetsTest, AnEmptyLinkDoesNothingWhileTheCardStillOpensItsTile) {
    serveConfigs({});
    AiApiPage* page = openPage();
    auto* superai = page->content()->findChild<ApiProviderCard*>("providerCard_superai");
    auto* chatgpt = page->content()->findChild<ApiProviderCard*>("providerCard_chatgpt");
    ASSERT_TRUE(superai && chatgpt);
    // The press is sent to the card itself at the link's position, so the card has to tell link
    // and body apart by where the press lands.
    QTest::mouseClick(chatgpt, Qt::LeftButton, {}, chatgpt->linkLabel()->geometry().center());
    QTest::mouseClick(superai, Qt::LeftButton, {}, superai->linkLabel()->geometry().center());
    // Settling gives a sheet opened by mistake time to appear; without it the check for no sheet
    // could pass too early.
    settle();
    EXPECT_EQ(launcher_->launched, QStringList{AiProvider::providerUrl("chatgpt")});
    EXPECT_EQ(find<AiProviderBottomSheet>(), nullptr);

    QTest::mouseClick(superai, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitFor([&] { return find<AiProviderBottomSheet>() != nullptr; }));
    // The press on the card chooses the tile through the container, and the sheet reads it from
    // there: superai's field is open and claude's is folded away.
    EXPECT_EQ(container_->read(expandedProviderIdProvider).state(), QString("superai"));
    AiProviderBottomSheet* sheet = find<AiProviderBottomSheet>();
    EXPECT_TRUE(sheet->keyField("superai")->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->keyField("claude")->isVisibleTo(sheet));
}

TEST_F(AiApiWidgetsTest, ConnectOnTheTermsSheetClosesTheTermsThenOpensTheConnectSheet) {
    serveConfigs({});
    AiApiPage* page = openPage();
    // The task is held and not awaited, because the test itself has to press a button on the sheet
    // in the meantime.
    QCoro::Task<void> opening = page->openTermsSheet();
    Q_UNUSED(opening);
    ASSERT_TRUE(waitFor([&] { return find<TermsAndConditionSection>() != nullptr; }));
    // value(1) gives an empty string when there are fewer than two texts, so a missing paragraph
    // fails the comparison and does not crash the test.
    EXPECT_EQ(find<TermsAndConditionSection>()->shownTexts().value(1),
              QString::fromUtf8("\u2003\u2003These Terms and Conditions (\"Terms\") govern your "
                                "access to and use of the Quorvane Application."));
    auto* connect = navigator_->findChild<CommonButton*>("termsConnect");
    ASSERT_TRUE(connect);
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<AiProviderBottomSheet>() != nullptr; }));
    settle();
    // The closed terms sheet may still wait for its deletion, so both gone and hidden count as
    // closed.
    const TermsAndConditionSection* terms = find<TermsAndConditionSection>();
    EXPECT_TRUE(!terms || !terms->isVisible());
    // A terms sheet left open below the connect sheet would make the stack one deeper.
    EXPECT_EQ(navigator_->depth(), 2);
}

TEST_F(AiApiWidgetsTest, TheConnectSheetKeepsTypedTextAcrossTilesAndStartsEmptyWhenReopened) {
    serveConfigs({});
    serveKeyTests();
    start(QStringLiteral("company"));
    // Built without the navigator, so the test decides when it dies; destroying it further down
    // stands for closing it.
    auto sheet = std::make_unique<AiProviderBottomSheet>(*container_);
    sheet->show();
    settle();
    container_->read(expandedProviderIdProvider).set(QString("gemini"));
    CommonButton* test = sheet->actionButton("gemini");
    EXPECT_EQ(test->text(), "Test");
    EXPECT_FALSE(test->canPress());
    EXPECT_EQ(sheet->keyField("gemini")->hintText(), AiProviderBottomSheet::exampleKeyHint);
    // Two spaces are enough to enable the button: the text is not trimmed before it is checked for
    // being empty.
    typeInto(sheet->keyField("gemini"), "  ");
    EXPECT_TRUE(test->canPress());
    typeInto(sheet->keyField("gemini"), "sk-gem");
    QTest::mouseClick(sheet->tileHeader("claude"), Qt::LeftButton);
    EXPECT_EQ(container_->read(expandedProviderIdProvider).state(), QString("claude"));
    QTest::mouseClick(sheet->tileHeader("gemini"), Qt::LeftButton);
    EXPECT_EQ(sheet->keyField("gemini")->text(), "sk-gem");
    sheet.reset();

    // Same container, new widget: the typed text lived in the old sheet and is gone, while the
    // expanded tile lives in the container, so gemini is open again.
    auto reopened = std::make_unique<AiProviderBottomSheet>(*container_);
    reopened->show();
    settle();
    EXPECT_EQ(reopened->keyField("gemini")->text(), "");
    EXPECT_TRUE(reopened->keyField("gemini")->isVisibleTo(reopened.get()));
}

// Only the exact word "individual" leads to the individual endpoint. "Individual" with a capital
// and no mode at all both end up at the company one.
TEST_F(AiApiWidgetsTest, TheKeyModeChoosesTheEndpointAndASavedKeyClosesTheSheet) {
    struct Case {
        std::optional<QString> mode;
        const char* path;
    };
    const Case cases[] = {
        {QStringLiteral("individual"), "/llm/individual-configs/provider"},
        {QStringLiteral("company"), "/llm/company-config/provider"},
        {QStringLiteral("Individual"), "/llm/company-config/provider"},
        {std::nullopt, "/llm/company-config/provider"},
    };
    for (const Case& c : cases) {
        // Requests of the previous turn are dropped, so the count of one further down covers this
        // turn alone.
        h_.backend.clearRequests();
        serveConfigs({});
        serveKeyTests();
        start(c.mode);
        container_->read(expandedProviderIdProvider).set(QString("claude"));
        QCoro::Task<void> shown = AiProviderBottomSheet::show(navigator_.get(), *container_);
        Q_UNUSED(shown);
        ASSERT_TRUE(waitFor([&] { return find<AiProviderBottomSheet>() != nullptr; }));
        AiProviderBottomSheet* sheet = find<AiProviderBottomSheet>();
        // The trailing space is part of the case: the key must reach the server just as it was
        // typed.
        typeInto(sheet->keyField("claude"), "sk-claude-1234567890 ");
        QTest::mouseClick(sheet->actionButton("claude"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return find<AiProviderBottomSheet>() == nullptr; })) << c.path;
        const QList<FakeHttpRequest> sent = requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1) << c.path;
        EXPECT_EQ(sent[0].jsonObject().value("api_key").toString(), "sk-claude-1234567890 ");
        // The flag is down again once the sheet is gone, so a later sheet on the same container
        // does not find it raised.
        EXPECT_FALSE(container_->read(apiKeySavedProvider).state());
        // navigatorKey outlives this turn, so it is detached before the navigator dies. The
        // container goes last because the sheets were built on it.
        navigatorKey.attach(nullptr);
        navigator_.reset();
        container_.reset();
    }
}

// Three states side by side: claude is set up, has no key and is the expanded tile; chatgpt is set
// up with a key and is folded; gemini has no config.
TEST_F(AiApiWidgetsTest, StatusIconsFollowIsSetupAndAKeyTheServerKeptShowsTheExample) {
    serveConfigs({QJsonObject{{"provider", "claude"}, {"id", "c1"}, {"is_setup", true}},
                  connectedConfig("chatgpt", "sk-chatgpt-abcdefgh")});
    start();
    // No page is open here to start the load, so the test reads the provider itself and then waits
    // for the configs.
    container_->read(aiProvidersProvider);
    ASSERT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
    AiProviderBottomSheet sheet(*container_);
    container_->read(expandedProviderIdProvider).set(QString("claude"));
    auto iconOf = [&](const char* key) {
        // The cast is unchecked, so it holds only as long as the status icon is a CommonSvg.
        return static_cast<CommonSvg*>(sheet.statusIcon(key))->iconPath();
    };
    EXPECT_EQ(iconOf("claude"), "assets/svgs/already_link_icon.svg");
    EXPECT_EQ(iconOf("chatgpt"), "assets/svgs/check_circle_icon.svg");
    EXPECT_EQ(iconOf("gemini"), "assets/svgs/link_strike_icon.svg");
    EXPECT_EQ(sheet.actionButton("claude")->text(), "Update");
    EXPECT_EQ(sheet.keyField("claude")->hintText(), AiProviderBottomSheet::exampleKeyHint);
    // A key the server did send back is masked as on the page: "sk-chatgpt-abcdefgh" becomes 22
    // bullets and "defgh".
    EXPECT_EQ(sheet.keyField("chatgpt")->hintText(), QString(22, QChar(0x2022)) + "defgh");
}

// The last part of the path is the config's id if there is one, otherwise the provider's key: "cfg
// 7" is sent as "cfg%207", and gemini without an id as "gemini". The individual flag changes only
// the part before it.
TEST_F(AiApiWidgetsTest, TheDisconnectSheetNeedsTheAcknowledgementAndFallsBackToTheKey) {
    struct Case {
        AiProvider provider;
        bool individual;
        const char* path;
    };
    AiProvider withId = AiProvider::fromKey("claude");
    withId.id = "cfg 7";
    withId.apiKey = "sk-claude-1234567890";
    AiProvider withoutId = AiProvider::fromKey("gemini");
    withoutId.apiKey = "sk-gemini-1234567890";
    const Case cases[] = {
        {withId, false, "/llm/company-config/provider/cfg%207"},
        {withoutId, false, "/llm/company-config/provider/gemini"},
        {withoutId, true, "/llm/individual-configs/provider/gemini"},
    };
    for (const Case& c : cases) {
        serveConfigs({});
        h_.backend.clearRequests();
        h_.backend.on("POST", "/llm/company-config/provider/{id}", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{});
        });
        h_.backend.on("POST", "/llm/individual-configs/provider/{id}", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{});
        });
        start();
        container_->read(aiProvidersProvider);
        ASSERT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
        // Drops the first load of the configs, so that request 0 is the disconnect and request 1
        // the reload.
        h_.backend.clearRequests();
        TaskResult<bool> shown(
            ApiDisconnectSideSheet::show(navigator_.get(), *container_, c.provider, c.individual));
        ASSERT_TRUE(waitFor([&] { return find<ApiDisconnectSideSheet>() != nullptr; }));
        ApiDisconnectSideSheet* sheet = find<ApiDisconnectSideSheet>();
        EXPECT_EQ(sheet->width(), ApiDisconnectSideSheet::kWidth);
        ApiDisconnectSheet* body = sheet->body();
        EXPECT_FALSE(body->confirmButton()->canPress());
        // Ticked, unticked and ticked again: the button has to follow the box both ways, not just
        // unlock once.
        tick(body);
        EXPECT_TRUE(body->confirmButton()->canPress());
        tick(body);
        EXPECT_FALSE(body->confirmButton()->canPress());
        tick(body);
        QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return shown.isDone(); })) << c.path;
        EXPECT_TRUE(shown.get()) << c.path;
        ASSERT_EQ(h_.backend.requests().size(), 2) << c.path; // the disconnect, then the reload
        // rawPath keeps the percent encoding, which is what the case with a space in its id is
        // about.
        EXPECT_EQ(h_.backend.requests()[0].rawPath, c.path);
        EXPECT_EQ(h_.backend.requests()[1].path, "/llm/configs");
        EXPECT_TRUE(toasts_.texts(ToastKind::success).contains("API disconnected successfully"));
        navigatorKey.attach(nullptr);
        navigator_.reset();
        container_.reset();
    }
}

TEST_F(AiApiWidgetsTest, TheDisconnectSheetClosedWithTheCrossGivesFalseAndAFailureStaysOpen) {
    serveConfigs({});
    int refusals = 0;
    // The message changes after the first refusal, so the second toast can only come from the
    // second request. Only the company endpoint is answered here, which is the one used when the
    // individual argument is left out.
    h_.backend.on("POST", "/llm/company-config/provider/{id}", [&refusals](const FakeHttpRequest&) {
        ++refusals;
        return FakeHttpReply::json(
            409, QJsonObject{{"message", refusals == 1 ? "Key in use" : "Key still in use"}});
    });
    start();
    AiProvider claude = AiProvider::fromKey("claude");
    TaskResult<bool> shown(ApiDisconnectSideSheet::show(navigator_.get(), *container_, claude));
    ASSERT_TRUE(waitFor([&] { return find<ApiDisconnectSideSheet>() != nullptr; }));
    ApiDisconnectSheet* body = find<ApiDisconnectSideSheet>()->body();
    tick(body);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return toasts_.texts(ToastKind::error).size() == attempt + 1; }))
            << attempt << ": " << toasts_.texts().join('|').toStdString() << " / "
            << h_.backend.requests().size();
        // The error is cleared once it has been shown, and the box stays ticked, so the user can
        // press again straight away.
        EXPECT_FALSE(container_->read(apiDisconnectProvider).state().error.has_value());
        EXPECT_TRUE(body->confirmButton()->canPress());
    }
    EXPECT_EQ(toasts_.texts(ToastKind::error), (QStringList{"Key in use", "Key still in use"}));
    QTest::mouseClick(static_cast<QWidget*>(body->closeButton()), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown.isDone(); }));
    // Leaving by the cross finishes the task with false, even after failed attempts; true is kept
    // for a disconnect that went through.
    EXPECT_FALSE(shown.get());
}

TEST(AiApiReportMaskingTest, AKeyTestCapturedForAnErrorReportShowsTheKeyMasked) {
    faultwick::HttpCall call;
    call.method = "POST";
    call.url = QUrl("https://api.example.com/llm/company-config/provider");
    faultwick::HttpPayload request;
    request.body = faultwick::HttpBody{};
    request.body->bytes = R"({"api_key":"sk-secret-1234567890","provider":"claude"})";
    faultwick::HttpPayload reply;
    reply.body = faultwick::HttpBody{};
    // In the reply the key sits one level down, under "data", so masking has to reach into nested
    // objects.
    reply.body->bytes = R"({"data":{"api_key":"sk-secret-1234567890","id":"c1"}})";
    call.request = request;
    call.response = reply;
    const faultwick::HttpCall masked = ErrorReportService::maskHttpCall(call);
    EXPECT_FALSE(masked.request->body->bytes.contains("sk-secret"));
    EXPECT_FALSE(masked.response->body->bytes.contains("sk-secret"));
    // Only the key is masked; the rest of the body stays readable for the report.
    EXPECT_TRUE(masked.request->body->bytes.contains("claude"));
}

TEST_F(AiApiWidgetsTest, OnANarrowWindowRowsOpenTheirLinksOrTheConnectSheet) {
    serveConfigs({});
    start(QStringLiteral("company"), QSize(390, 800));
    // This page is pushed as a route of its own, with false where openPage() passes true, and
    // page_ stays empty.
    auto* page = new AiApiPage(*container_, false);
    navigator_->push(new PageRoute(page));
    ASSERT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
    settle();
    EXPECT_TRUE(page->content()->findChildren<ApiProviderCard*>().isEmpty());
    QWidget* chatgpt = page->content()->findChild<QWidget*>("providerRow_chatgpt");
    QWidget* superai = page->content()->findChild<QWidget*>("providerRow_superai");
    ASSERT_TRUE(chatgpt && superai);
    // Finds the link icon by its file, as a row can hold several icons. The point returned is the
    // icon's centre, or (0, 0) when the row has no such icon.
    const auto linkIconOf = [](QWidget* row) {
        for (CommonSvg* svg : row->findChildren<CommonSvg*>()) {
            if (svg->iconPath() == "assets/svgs/link_icon.svg") {
                return svg->geometry().center();
            }
        }
        return QPoint();
    };
    QTest::mouseClick(chatgpt, Qt::LeftButton, {}, linkIconOf(chatgpt));
    QTest::mouseClick(superai, Qt::LeftButton, {}, linkIconOf(superai));
    settle();
    EXPECT_EQ(launcher_->launched, QStringList{AiProvider::providerUrl("chatgpt")});
    EXPECT_EQ(find<AiProviderBottomSheet>(), nullptr);

    QTest::mouseClick(superai, Qt::LeftButton, {}, QPoint(60, 10));
    ASSERT_TRUE(waitFor([&] { return find<AiProviderBottomSheet>() != nullptr; }));
    EXPECT_EQ(container_->read(expandedProviderIdProvider).state(), QString("superai"));
    // Closed and opened again with "Connect": the same tile is open.
    QTest::mouseClick(find<AiProviderBottomSheet>()->closeButton(), Qt::LeftButton);
    // A closing sheet can still exist for a while, so hidden is accepted as well as gone. Settling
    // afterwards lets the closing finish before the next sheet is looked for.
    ASSERT_TRUE(waitFor([&] {
        const AiProviderBottomSheet* sheet = find<AiProviderBottomSheet>();
        return !sheet || !sheet->isVisible();
    }));
    settle();
    QTest::mouseClick(page->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        const AiProviderBottomSheet* sheet = find<AiProviderBottomSheet>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(container_->read(expandedProviderIdProvider).state(), QString("superai"));
}

TEST_F(AiApiWidgetsTest, AFailedLoadToastsOnceOnThePageAndKeepsTheList) {
    serveConfigs({connectedConfig("claude", "sk-claude-123456789")});
    AiApiPage* page = openPage();
    // From here on the same request fails, so the reload below meets an error while a good list is
    // already on the page.
    serveConfigs({}, 500);
    runTask(container_->read(aiProvidersProvider).loadConfigs());
    settle();
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"server down"});
    EXPECT_TRUE(shownTexts(page).contains("Active API"));

    // A page opened while the failure stands does not show it again.
    auto second = std::make_unique<AiApiPage>(*container_, true);
    settle();
    EXPECT_EQ(toasts_.texts(ToastKind::error).size(), 1);
}

TEST_F(AiApiWidgetsTest, CardsOfAReloadedListAreNotUnderTheOpeningFadesEffect) {
    // Cards carry their own shadow; under a parent's effect Qt left cards added by a reload
    // undrawn, so only the opening fade may wrap them.
    serveConfigs({connectedConfig("claude", "sk-claude-123456789")});
    AiApiPage* page = openPage();
    // Jumps to the end of the opening fade, so that an effect found afterwards was left behind and
    // is not just the fade still running.
    page->fade()->setCurrentTime(page->fade()->duration());
    runTask(container_->read(aiProvidersProvider).loadConfigs());
    settle();
    const QList<ApiProviderCard*> cards = page->content()->findChildren<ApiProviderCard*>();
    // Eight providers less the connected claude leave seven cards, and cards.first() below needs
    // at least one.
    ASSERT_EQ(cards.size(), 7);
    // The climb starts at the card's parent because the card's own shadow is allowed; from there
    // up to the window no widget may carry an effect.
    for (QWidget* above = cards.first()->parentWidget(); above; above = above->parentWidget()) {
        EXPECT_EQ(above->graphicsEffect(), nullptr) << above->metaObject()->className();
    }
    // Seven cards in two rows fit a 1280 x 800 window: nothing to scroll.
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
}
