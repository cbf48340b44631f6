/*
 * Drives the assistant's page in a shown navigator, with a fake backend answering its requests and
 * a recorder taking its toasts. The fixture's fields are the controls: some are read once by
 * SetUp, others by the reply handlers at each request. A test sets the latter, calls show(), waits
 * with waitFor() for a state to appear, and uses settle() before checking that something stayed as
 * it was. Checks look at widgets, at provider state and at the requests the backend received, so a
 * choice can be followed from a click to the request body. Two plain tests cover pure functions
 * without any page.
 */
#include "ask_fixture.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "core/session/app_keys.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/ai_provider_bottom_sheet.h"
#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"
#include "features/ask/data/datasources/chat_remote_data_source.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/presentation/pages/ask_model_menu.h"
#include "features/ask/presentation/pages/ask_page.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/ask_chat_parts.h"
#include "features/ask/presentation/widgets/ask_chat_view.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/ask_scan_type_picker.h"
#include "features/ask/presentation/widgets/llm_chat_view.h"
#include "features/ask/presentation/widgets/llm_model_picker.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "recording_toasts.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include <QJsonDocument>
#include <QTest>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include <variant>

using ask::AskPage;

namespace {

// A provider's row as the server sends it. The key is left out altogether when not connected, so
// config("claude", false) has no "api_key" field rather than an empty one.
QJsonObject config(const QString& key, bool connected) {
    QJsonObject row{{"provider", key}, {"id", "cfg-" + key}, {"is_setup", connected}};
    if (connected) {
        row.insert("api_key", "sk-" + key + "-1234567890abcdef");
    }
    return row;
}

// The same idea as config(), but as the parsed model, for tests that call the selection logic
// directly without a backend.
AiProvider provider(const QString& key, bool connected) {
    AiProvider p = AiProvider::fromKey(key);
    if (connected) {
        p.apiKey = QStringLiteral("sk-1234567890");
    }
    return p;
}

// The start-up opens whatever slug this reply names, so it has to match the one the tests
// subscribe to and send on. The vision flag is what askConversationSupportsVision finds for this
// conversation.
QJsonObject conversation(const QString& slug) {
    return QJsonObject{{"id", "c-" + slug},
                       {"name", "Personal Chat Room"},
                       {"slug", slug},
                       {"created_at", "2024-03-01T08:00:00Z"},
                       {"updated_at", "2024-03-01T08:30:00Z"},
                       {"supports_vision", true}};
}

} // namespace

// The page in a shown navigator over the fake backend: a company, the provider list, the
// assistant's behaviour and the start-up's conversation.
class AskPageTest : public AskTest {
protected:
    void SetUp() override {
        // The composer's uploads read their server's address.
        qputenv("TOLVIK_UPLOAD_SERVER_URL", "http://127.0.0.1:9");
        // With animations off, a test need not wait out route and menu transitions.
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // withCompany and keyMode are read here and nowhere later, so they must be set before this
        // SetUp runs. All overrides have to be in the list before AskTest::SetUp, which builds the
        // container from it.
        if (withCompany) {
            Company company;
            company.id = QStringLiteral("co1");
            extraOverrides.push_back(ask::companyProvider.overrideWithValue(company));
        }
        extraOverrides.push_back(aiKeyModeProvider.overrideWithValue(keyMode));
        // `api` is still null when this is registered. The lambda captures `this` and dereferences
        // the pointer only when the provider is first read, after AskTest::SetUp has created the
        // service.
        extraOverrides.push_back(ask::chatRemoteDataSourceProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::ChatRemoteDataSource> {
                return std::make_shared<ask::ChatRemoteDataSourceImpl>(*api, h.time);
            }));
        extraOverrides.push_back(aiApiServiceProvider.overrideWith(
            [this](Ref&) { return std::make_shared<AiApiService>(*api); }));
        extraOverrides.push_back(
            reverbServiceProvider.overrideWith([this](Ref&) { return h.service; }));
        extraOverrides.push_back(ask::askScanTypeRemoteDataSourceProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::AskScanTypeRemoteDataSource> {
                return std::make_shared<ask::AskScanTypeRemoteDataSourceImpl>(*api);
            }));
        AskTest::SetUp();
        // The handlers read `configs` and `behavior` at each request, so a test body can still
        // replace them, provided it does so before the page asks.
        h.backend.on("GET", "/llm/configs", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", configs}});
        });
        h.backend.on("GET", "/bot-behaviors", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", behavior}});
        });
        h.backend.on("POST", "/conversation/create/ask", [this](const FakeHttpRequest&) {
            // Failed attempts count too. With failCreates at 2, the first two requests get a 500
            // and the third a 201, which leaves creates at 3.
            ++creates;
            if (failCreates > 0) {
                --failCreates;
                return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
            }
            return FakeHttpReply::json(201, QJsonObject{{"data", conversation(slug)}});
        });
        // With no pages given, each page of the list is empty, so the conversation loads without
        // messages and shows its greeting. A test that wants other replies registers its own
        // handler later.
        servePages({});
    }
    void TearDown() override {
        // The key lets go of the navigator before it is destroyed, and the widgets go before the
        // container that the page was built on.
        navigatorKey.attach(nullptr);
        navigator.reset();
        AskTest::TearDown();
        // The overlay and the clock stay in place while AskTest::TearDown drains pending work, so
        // a late toast still reaches them. Afterwards they are cleared, because both point to
        // members of this fixture and the toast class would keep them past its end.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    AskPage& show(QSize window = {1280, 800}) {
        navigator = std::make_unique<Navigator>();
        // Sized before the page is shown, so the layout for narrow or wide windows is chosen from
        // the start.
        navigator->resize(window);
        page = new AskPage(*container);
        navigator->setHome(page);
        navigator->show();
        navigatorKey.attach(navigator.get());
        return *page;
    }
    // Widgets dropped with deleteLater() stay findable until their DeferredDelete event is
    // delivered, which a processEvents() loop alone does not do. Sending those events before each
    // check keeps a replaced widget from satisfying, or blocking, the condition.
    bool waitFor(const std::function<bool()>& done) {
        return until([&] {
            h.time.advance(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return done();
        });
    }
    // Runs a fixed number of passes and waits for no condition. It suits checks that nothing
    // changed; a reply from the backend may take longer and needs waitFor().
    void settle() {
        for (int i = 0; i < 5; ++i) {
            h.time.advance(0);
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null while the page shows something else, such as a provider's chat or the error content, so
    // tests use it to tell which view is up. It dereferences `page` and therefore needs show()
    // first.
    ask::AskChatView* chatView() const { return qobject_cast<ask::AskChatView*>(page->content()); }

    bool withCompany = true;
    QString keyMode = QStringLiteral("company");
    QJsonArray configs;
    // The name given here becomes the assistant's label in the model dropdown; a blank one falls
    // back to "Velmora AI".
    QJsonObject behavior{{"bot_behavior", QJsonObject{{"id", "b1"}, {"name", "Mya"}}}};
    int creates = 0;
    int failCreates = 0;
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    // Null until show() and again once the widget is destroyed.
    QPointer<AskPage> page;
};

TEST(AskModelSelectionTest, ResolvesConnectSheetOrCommitByModeAndKey) {
    const QList<AiProvider> listed{provider("chatgpt", true), provider("claude", false)};
    struct Case {
        const char* name;
        std::optional<QString> mode;
        QString key;
        // When set, the connect sheet must open for this provider. When empty, a commit is
        // expected instead, and `commit` holds the key to be selected, where no value stands for
        // the assistant itself.
        std::optional<QString> connectFor;
        std::optional<QString> commit;
    };
    // Only individual mode with a listed provider that lacks a key leads to the sheet. The same
    // "claude" without a key is committed in company mode or with no mode, and "mimo" is committed
    // because it is not in the list, so there is no entry to connect.
    const Case cases[] = {
        {"individual, no key", QStringLiteral("individual"), "claude", "claude", std::nullopt},
        {"individual, key held", QStringLiteral("individual"), "chatgpt", std::nullopt, "chatgpt"},
        {"company, no key", QStringLiteral("company"), "claude", std::nullopt, "claude"},
        {"no mode", std::nullopt, "claude", std::nullopt, "claude"},
        {"assistant", QStringLiteral("individual"), "ai_assistant", std::nullopt, std::nullopt},
        {"unlisted key", QStringLiteral("individual"), "mimo", std::nullopt, "mimo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ask::ModelSelectionResult result = ask::resolveModelSelection(c.mode, listed, c.key);
        if (c.connectFor) {
            ASSERT_TRUE(std::holds_alternative<ask::OpenConnectSheetResult>(result));
            EXPECT_EQ(std::get<ask::OpenConnectSheetResult>(result).provider.provider,
                      *c.connectFor);
        } else {
            ASSERT_TRUE(std::holds_alternative<ask::CommitSelectionResult>(result));
            EXPECT_EQ(std::get<ask::CommitSelectionResult>(result).providerKey, c.commit);
        }
    }
    // The menu keeps an icon only if it is both a web address and an SVG. The PNG fails on its
    // type and "assets/a.svg" fails on its location, so both turn into the default icon.
    EXPECT_EQ(ask::resolveMenuIcon(QStringLiteral("https://x/a.png")),
              "assets/svgs/velmora_ai.svg");
    EXPECT_EQ(ask::resolveMenuIcon(QStringLiteral("https://x/a.svg")), "https://x/a.svg");
    EXPECT_EQ(ask::resolveMenuIcon(QStringLiteral("assets/a.svg")), "assets/svgs/velmora_ai.svg");
}

TEST(AskChatTextsTest, GreetsTheFirstWordAndShowsProgressKeysLikeTheirTexts) {
    const AppLocalizations& en = AppLocalizations::orEnglish(nullptr);
    // Any white space separates words, a tab included, and leading blanks are skipped. A name of
    // blanks only is treated like a null one and gets the greeting without a name.
    EXPECT_EQ(ask::askGreetingTitle(en, QStringLiteral("  Su   Myat Noe ")), "Hi, Su!");
    EXPECT_EQ(ask::askGreetingTitle(en, QStringLiteral("   ")), "Hi there!");
    EXPECT_EQ(ask::askGreetingTitle(en, QString()), "Hi there!");
    EXPECT_EQ(ask::askGreetingTitle(en, QStringLiteral("Aye\tMin")), "Hi, Aye!");
    // A progress key and its written text must end up the same, whether the dots follow directly
    // or after a space. "Thinking ... " is the exception that keeps its dots and loses only the
    // trailing space, and an unknown key is shown as it came.
    EXPECT_EQ(ask::askThinkingText(en, QStringLiteral("searching_memory")), "Searching memory");
    EXPECT_EQ(ask::askThinkingText(en, QStringLiteral("Searching memory...")), "Searching memory");
    EXPECT_EQ(ask::askThinkingText(en, QStringLiteral("Thinking ... ")), "Thinking ...");
    EXPECT_EQ(ask::askThinkingText(en, QStringLiteral("Reading files ...")), "Reading files");
    EXPECT_EQ(ask::askThinkingText(en, QStringLiteral("unknown_key")), "unknown_key");
}

// The flag has to be cleared before the base SetUp, which decides there whether to override the
// company provider.
class AskPageNoCompanyTest : public AskPageTest {
protected:
    void SetUp() override {
        withCompany = false;
        AskPageTest::SetUp();
    }
};

TEST_F(AskPageNoCompanyTest, ShowsOnlyTheNoticeAndRequestsNothing) {
    AskPage& p = show();
    // There is no state change to wait for, so a few passes give the page its chance to send a
    // create request before the counter is checked.
    settle();
    EXPECT_EQ(p.shown(), AskPage::Shown::noCompany);
    const auto* notice = p.findChild<QLabel*>(QStringLiteral("askNoCompany"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "No company selected");
    EXPECT_EQ(creates, 0);
}

TEST_F(AskPageTest, OnlyAFailedRetryToastsAndASuccessfulOneResolves) {
    // Two failures cover the first start-up and the first retry, so the second retry is the one
    // that succeeds.
    failCreates = 2;
    AskPage& p = show();
    ASSERT_TRUE(waitFor([&] { return p.shown() == AskPage::Shown::error; }));
    // The toast would come with or just after the error content, so the list is checked only once
    // pending events have run.
    settle();
    EXPECT_TRUE(toasts.texts().isEmpty());
    ASSERT_TRUE(p.startupRetryButton());

    p.startupRetryButton()->click();
    // The error content stays while the start-up runs again, its button loading.
    EXPECT_EQ(p.shown(), AskPage::Shown::error);
    ASSERT_TRUE(p.startupRetryButton());
    EXPECT_TRUE(p.startupRetryButton()->isLoading());
    // The counter shows that the retry reached the backend, and the toast that its failure was
    // handled. Waiting for the error content would prove nothing, since it never left the screen.
    ASSERT_TRUE(waitFor([&] { return creates == 2 && !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(), QStringList{"Couldn't start Velmora AI"});
    EXPECT_EQ(p.shown(), AskPage::Shown::error);

    // The button is fetched anew each time instead of being kept, since the page may rebuild it.
    // It must have stopped loading before the next click, or that click would meet a retry still
    // under way.
    ASSERT_TRUE(
        waitFor([&] { return p.startupRetryButton() && !p.startupRetryButton()->isLoading(); }));
    p.startupRetryButton()->click();
    ASSERT_TRUE(waitFor([&] { return p.shown() == AskPage::Shown::resolved; }));
    // Still the one toast from the failed retry: success adds none.
    EXPECT_EQ(toasts.texts().size(), 1);
    ASSERT_TRUE(waitFor([&] { return chatView() != nullptr; }));
    EXPECT_EQ(chatView()->slug(), "ask-u1");
}

TEST_F(AskPageTest, AProviderSelectedShowsItsChatAndTheReturnResubscribesTheAssistant) {
    // The socket is connected before the page opens, so that the subscription can be observed on
    // the backend.
    ASSERT_TRUE(h.connect());
    AskPage& p = show();
    ASSERT_TRUE(waitFor([&] { return chatView() != nullptr; }));
    const QString channel = QStringLiteral("presence-chat.ask-u1");
    ASSERT_TRUE(waitFor([&] { return h.backend.isSubscribed(channel); }));

    // Set by hand so that the commit has a session to clear. Without it, the check for no session
    // below would pass even if nothing was reset.
    container->read(ask::selectedLlmSessionProvider).set(QStringLiteral("s1"));
    p.commitProviderSelection(QStringLiteral("chatgpt"));
    settle();
    EXPECT_EQ(chatView(), nullptr);
    ASSERT_TRUE(p.content());
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(ask::selectedChatProvider).state(), std::nullopt);
    // Leaving the assistant's view must also give up its channel. This wait makes the later
    // subscription check meaningful, because the channel is known to have been dropped in between.
    ASSERT_TRUE(waitFor([&] { return !h.backend.isSubscribed(channel); }));

    // "ai_assistant" is a menu key, not a provider: choosing it clears the provider selection
    // instead of storing the key, as the "assistant" case of the selection table expects.
    p.onModelSelected(QStringLiteral("ai_assistant"), {});
    ASSERT_TRUE(waitFor([&] { return chatView() != nullptr; }));
    EXPECT_EQ(chatView()->slug(), "ask-u1");
    EXPECT_EQ(container->read(ask::selectedAiProviderIdProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return h.backend.isSubscribed(channel); }));

    // The pushed event carries just the message id, so the text has to be fetched by a request.
    // Its reply must be registered before the push, or the fetch could come first and find no
    // handler.
    h.backend.onJson("GET", "/message/a9", 200, askRow("a9", 9, "pushed answer"));
    h.backend.pushEvent(channel, "NewAskAnswer", QJsonObject{{"message_id", "a9"}});
    // The bubble shows that the returned view listens again: event, fetch and rendering all have
    // to work for it to appear.
    ASSERT_TRUE(waitFor([&] {
        return chatView() && chatView()->messageList() &&
               chatView()->findChild<ask::AskMessageBubble*>(QStringLiteral("askBubble:a9"));
    }));
}

// The company assistant's composer and a personal chat's, as the page builds them in a desktop
// window: Shift+Enter breaks the line, Enter sends what was written.
TEST_F(AskPageTest, BothComposersSendOnEnterAndBreakTheLineOnShiftEnter) {
    configs = {config("chatgpt", true)};
    for (const char* path : {"/message/ask", "/llm/ask"}) {
        // The replies open an event stream and send nothing on it. The test needs only the request
        // each composer makes, not an answer.
        h.backend.onDeferred("POST", path, [](const FakeHttpRequest&, FakeHttpResponder* r) {
            r->beginEventStream();
        });
    }
    AskPage& p = show();
    ASSERT_TRUE(waitFor([&] { return chatView() && chatView()->composer(); }));
    // Takes either composer, since both hold a MentionTextField. The assertion returns from the
    // lambda only, so a missing field shows up as a failure here and again in the wait for the
    // request.
    const auto typeAndSend = [&](QWidget* composer) {
        auto* field = composer ? composer->findChild<MentionTextField*>() : nullptr;
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClicks(field, "Line one");
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, "two");
        // Checked before the plain Enter, which shows that Shift+Enter added a line break and did
        // not send "Line one" by itself.
        EXPECT_EQ(field->toPlainText(), "Line one\ntwo");
        QTest::keyClick(field, Qt::Key_Return);
    };
    typeAndSend(chatView()->composer());
    ASSERT_TRUE(waitFor([&] { return requests("/message/ask") == 1; }));
    // The two endpoints name the text differently: "message" for the assistant, "prompt" for a
    // provider's chat.
    EXPECT_EQ(h.backend.requestsTo("/message/ask").first().jsonObject().value("message"),
              "Line one\ntwo");

    p.commitProviderSelection(QStringLiteral("chatgpt"));
    // Until the switch is done the content is still the assistant's view; the cast is null then
    // and the wait goes on.
    ASSERT_TRUE(waitFor([&] {
        auto* chat = qobject_cast<ask::LlmChatView*>(p.content());
        return chat && chat->composer();
    }));
    typeAndSend(qobject_cast<ask::LlmChatView*>(p.content())->composer());
    ASSERT_TRUE(waitFor([&] { return requests("/llm/ask") == 1; }));
    EXPECT_EQ(h.backend.requestsTo("/llm/ask").first().jsonObject().value("prompt"),
              "Line one\ntwo");
}

TEST_F(AskPageTest, CompanyModeWithoutKeysListsOnlyTheAssistant) {
    // The provider exists but has no key, and in company mode it must not appear in the menu. The
    // blank behaviour name also makes the label fall back to the default.
    configs = {config("claude", false)};
    behavior = QJsonObject{{"bot_behavior", QJsonObject{{"id", "b1"}, {"name", ""}}}};
    AskPage& p = show();
    ASSERT_TRUE(waitFor([&] { return p.modelDropdown() != nullptr; }));
    // The list is judged only after loading ends, because a menu that is still loading could lack
    // rows for that reason alone.
    ASSERT_TRUE(waitFor([&] { return !p.modelDropdown()->showsLoading(); }));
    EXPECT_EQ(p.modelDropdown()->label(), "Velmora AI");
    p.modelDropdown()->openMenu();
    ASSERT_TRUE(waitFor([&] { return !p.modelDropdown()->menuRows().isEmpty(); }));
    const QList<ask::ModelMenuRow*> rows = p.modelDropdown()->menuRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->label(), "Velmora AI");
}

// Runs the page in individual key mode, where providers without a key are listed too. It offers
// one connected provider and one that is not, so both kinds of row can be compared in one menu.
class AskPageIndividualTest : public AskPageTest {
protected:
    void SetUp() override {
        // Mode and replies are set ahead of the base SetUp: the mode goes into an override there.
        // The avatar address must be known before `behavior` is built, as it is copied into that
        // JSON.
        keyMode = QStringLiteral("individual");
        // Served by the fake backend (a 404), so the picture's request ends within the test
        // rather than outliving it on a name lookup.
        avatarUrl = h.backend.httpBaseUrl() + QStringLiteral("/cdn/a.png");
        configs = {config("chatgpt", true), config("claude", false)};
        behavior =
            QJsonObject{{"bot_behavior",
                         QJsonObject{{"id", "b1"},
                                     {"name", "Mya"},
                                     {"profile", QJsonObject{{"id", "a1"}, {"url", avatarUrl}}}}}};
        AskPageTest::SetUp();
    }

    QString avatarUrl;
};

TEST_F(AskPageIndividualTest, AProviderWithoutAKeyOpensItsSheetAndKeepsTheSelection) {
    AskPage& p = show();
    ASSERT_TRUE(waitFor([&] { return p.modelDropdown() && p.modelDropdown()->label() == "Mya"; }));
    // The PNG avatar is drawn in the trigger; the menu keeps the default icon.
    EXPECT_EQ(p.modelDropdown()->iconPath(), avatarUrl);
    EXPECT_EQ(ask::AskModelIcon::kindOf(p.modelDropdown()->iconPath()),
              ask::AskModelIcon::Kind::networkImage);
    // The menu draws a connected row differently from one without a key, so the provider's
    // configuration must have arrived before the rows are read.
    ASSERT_TRUE(waitFor([&] {
        for (const AiProvider& listed : p.modelDropdown()->listedProviders()) {
            if (listed.provider == "chatgpt" && listed.isConnected()) {
                return true;
            }
        }
        return false;
    }));
    p.modelDropdown()->openMenu();
    ASSERT_TRUE(waitFor([&] { return !p.modelDropdown()->menuRows().isEmpty(); }));
    const QList<ask::ModelMenuRow*> rows = p.modelDropdown()->menuRows();
    // The assistant's row comes last, after the providers.
    ask::ModelMenuRow* assistant = rows.last();
    EXPECT_EQ(assistant->label(), "Mya");
    auto* icon = qobject_cast<ask::AskModelIcon*>(assistant->leadingWidget());
    ASSERT_TRUE(icon);
    // The same PNG that the trigger shows is replaced here, following the rule tested for
    // resolveMenuIcon.
    EXPECT_EQ(icon->path(), "assets/svgs/velmora_ai.svg");
    ask::ModelMenuRow* claude = nullptr;
    ask::ModelMenuRow* chatgpt = nullptr;
    // Rows are found by object name, so the test does not depend on the order of the providers.
    for (ask::ModelMenuRow* row : rows) {
        if (row->objectName() == "askModelRow:claude") {
            claude = row;
        } else if (row->objectName() == "askModelRow:chatgpt") {
            chatgpt = row;
        }
    }
    ASSERT_TRUE(claude && chatgpt);
    // A connected provider's row has a button at its end. One without a key has none and its text
    // is grey, yet it can still be tapped.
    EXPECT_TRUE(chatgpt->trailingButton());
    EXPECT_FALSE(claude->trailingButton());
    EXPECT_EQ(claude->inputs().textColor, QColor::fromRgba(0xFF9E9E9E));

    claude->tap();
    ASSERT_TRUE(waitFor([&] { return navigator->findChild<AiProviderBottomSheet*>() != nullptr; }));
    // The sheet opens with the tapped provider expanded, while the selection stays empty: tapping
    // a provider without a key is a request to connect it, not a choice.
    EXPECT_EQ(container->read(expandedProviderIdProvider).state(), "claude");
    EXPECT_EQ(container->read(ask::selectedAiProviderIdProvider).state(), std::nullopt);
}

TEST_F(AskPageTest, ANarrowWindowSwitchesTheBarTheTriggerAndTheMenuForm) {
    configs = {config("chatgpt", true)};
    AskPage& p = show({1280, 800});
    ASSERT_TRUE(waitFor([&] { return p.modelDropdown() && p.appBar(); }));
    EXPECT_TRUE(p.behaviorButton());
    EXPECT_EQ(p.appBar()->leadingWidget(), nullptr);
    EXPECT_EQ(p.modelDropdown()->width(), 256);

    // The open window is resized instead of shown again, so the page has to swap its bar, trigger
    // and menu form in place.
    navigator->resize(500, 800);
    ASSERT_TRUE(waitFor([&] { return p.appBar() && p.appBar()->leadingWidget() != nullptr; }));
    // In the narrow bar a leading widget appears and the behaviour button goes. The trigger
    // shrinks from 256 to 225 pixels.
    EXPECT_FALSE(p.behaviorButton());
    ASSERT_TRUE(waitFor([&] { return p.modelDropdown()->width() == 225; }));
    ASSERT_TRUE(waitFor([&] { return p.modelDropdown()->listedProviders().size() == 1; }));
    p.modelDropdown()->openMenu();
    ASSERT_TRUE(waitFor([&] { return p.modelDropdown()->sheet() != nullptr; }));
    // One connected provider and the assistant make two rows. In this form the menu is a sheet
    // instead of a popup.
    EXPECT_EQ(p.modelDropdown()->menuRows().size(), 2);
    ASSERT_TRUE(chatView());
    EXPECT_TRUE(chatView()->usesMobileComposer());
}

TEST_F(AskPageTest, TheChatViewShowsGreetingLoadingRowThinkingAndBanner) {
    ASSERT_TRUE(h.connect());
    AskPage& p = show();
    ASSERT_TRUE(waitFor(
        [&] { return chatView() && chatView()->body() != ask::AskChatView::Body::loading; }));
    ASSERT_TRUE(waitFor([&] { return h.backend.isSubscribed("presence-chat.ask-u1"); }));
    // Loaded with nothing: the greeting with the composer, at most 650 px wide.
    EXPECT_EQ(chatView()->body(), ask::AskChatView::Body::greetingWithComposer);
    auto* greeting = chatView()->findChild<ask::AskGreeting*>();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->title(), "Hi, Aye!");
    EXPECT_LE(greeting->column()->width(), ask::AskGreeting::kMaxColumnWidth);
    EXPECT_GT(greeting->column()->width(), 0);
    // The greeting hosts the view's composer; there is no second one whose text could differ.
    EXPECT_EQ(greeting->composer(), chatView()->composer());

    const QString channel = QStringLiteral("presence-chat.ask-u1");
    ask::MessageNotifier& n =
        container->read(ask::messageListProvider(QString::fromLatin1(slug))).notifier();
    // Progress without messages shows no thinking row.
    h.backend.pushEvent(channel, "AiThinkingProgress",
                        QJsonObject{{"message", "searching_memory"}, {"step", 1}});
    // Waiting on the notifier's state proves that the event has arrived. The missing row below is
    // then a decision of the view and not just a late event.
    ASSERT_TRUE(waitFor([&] { return !n.state().typingIndicators.isEmpty(); }));
    settle();
    EXPECT_EQ(chatView()->thinkingRow(), nullptr);

    // This event carries the whole message row, so unlike "NewAskAnswer" it needs no reply
    // registered for a fetch. The first message switches the view from the greeting to the list.
    h.backend.pushEvent(channel, "NewMessage", askRow("m1", 1, "hello"));
    ASSERT_TRUE(waitFor([&] { return chatView()->body() == ask::AskChatView::Body::messages; }));
    EXPECT_EQ(chatView()->messageList()->messageCount(), 1);
    EXPECT_FALSE(chatView()->messageList()->showsLoadingRow());
    // The same event as before now gives a row, because there is a message to put it under.
    h.backend.pushEvent(channel, "AiThinkingProgress",
                        QJsonObject{{"message", "searching_memory"}, {"step", 1}});
    ASSERT_TRUE(waitFor([&] { return chatView()->thinkingRow() != nullptr; }));
    EXPECT_EQ(chatView()->thinkingRow()->text(), "Searching memory");
    EXPECT_EQ(chatView()->thinkingRow()->avatar(), "assets/svgs/ai_avatar/default.svg");
    EXPECT_TRUE(chatView()->thinkingRow()->isIndented());

    // An older page on its way: the loading row sits above the oldest message. The
    // conversation may fetch its first window page on the same path meanwhile (how soon
    // depends on the machine's load), so the older page's requests are told by their page.
    hold("GET", "/message/list");
    // Started without waiting for its end: the reply is held, so the loading row can be examined
    // for as long as needed.
    QCoro::Task<void> older = n.loadMessages();
    ASSERT_TRUE(waitFor([&] { return chatView()->messageList()->showsLoadingRow(); }));
    // At least the message and the loading row must have been built.
    EXPECT_EQ(chatView()->messageList()->list()->builtWidgetCount() >= 2, true);
    ASSERT_TRUE(waitFor([&] { return heldPages("2").size() == 1; }));
    // heldPages() returns positions among all held requests, which is what release() takes. If a
    // request for page 1 was held first, the older page's position is 1 and not 0.
    release(heldPages("2").at(0), 500, QJsonObject{{"message", "Server down"}});
    ASSERT_TRUE(waitFor([&] { return chatView()->errorBanner() != nullptr; }));
    EXPECT_FALSE(chatView()->messageList()->showsLoadingRow());

    // "Dismiss" clears the error; a later one shows again.
    chatView()->errorBanner()->dismissButton()->setFocus();
    static_cast<QAbstractButton*>(chatView()->errorBanner()->dismissButton())->click();
    ASSERT_TRUE(waitFor([&] { return chatView()->errorBanner() == nullptr; }));
    EXPECT_EQ(n.state().error, std::nullopt);
    // A failed load must not move on: the next call asks for page 2 again. The answered request
    // stays in the held list, so the count goes to 2 and the new one is at(1).
    QCoro::Task<void> again = n.loadMessages();
    ASSERT_TRUE(waitFor([&] { return heldPages("2").size() == 2; }));
    release(heldPages("2").at(1), 500, QJsonObject{{"message", "Server down"}});
    ASSERT_TRUE(waitFor([&] { return chatView()->errorBanner() != nullptr; }));

    // The start-up's conversation takes pictures; one the list does not know takes none.
    EXPECT_EQ(ask::askConversationSupportsVision(*container, QString::fromLatin1(slug)), true);
    EXPECT_EQ(ask::askConversationSupportsVision(*container, QStringLiteral("other")), false);
    (void)p;
}

namespace {

// The last area has no label, so the widgets have to fall back to its value; the sheet test
// expects "conversation" for it.
QJsonObject scanAreas() {
    return QJsonObject{{"data", QJsonArray{QJsonObject{{"value", "all"}, {"label", "All Areas"}},
                                           QJsonObject{{"value", "note"}, {"label", "Notes"}},
                                           QJsonObject{{"value", "task"}, {"label", "Tasks"}},
                                           QJsonObject{{"value", "conversation"}}}}};
}

// Keeps a missing key apart from an empty array: the first gives "<absent>", the second an empty
// list. The server is meant to see no key at all when everything is searched.
QStringList askTypesOf(const FakeHttpRequest& request) {
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (!body.contains("ask_types")) {
        return {QStringLiteral("<absent>")};
    }
    QStringList types;
    for (const QJsonValue& value : body.value("ask_types").toArray()) {
        types << value.toString();
    }
    return types;
}

} // namespace

TEST_F(AskPageTest, TheScanAreaMenuStaysOpenAcrossTicksAndTheQuestionCarriesTheChoice) {
    // Holding the areas' reply keeps the picker in its loading state long enough to check it.
    hold("GET", "/message/ask-types");
    show();
    ASSERT_TRUE(waitFor(
        [&] { return chatView() && chatView()->findChild<ask::AskScanTypePicker*>() != nullptr; }));
    auto* picker = chatView()->findChild<ask::AskScanTypePicker*>();
    ASSERT_TRUE(waitFor([&] { return heldCount() == 1; }));
    EXPECT_EQ(picker->shown(), ask::AskScanTypePicker::Shown::loading);
    release(0, 200, scanAreas());
    ASSERT_TRUE(waitFor([&] { return picker->shown() == ask::AskScanTypePicker::Shown::chip; }));
    EXPECT_EQ(picker->label(), "All Areas");

    QTest::mouseClick(picker->chip(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return picker->isMenuOpen() && picker->openRows(); }));
    EXPECT_EQ(picker->chip()->borderColor(), QColor::fromRgba(0xFF1D2AA6));
    ask::ScanTypeRows* rows = picker->openRows();
    EXPECT_EQ(rows->count(), 4);
    EXPECT_EQ(rows->dividerCount(), 3);
    // Nothing has been ticked yet, and that counts as all areas.
    EXPECT_TRUE(rows->isChecked("all"));
    EXPECT_EQ(rows->labelWeight("all"), 600);

    // Ticking one area unticks "all". A single choice shows its own label on the chip, and from
    // two on the chip shows a count.
    QTest::mouseClick(rows->checkBox("task")->box(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(picker->isMenuOpen()) << "a tick keeps the menu open";
    EXPECT_EQ(picker->label(), "Tasks");
    EXPECT_FALSE(rows->isChecked("all"));
    QTest::mouseClick(rows->checkBox("note")->box(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(picker->isMenuOpen());
    EXPECT_EQ(picker->label(), "2 selected");
    EXPECT_TRUE(rows->isChecked("task") && rows->isChecked("note"));
    EXPECT_EQ(rows->labelWeight("note"), 600);
    EXPECT_EQ(rows->labelWeight("conversation"), 400);

    // Sent in the order ticked; with nothing ticked the key is left out.
    chatView()->sendMessageWithMedia(QStringLiteral("first"), {}, {});
    ASSERT_TRUE(waitFor([&] { return h.backend.requestsTo("/message/ask").size() == 1; }));
    EXPECT_EQ(askTypesOf(h.backend.requestsTo("/message/ask")[0]), (QStringList{"task", "note"}));

    // The question's row replaces the greeting and its composer: the choice stays.
    settle();
    // Looked up again, because the view changed from greeting to messages and the earlier pointer
    // may belong to a widget that is gone.
    picker = chatView()->findChild<ask::AskScanTypePicker*>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->shown() == ask::AskScanTypePicker::Shown::chip; }));
    EXPECT_EQ(picker->label(), "2 selected");
    // A click on the chip toggles the menu, so clicking while it is open would close it. Whether
    // it is still open after the change of view is left to the widget.
    if (!picker->isMenuOpen()) {
        QTest::mouseClick(picker->chip(), Qt::LeftButton);
    }
    ASSERT_TRUE(waitFor([&] { return picker->isMenuOpen() && picker->openRows(); }));
    rows = picker->openRows();
    EXPECT_TRUE(rows->isChecked("task") && rows->isChecked("note"));

    // "All" works as a reset: it clears the single ticks instead of adding to them.
    QTest::mouseClick(rows->checkBox("all")->box(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picker->label(), "All Areas");
    EXPECT_TRUE(rows->isChecked("all"));
    EXPECT_FALSE(rows->isChecked("task"));
    QTest::mouseClick(picker->chip(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(picker->isMenuOpen());
    // The coloured border marks the open state only, so it must be gone after the menu closes.
    EXPECT_NE(picker->chip()->borderColor(), QColor::fromRgba(0xFF1D2AA6));
    // The first question is stopped before the second is sent, so the two do not overlap and the
    // second produces a request of its own.
    container->read(ask::messageListProvider(QString::fromLatin1(slug))).notifier().stopAsking();
    settle();
    chatView()->sendMessageWithMedia(QStringLiteral("second"), {}, {});
    ASSERT_TRUE(waitFor([&] { return h.backend.requestsTo("/message/ask").size() == 2; }));
    EXPECT_EQ(askTypesOf(h.backend.requestsTo("/message/ask")[1]), QStringList{"<absent>"});
}

TEST_F(AskPageTest, NoScanAreasOrABadReplyShowNoPicker) {
    // An empty list, an object where an array belongs, and a server error: in each case the picker
    // has nothing to offer and must take no space in the composer.
    const QList<QPair<int, QJsonValue>> replies{
        {200, QJsonObject{{"data", QJsonArray{}}}},
        {200, QJsonObject{{"data", QJsonObject{{"value", "note"}}}}},
        {500, QJsonObject{{"message", "down"}}},
    };
    for (const auto& [status, body] : replies) {
        h.backend.onJson("GET", "/message/ask-types", status, body);
        const qsizetype before = h.backend.requestsTo("/message/ask-types").size();
        // The provider keeps its state between rounds, so it is invalidated to make the next
        // picker fetch again. Comparing with `before` keeps an earlier round's request from ending
        // the wait.
        container->invalidate(ask::askScanTypesProvider);
        // Built on its own, without a page, and deleted at the end of the round, so that it does
        // not react to the next invalidation.
        auto* holder = new ask::AskScanTypePicker(*container, QString::fromLatin1(slug));
        ASSERT_TRUE(waitFor([&] {
            return h.backend.requestsTo("/message/ask-types").size() > before &&
                   !container->read(ask::askScanTypesProvider).state().isLoading();
        }));
        settle();
        EXPECT_EQ(holder->shown(), ask::AskScanTypePicker::Shown::nothing) << status;
        EXPECT_TRUE(holder->isHidden());
        EXPECT_EQ(holder->label(), QString());
        delete holder;
    }
}

TEST_F(AskPageTest, BelowDesktopSizeTheChipOpensTheScanAreaSheet) {
    h.backend.onJson("GET", "/message/ask-types", 200, scanAreas());
    show({700, 800});
    ASSERT_TRUE(waitFor([&] {
        // The view may not exist during the first polls, so it is checked inside the condition
        // before it is searched.
        auto* picker = chatView() ? chatView()->findChild<ask::AskScanTypePicker*>() : nullptr;
        return picker && picker->shown() == ask::AskScanTypePicker::Shown::chip;
    }));
    auto* picker = chatView()->findChild<ask::AskScanTypePicker*>();
    QTest::mouseClick(picker->chip(), Qt::LeftButton);
    // The sheet and the popup menu are separate forms with the same rows: openRows() serves both,
    // while isMenuOpen() covers the popup alone.
    ASSERT_TRUE(waitFor([&] { return picker->sheet() && picker->openRows(); }));
    EXPECT_FALSE(picker->isMenuOpen());
    auto* title = picker->sheet()->findChild<QLabel*>(QStringLiteral("scanTypeSheetTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Scan Area");
    ask::ScanTypeRows* rows = picker->openRows();
    QTest::mouseClick(rows->checkBox("conversation")->box(), Qt::LeftButton);
    settle();
    // The sheet stays; its row and the chip behind it follow at once.
    EXPECT_TRUE(picker->sheet());
    EXPECT_TRUE(rows->isChecked("conversation"));
    EXPECT_EQ(picker->label(), "conversation");
    EXPECT_FALSE(picker->chip()->isOpen());
    auto* close = picker->sheet()->findChild<QWidget*>(QStringLiteral("scanTypeSheetClose"));
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return picker->sheet() == nullptr; }));
    // The choice is kept in the provider for this conversation, not in the sheet, so it is still
    // there after the sheet has closed.
    EXPECT_EQ(container->read(ask::effectiveAskTypesProvider(QString::fromLatin1(slug))),
              QStringList{"conversation"});
}

// Adds a models endpoint to individual mode, with the replies controlled by `models` and
// `failing`. Both are read at each request, so a test can change them before it selects a
// provider.
class AskModelPickerTest : public AskPageIndividualTest {
protected:
    void SetUp() override {
        AskPageIndividualTest::SetUp();
        h.backend.on("GET", "/llm/models", [this](const FakeHttpRequest& r) {
            const QString key = r.query.queryItemValue("provider");
            if (failing.contains(key)) {
                return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
            }
            QJsonArray list;
            // A key without an entry in `models` yields an empty list, which is a valid reply and
            // not a failure.
            for (const QString& model : models.value(key)) {
                list << model;
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", list}});
        });
    }
    // Null before show() and while the page has no model picker, so conditions test it before
    // using it.
    ask::LlmModelPicker* picker() const {
        return page ? page->findChild<ask::LlmModelPicker*>() : nullptr;
    }
    void selectProvider(const QString& key) {
        // The provider list has loaded the key's configuration.
        ASSERT_TRUE(waitFor([&] {
            for (const AiProvider& listed : container->read(aiProvidersProvider).state()) {
                if (listed.provider == key && listed.isConnected()) {
                    return true;
                }
            }
            return false;
        }));
        page->commitProviderSelection(key);
        settle();
    }

    QHash<QString, QStringList> models{{"chatgpt", {"gpt-4o", "gpt-4o-mini"}},
                                       {"claude", {"claude-sonnet"}}};
    QSet<QString> failing;
};

TEST_F(AskModelPickerTest, TheFirstModelIsShownUntilPickedAndThePickIsDroppedWithThePicker) {
    // Replaces the inherited setup, in which claude has no key, because this test switches between
    // two usable providers.
    configs = {config("chatgpt", true), config("claude", true)};
    show();
    ASSERT_TRUE(waitFor([&] { return chatView() != nullptr; }));
    selectProvider("chatgpt");
    ASSERT_TRUE(waitFor([&] { return picker() && !picker()->label().isEmpty(); }));
    // No pick has been made yet: the first model of the reply is shown and is also the effective
    // one.
    EXPECT_EQ(picker()->label(), "gpt-4o");
    EXPECT_EQ(container->read(ask::effectiveLlmModelProvider(QStringLiteral("chatgpt"))),
              QStringLiteral("gpt-4o"));

    picker()->tapChip();
    ASSERT_TRUE(waitFor([&] { return picker()->menuRows().size() == 2; }));
    // The rows come back as plain widgets, so they are cast to the row type that has the accessors
    // for label weight and shown state.
    QList<QWidget*> rows = picker()->menuRows();
    auto* first = static_cast<ask::LlmModelRow*>(rows[0]);
    auto* second = static_cast<ask::LlmModelRow*>(rows[1]);
    EXPECT_TRUE(first->isShownModel());
    EXPECT_EQ(first->labelWeight(), 600);
    EXPECT_TRUE(first->findChild<QWidget*>(QStringLiteral("llmModelRowCheck")));
    EXPECT_FALSE(second->findChild<QWidget*>(QStringLiteral("llmModelRowCheck")));
    // Dividers stand between rows only: one for two models, none for claude's single model.
    EXPECT_EQ(picker()->menuDividerCount(), 1);
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !picker()->isMenuOpen(); }));
    EXPECT_EQ(picker()->label(), "gpt-4o-mini");
    EXPECT_EQ(container->read(ask::effectiveLlmModelProvider(QStringLiteral("chatgpt"))),
              QStringLiteral("gpt-4o-mini"));

    // Another provider and back: the pick went with the picker.
    selectProvider("claude");
    ASSERT_TRUE(waitFor([&] { return picker() && picker()->label() == "claude-sonnet"; }));
    picker()->tapChip();
    ASSERT_TRUE(waitFor([&] { return picker()->menuRows().size() == 1; }));
    // The row is marked as shown although nobody picked it, because the mark follows the effective
    // model.
    EXPECT_TRUE(static_cast<ask::LlmModelRow*>(picker()->menuRows()[0])->isShownModel());
    EXPECT_EQ(picker()->menuDividerCount(), 0);
    // The shown model tapped again becomes the explicit choice.
    QTest::mouseClick(picker()->menuRows()[0], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !picker()->isMenuOpen(); }));
    // The selected model is empty until a row is tapped, whereas the effective one falls back to
    // the first. Reading the selected one proves that the tap was recorded, which the label could
    // not show here.
    EXPECT_EQ(container->read(ask::selectedLlmModelProvider(QStringLiteral("claude"))).state(),
              QStringLiteral("claude-sonnet"));
    selectProvider("chatgpt");
    // Showing "gpt-4o" again and not the earlier "gpt-4o-mini" shows that the pick was dropped
    // when the picker went away.
    ASSERT_TRUE(waitFor([&] { return picker() && picker()->label() == "gpt-4o"; }));
}

TEST_F(AskModelPickerTest, NoModelsAndAFailedListShowTheirChipsAndOpenNothing) {
    configs = {config("chatgpt", true), config("claude", true)};
    // An empty list and a failed request lead to different states, disabled and error, but to the
    // same text on the chip.
    models["chatgpt"] = {};
    failing << "claude";
    show();
    ASSERT_TRUE(waitFor([&] { return chatView() != nullptr; }));
    selectProvider("chatgpt");
    ASSERT_TRUE(waitFor(
        [&] { return picker() && picker()->shown() == ask::LlmModelPicker::Shown::disabled; }));
    EXPECT_EQ(picker()->label(), "No models available");
    // The chip is tried both through tapChip() and with a real mouse click, as either way could
    // open a menu.
    picker()->tapChip();
    QTest::mouseClick(picker()->chipWidget(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(picker()->isMenuOpen());
    selectProvider("claude");
    ASSERT_TRUE(waitFor(
        [&] { return picker() && picker()->shown() == ask::LlmModelPicker::Shown::error; }));
    EXPECT_EQ(picker()->label(), "No models available");
    picker()->tapChip();
    settle();
    EXPECT_FALSE(picker()->isMenuOpen());
}

TEST_F(AskPageTest, CompanyModeShowsNoModelPickerForASelectedProvider) {
    configs = {config("chatgpt", true)};
    show();
    ASSERT_TRUE(waitFor([&] { return chatView() != nullptr; }));
    page->commitProviderSelection(QStringLiteral("chatgpt"));
    ASSERT_TRUE(waitFor([&] { return page->findChild<ask::LlmChatView*>() != nullptr; }));
    // The chat is already up, so a picker that came slightly later would still be caught by the
    // check below.
    settle();
    EXPECT_EQ(page->findChild<ask::LlmModelPicker*>(), nullptr);
    // The list of models must not even be requested: hiding the picker while still loading its
    // data would fail here.
    EXPECT_TRUE(h.backend.requestsTo("/llm/models").isEmpty());
}
