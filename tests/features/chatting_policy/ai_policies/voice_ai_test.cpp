/*
 * Checks the voice provider list at three depths: the plain record's naming and key masking, the
 * notifiers that load, test and disconnect providers, and the page with its side sheets. A test
 * first sets the canned server rows and statuses, then calls start(), waits for the first load,
 * acts, and compares the notifier state, the recorded requests, the toasts or the widgets. The
 * backend answers from the fixture's fields, so a field has to be changed before the call whose
 * reply it should shape. The own service, velmora_tts, is the special case throughout: it has no
 * key, and its switch comes from toggleVelmoraTts() rather than from the server's rows.
 */
#include "policy_fixture.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/ai_api/presentation/offered/terms_and_condition_section.h"
#include "features/voice_ai_integration/data/datasources/voice_ai_service.h"
#include "features/voice_ai_integration/presentation/pages/voice_ai_integration_page.h"
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"
#include "features/voice_ai_integration/presentation/widgets/voice_api_disconnect_side_sheet.h"
#include "features/voice_ai_integration/presentation/widgets/voice_provider_connect_side_sheet.h"
#include "framework/navigation/page_route.h"
#include "shared/toast/app_toast.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// One string per provider, in list order: key/name/id/on or off/masked key. A missing id is
// written "-" and a missing key leaves the end empty, so an untouched Gemini entry reads
// "gemini/Google Gemini/-/off/". Comparing whole lists this way checks order and length as well.
QStringList describeVoice(const QList<VoiceProvider>& providers) {
    QStringList rows;
    for (const VoiceProvider& p : providers) {
        rows << p.provider + "/" + p.name + "/" + p.id.value_or("-") + "/" +
                    (p.isSetup ? "on" : "off") + "/" + p.maskedApiKey();
    }
    return rows;
}

// The id is derived from the provider, "gemini" giving "vc-gemini". Tests that need a row without
// an id, or with one of the wrong type, write the object by hand instead.
QJsonObject voiceConfig(const QString& provider, const QJsonValue& apiKey, bool setUp) {
    return {
        {"id", "vc-" + provider}, {"provider", provider}, {"api_key", apiKey}, {"is_setup", setUp}};
}

// The two mask shapes the tests expect: eight bullets for an eight-character key, and 22 bullets
// in front of the last five characters for the longer keys used here.
const QString kVoiceBullets8 = QString(8, QChar(0x2022));
const QString kVoiceBullets22 = QString(22, QChar(0x2022));

} // namespace

class VoiceAiTest : public PolicyFixture {
protected:
    // Looks the notifier up in the current container on each call, so it follows a restart. It
    // must not be called between container_.reset() and the next start(), when there is no
    // container to read.
    VoiceProvidersNotifier& voices() { return container_->read(voiceProvidersProvider); }
    // True as soon as loading stops, which a failed load also does. Tests that need a good reply
    // check hasData or the list as well.
    bool loaded() {
        return waitFor([&] { return !voices().state().isLoading; });
    }
    int configLoads() const { return int(requestsTo("/voices/configs", "GET").size()); }
};

TEST(VoiceProviderRecord, NamesIconsAndMasks) {
    struct Case {
        QString provider;
        std::optional<QString> apiKey;
        QString name;
        QString icon;
        QString masked;
    };
    // A null key and an empty key both mask to nothing. "12345678" is hidden completely, while the
    // nine characters of "abcdefghi" become 22 bullets plus "efghi", so the mask does not reveal
    // the key's length. A provider key without a known name, here "elevenlabs", is used as its own
    // name and gets the general icon.
    const Case cases[] = {
        {"gemini", std::nullopt, "Google Gemini", "assets/svgs/gemini.svg", ""},
        {"velmora_tts", QString(""), "Velmora TTS", "assets/svgs/tts_icon.svg", ""},
        {"elevenlabs", QString("12345678"), "elevenlabs",
         "assets/svgs/voice_ai_integration_icon.svg", kVoiceBullets8},
        {"gemini", QString("abcdefghi"), "Google Gemini", "assets/svgs/gemini.svg",
         kVoiceBullets22 + "efghi"},
    };
    for (const Case& c : cases) {
        // Name and icon come from the provider key alone. The mask is computed from whatever
        // apiKey holds when it is asked for, so the key can be set afterwards.
        VoiceProvider p = VoiceProvider::fromKey(c.provider);
        p.apiKey = c.apiKey;
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.icon, c.icon);
        EXPECT_EQ(p.maskedApiKey(), c.masked) << c.provider.toStdString();
    }
}

TEST_F(VoiceAiTest, TheListFollowsTheServerAndKeepsTheOwnEntry) {
    struct Case {
        const char* name;
        QJsonArray configs;
        QStringList list;
    };
    const QString key20 = "AIzaSyD-0123456789ab";
    // The reply replaces the server-side entries: Gemini disappears when the reply does not name
    // it. The own entry stays last whatever is sent; in the second case the server's velmora_tts
    // row says set up and carries an id, yet the list still shows "-" and "off".
    const Case cases[] = {
        {"empty reply", {}, {"velmora_tts/Velmora TTS/-/off/"}},
        {"gemini and the server's own record",
         {voiceConfig("gemini", key20, true), voiceConfig("velmora_tts", QJsonValue::Null, true)},
         {"gemini/Google Gemini/vc-gemini/on/" + kVoiceBullets22 + "789ab",
          "velmora_tts/Velmora TTS/-/off/"}},
        {"an unknown key",
         {voiceConfig("elevenlabs", QJsonValue::Null, false)},
         {"elevenlabs/elevenlabs/vc-elevenlabs/off/", "velmora_tts/Velmora TTS/-/off/"}},
    };
    for (const Case& c : cases) {
        voiceConfigs_ = c.configs;
        start();
        // Read before anything spins the event loop, so this is the built-in starting list of two
        // entries, shown while the first load is still out.
        EXPECT_EQ(describeVoice(voices().state().providers),
                  (QStringList{"gemini/Google Gemini/-/off/", "velmora_tts/Velmora TTS/-/off/"}))
            << c.name;
        EXPECT_TRUE(voices().state().isLoading);
        ASSERT_TRUE(loaded()) << c.name;
        EXPECT_TRUE(voices().state().hasData) << c.name;
        EXPECT_EQ(describeVoice(voices().state().providers), c.list) << c.name;
        container_.reset();
    }
}

TEST_F(VoiceAiTest, TheOwnSwitchSurvivesReloadsUntilTheSessionEnds) {
    start();
    ASSERT_TRUE(loaded());
    // The server's reply is empty in this test, so the switch can only come from local state. The
    // own entry is reached with last() because it closes the list.
    voices().toggleVelmoraTts();
    EXPECT_TRUE(voices().state().providers.last().isSetup);
    runTask(voices().loadConfigs());
    EXPECT_TRUE(voices().state().providers.last().isSetup);
    EXPECT_EQ(voices().state().providers.last().connectMode, VoiceConnectMode::builtinToggle);
    // One load from the start and one from the explicit call; switching the own service added
    // none.
    EXPECT_EQ(configLoads(), 2);
    // A new session's container starts from the default.
    start();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(voices().state().providers.last().isSetup);
}

TEST_F(VoiceAiTest, AFailedLoadKeepsTheListAndAWrongTypeFailsTheWholeLoad) {
    voiceConfigs_ = {voiceConfig("gemini", "AIzaSyD-0123456789ab", true)};
    start();
    ASSERT_TRUE(loaded());
    // The id is a number where text is expected. That one bad field fails the load as a whole with
    // the general message, and the list from the earlier good reply stays, id "vc-gemini"
    // included.
    voiceConfigs_ = {QJsonObject{{"provider", "gemini"}, {"id", 42}}};
    runTask(voices().loadConfigs());
    EXPECT_EQ(voices().state().error, QString("Something went wrong. Please try again."));
    EXPECT_TRUE(voices().state().hasData);
    EXPECT_EQ(voices().state().providers.first().id, QString("vc-gemini"));
    // A refusal from the server differs from an unreadable reply: its own message, "voices_down",
    // becomes the error.
    voiceConfigsStatus_ = 500;
    runTask(voices().loadConfigs());
    EXPECT_EQ(voices().state().error, QString("voices_down"));
    EXPECT_FALSE(voices().state().isLoading);
}

TEST_F(VoiceAiTest, KeyTestsPatchOnlyTheirEntryOrSayWhyNot) {
    struct Case {
        const char* name;
        QString key;
        bool withoutId;
        bool withoutKey;
        std::optional<QString> error;
        QString gemini;
    };
    // A reply without api_key still counts as saved, and the entry takes the key that was typed:
    // "AIzaSyD-9999999999zz" ends its mask with "999zz". A reply without an id counts as a
    // failure, and both failing cases leave the entry as it was loaded.
    const Case cases[] = {
        {"stored", "AIzaSyD-0123456789ab", false, false, std::nullopt,
         "gemini/Google Gemini/vc-gemini/on/" + kVoiceBullets22 + "789ab"},
        {"reply without api_key", "AIzaSyD-9999999999zz", false, true, std::nullopt,
         "gemini/Google Gemini/vc-gemini/on/" + kVoiceBullets22 + "999zz"},
        {"reply without id", "AIzaSyD-0123456789ab", true, false, "Failed to save API key",
         "gemini/Google Gemini/-/off/"},
        {"refused", "sk-not-a-voice-key", false, false, "The voice key is invalid.",
         "gemini/Google Gemini/-/off/"},
    };
    for (const Case& c : cases) {
        // The row has only a provider, so Gemini starts without id or key and switched off. Any
        // change in its line then comes from the key test.
        voiceConfigs_ = {QJsonObject{{"provider", "gemini"}}};
        voiceTestWithoutId_ = c.withoutId;
        voiceTestWithoutKey_ = c.withoutKey;
        toasts_.shown.clear();
        start();
        ASSERT_TRUE(loaded());
        // Taken before the test runs, to show that patching Gemini leaves the own entry alone.
        const QString own = describeVoice(voices().state().providers).last();
        runTask(voices().testAndSaveApiKey("gemini", c.key));
        const QStringList list = describeVoice(voices().state().providers);
        EXPECT_EQ(list.first(), c.gemini) << c.name;
        EXPECT_EQ(list.last(), own) << c.name;
        // The loading mark has to be cleared on success and failure alike, or the card would stay
        // busy. The saved flag is raised on success only.
        EXPECT_EQ(container_->read(voiceLoadingProviderIdProvider).state(), std::nullopt) << c.name;
        EXPECT_EQ(container_->read(voiceKeySavedProvider).state(), !c.error.has_value()) << c.name;
        if (c.error) {
            EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{*c.error}) << c.name;
        } else {
            EXPECT_EQ(toasts_.texts(ToastKind::success),
                      QStringList{"API key connected successfully."})
                << c.name;
        }
        container_.reset();
        // The next case's toast is not a repeat of this one.
        AppToast::setOverlayService(&toasts_);
        h_.time.advance(3000);
    }
}

TEST_F(VoiceAiTest, ASecondTestOfTheSameKeyWhileOneIsOutSendsNothing) {
    voiceConfigs_ = {QJsonObject{{"provider", "gemini"}}};
    start();
    ASSERT_TRUE(loaded());
    holdVoiceTests_ = true;
    // Both calls are made before the event loop spins. The first is still waiting for its reply,
    // so the second finishes at once without doing anything.
    TaskResult<void> first(voices().testAndSaveApiKey("gemini", "AIzaSyD-0123456789ab"));
    TaskResult<void> second(voices().testAndSaveApiKey("gemini", "AIzaSyD-0123456789ab"));
    EXPECT_TRUE(second.isDone());
    // Waits until the first request has reached the backend; before that there is no held reply to
    // release.
    ASSERT_TRUE(waitFor([&] { return heldVoiceTests_.size() == 1; }));
    holdVoiceTests_ = false;
    releaseVoiceTests();
    ASSERT_TRUE(waitFor([&] { return first.isDone(); }));
    // Counted after the first task has ended, so a request from the second call would have shown
    // up here.
    EXPECT_EQ(h_.backend.requestsTo("/voices/company-config/provider", "POST").size(), 1);
}

TEST_F(VoiceAiTest, ADisconnectReloadsBeforeAnsweringAndAFailureIsHeldUntilCleared) {
    voiceConfigs_ = {voiceConfig("gemini", "AIzaSyD-0123456789ab", true)};
    start();
    ASSERT_TRUE(loaded());
    // The subscription stays in scope to the end of the test, so the notifier read below has a
    // listener through both disconnect calls.
    ProviderSubscription sheet = container_->listen(voiceApiDisconnectProvider, [] {});
    VoiceApiDisconnectNotifier& disconnect = container_->read(voiceApiDisconnectProvider);

    voiceDisconnectStatus_ = 409;
    // A refusal is reported twice: the call answers false, and the server's message stays in the
    // state until clearError() removes it.
    EXPECT_EQ(runTask(disconnect.disconnect("vc-gemini")), false);
    EXPECT_FALSE(disconnect.state().isLoading);
    EXPECT_EQ(disconnect.state().error, QString("voice_in_use"));
    disconnect.clearError();
    EXPECT_EQ(disconnect.state().error, std::nullopt);

    voiceDisconnectStatus_ = 200;
    // Emptied before the call, because a successful disconnect loads the configurations again and
    // must find Gemini gone.
    voiceConfigs_ = {};
    EXPECT_EQ(runTask(disconnect.disconnect("vc-gemini")), true);
    EXPECT_EQ(requestsTo("/voices/company-config/provider/vc-gemini", "POST").size(), 2);
    // There is no wait between the answer and this check. It holds only because the reload
    // finishes before disconnect() returns true.
    EXPECT_EQ(describeVoice(voices().state().providers),
              QStringList{"velmora_tts/Velmora TTS/-/off/"});
}

class VoiceAiPageTest : public VoiceAiTest {
protected:
    // Remembers the page in page_ for the helpers below. After the page is popped they need
    // another open() before they are used again.
    VoiceAiIntegrationPage* open(bool embedded = true) {
        page_ = new VoiceAiIntegrationPage(*container_, embedded);
        navigator_->push(new PageRoute(page_));
        return page_;
    }
    template <class W> W* child(const QString& name) const { return page_->findChild<W*>(name); }
    // Visibility is judged relative to the page, so a label counts when nothing between it and the
    // page is hidden, whatever the state of the window around it. Empty labels are skipped.
    QStringList shownTexts() const {
        QStringList texts;
        for (const QLabel* label : page_->findChildren<QLabel*>()) {
            if (label->isVisibleTo(page_) && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts;
    }
    // The sheet appears some time after the click, so this spins until it can be found under the
    // navigator. It returns null on a time-out, which is why callers assert on the result before
    // using it.
    VoiceProviderConnectSideSheet* connectSheet() {
        VoiceProviderConnectSideSheet* sheet = nullptr;
        waitFor([&] { return (sheet = find<VoiceProviderConnectSideSheet>()) != nullptr; });
        return sheet;
    }

    VoiceAiIntegrationPage* page_ = nullptr;
};

TEST_F(VoiceAiPageTest, TheThreeBodiesProgressListsAndRetry) {
    voiceConfigsStatus_ = 500;
    start();
    VoiceAiIntegrationPage* page = open();
    // While the first load is out the page has content but no text, and the connect button is
    // hidden.
    EXPECT_NE(page->content()->findChild<QWidget*>(), nullptr);
    EXPECT_FALSE(page->connectButton()->isVisibleTo(page));
    EXPECT_TRUE(shownTexts().isEmpty());
    ASSERT_TRUE(loaded());
    settle();
    // With no list to fall back on, a failed first load fills the page body with the error, and no
    // toast repeats it.
    EXPECT_TRUE(shownTexts().contains("Failed to load"));
    EXPECT_FALSE(page->connectButton()->isVisibleTo(page));
    EXPECT_TRUE(toasts_.shown.empty());

    voiceConfigsStatus_ = 200;
    QTest::mouseClick(child<CommonButton>("voiceRetry"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return voices().state().hasData; }));
    settle();
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains("Voice API Access Services:"));
    // Nothing is set up, so there is no active section and the terms are laid out in full. Once a
    // service is active, the terms shrink to a link, as the next test shows.
    EXPECT_FALSE(texts.contains("Active Voice API"));
    EXPECT_NE(child<TermsAndConditionSection>("voiceTermsSection"), nullptr);
    EXPECT_EQ(child<QWidget>("voiceTermsLink"), nullptr);
    EXPECT_NE(child<QWidget>("voiceTile_velmora_tts"), nullptr);
    EXPECT_EQ(child<QWidget>("voiceTile_velmora_tts")->size(), QSize(204, 127));
    EXPECT_TRUE(page->connectButton()->isVisibleTo(page));

    // A later failure keeps the list and says so once.
    voiceConfigsStatus_ = 500;
    runTask(voices().loadConfigs());
    settle();
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"voices_down"});
    EXPECT_TRUE(shownTexts().contains("Voice API Access Services:"));
}

TEST_F(VoiceAiPageTest, AnActiveServiceShowsItsMaskedKeyAndTheTermsLink) {
    voiceConfigs_ = {voiceConfig("gemini", "AIzaSyD-0123456789ab", true)};
    start();
    open();
    ASSERT_TRUE(loaded());
    settle();
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains("Active Voice API"));
    EXPECT_TRUE(texts.contains(kVoiceBullets22 + "789ab"));
    // A provider is shown in one place: once set up, it moves from the tiles to the active
    // section.
    EXPECT_NE(child<QWidget>("activeVoice_gemini"), nullptr);
    EXPECT_EQ(child<QWidget>("voiceTile_gemini"), nullptr);
    EXPECT_NE(child<QWidget>("voiceTermsLink"), nullptr);
    EXPECT_EQ(child<TermsAndConditionSection>("voiceTermsSection"), nullptr);
    EXPECT_EQ(shownControls(child<QWidget>("activeVoice_gemini")),
              QStringList{"button:API Disconnect"});

    QTest::mouseClick(child<QWidget>("voiceTermsLink"), Qt::LeftButton);
    CommonButton* connect = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // Searched from the navigator, because the terms open outside the page's own widget tree.
        connect = navigator_->findChild<CommonButton*>("voiceTermsConnect");
        return connect != nullptr;
    }));
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_NE(connectSheet(), nullptr);
    // Connecting from the terms also closes them. This is waited for separately, since the new
    // sheet can be found before the old one is gone.
    ASSERT_TRUE(waitFor(
        [&] { return navigator_->findChild<CommonButton*>("voiceTermsConnect") == nullptr; }));
}

TEST_F(VoiceAiPageTest, TheConnectSheetHoldsTheStoredKeyHiddenAndSavesATrimmedKey) {
    voiceConfigs_ = {voiceConfig("gemini", "AIzaSyD-0123456789ab", true)};
    start();
    open();
    ASSERT_TRUE(loaded());
    QTest::mouseClick(page_->connectButton(), Qt::LeftButton);
    VoiceProviderConnectSideSheet* sheet = connectSheet();
    ASSERT_NE(sheet, nullptr);
    CommonTextField* field = sheet->keyField("gemini");
    ASSERT_NE(field, nullptr);
    // The field holds the full stored key, hidden by the password echo mode rather than replaced
    // by the bullet mask. A stored key also makes the button read "Update"; without one it reads
    // "Test".
    EXPECT_EQ(field->text(), "AIzaSyD-0123456789ab");
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(sheet->actionButton("gemini")->text(), "Update");
    EXPECT_TRUE(sheet->actionButton("gemini")->canPress());
    EXPECT_EQ(sheet->keyField("velmora_tts"), nullptr);

    // The refresh button empties the field, which locks the action button. Three spaces do not
    // unlock it again, so the check looks at the trimmed text.
    QTest::mouseClick(sheet->refreshButton("gemini"), Qt::LeftButton);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(sheet->actionButton("gemini")->canPress());
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), "   ");
    EXPECT_FALSE(sheet->actionButton("gemini")->canPress());
    // Typed after the three spaces, so the field now has blanks on both sides of the key. The
    // request below must carry the key without them.
    QTest::keyClicks(field->lineEdit(), "AIzaSyD-NEWKEY00000 ");
    ASSERT_TRUE(sheet->actionButton("gemini")->canPress());
    QTest::mouseClick(sheet->actionButton("gemini"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<VoiceProviderConnectSideSheet>() == nullptr; }));
    const QList<FakeHttpRequest> tests = requestsTo("/voices/company-config/provider", "POST");
    ASSERT_EQ(tests.size(), 1);
    EXPECT_EQ(tests[0].jsonObject().value("api_key").toString(), "AIzaSyD-NEWKEY00000");
    // The notifier tests leave this flag raised after a save. Here it is down again once the sheet
    // has closed, so an old success is not left behind for the next sheet.
    EXPECT_FALSE(container_->read(voiceKeySavedProvider).state());
}

TEST_F(VoiceAiPageTest, OneBusyCardAtATimeAndTheOwnServiceSwitchesAtOnce) {
    voiceConfigs_ = {QJsonObject{{"provider", "gemini"}}, QJsonObject{{"provider", "openai"}}};
    start();
    open();
    ASSERT_TRUE(loaded());
    QTest::mouseClick(page_->connectButton(), Qt::LeftButton);
    VoiceProviderConnectSideSheet* sheet = connectSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->actionButton("gemini")->text(), "Test");
    EXPECT_FALSE(sheet->actionButton("gemini")->canPress());
    sheet->keyField("gemini")->lineEdit()->setFocus();
    // Starts with "AIza", so the backend will accept it once released. The text in the other card
    // is never sent; it is there to make that card's button pressable.
    QTest::keyClicks(sheet->keyField("gemini")->lineEdit(), "AIza-held");
    sheet->keyField("openai")->lineEdit()->setFocus();
    QTest::keyClicks(sheet->keyField("openai")->lineEdit(), "bad-key");
    holdVoiceTests_ = true;
    QTest::mouseClick(sheet->actionButton("gemini"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return heldVoiceTests_.size() == 1; }));
    // The busy state belongs to one card: Gemini's button loads and is locked, while the other
    // card can still be pressed.
    EXPECT_TRUE(sheet->actionButton("gemini")->isLoading());
    EXPECT_FALSE(sheet->actionButton("gemini")->canPress());
    EXPECT_TRUE(sheet->actionButton("openai")->canPress());

    CommonSvg* mark = sheet->linkMark("velmora_tts");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->iconPath(), "assets/svgs/link_strike_icon.svg");
    // Switched while Gemini's test is still out, to show that the own service does not wait for
    // it. The mark is looked up again afterwards, so the check does not depend on the old widget
    // surviving, and the text typed in the other card must still be there.
    QTest::mouseClick(sheet->findChild<CommonInkWell*>("voiceToggle_velmora_tts"), Qt::LeftButton);
    EXPECT_EQ(sheet->linkMark("velmora_tts")->iconPath(), "assets/svgs/already_link_icon.svg");
    EXPECT_EQ(sheet->keyField("gemini")->text(), "AIza-held");

    holdVoiceTests_ = false;
    releaseVoiceTests();
    ASSERT_TRUE(waitFor([&] { return find<VoiceProviderConnectSideSheet>() == nullptr; }));
    settle();
    // The own service shows linked among the tiles and never becomes active.
    EXPECT_NE(child<QWidget>("voiceTile_velmora_tts"), nullptr);
    EXPECT_EQ(child<QWidget>("activeVoice_velmora_tts"), nullptr);
    EXPECT_EQ(
        child<QWidget>("voiceTile_velmora_tts")->findChild<CommonSvg*>("tileMark")->iconPath(),
        "assets/svgs/already_link_icon.svg");
    EXPECT_NE(child<QWidget>("activeVoice_gemini"), nullptr);
}

TEST_F(VoiceAiPageTest, DisconnectingNeedsTheAcknowledgementAndUsesTheProviderKeyWithoutAnId) {
    // Set up but without an id, so the sheet falls back to the provider key: "gemini" ends up in
    // the request path where "vc-gemini" would otherwise stand.
    voiceConfigs_ = {QJsonObject{
        {"provider", "gemini"}, {"api_key", "AIzaSyD-0123456789ab"}, {"is_setup", true}}};
    start();
    open();
    ASSERT_TRUE(loaded());
    settle();
    QTest::mouseClick(child<CommonInkWell>("voiceDisconnect_gemini"), Qt::LeftButton);
    VoiceApiDisconnectSideSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = find<VoiceApiDisconnectSideSheet>()) != nullptr; }));
    EXPECT_EQ(sheet->disconnectId(), "gemini");
    ApiDisconnectSheet* body = sheet->body();
    EXPECT_FALSE(body->confirmButton()->canPress());
    QStringList lines;
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
        // Picks the consequence lines out of all labels by their leading bullet and two spaces.
        if (label->text().startsWith(QStringLiteral("\u2022  "))) {
            lines << label->text();
        }
    }
    EXPECT_EQ(lines.size(), 6);
    QTest::mouseClick(body->acknowledgeBox()->findChild<CommonInkWell*>(), Qt::LeftButton);
    ASSERT_TRUE(body->confirmButton()->canPress());

    voiceDisconnectStatus_ = 409;
    QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !toasts_.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"voice_in_use"});
    // A refusal leaves the sheet open with the acknowledgement still ticked, so the second click
    // below needs no new tick.
    EXPECT_NE(find<VoiceApiDisconnectSideSheet>(), nullptr);

    voiceDisconnectStatus_ = 200;
    voiceConfigs_ = {};
    h_.time.advance(3000);
    QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<VoiceApiDisconnectSideSheet>() == nullptr; }));
    // The refused attempt and the accepted one, both addressed by the provider key.
    EXPECT_EQ(requestsTo("/voices/company-config/provider/gemini", "POST").size(), 2);
    EXPECT_EQ(toasts_.texts(ToastKind::success), QStringList{"API disconnected successfully"});
    settle();
    EXPECT_EQ(child<QWidget>("activeVoice_gemini"), nullptr);
}

TEST_F(VoiceAiPageTest, ReopeningThePageShowsTheKeptListAtOnceWithTheOwnSwitch) {
    start();
    open();
    ASSERT_TRUE(loaded());
    // The switch is changed before the page is left, and the container lives on after the pop, so
    // the second page must show it.
    voices().toggleVelmoraTts();
    navigator_->popUntilFirst();
    settle();
    const int loadsBefore = configLoads();

    VoiceAiIntegrationPage* page = open();
    // Checked before any settling: the kept list is there at once, without passing through the
    // progress body.
    EXPECT_NE(page->content()->objectName(), QString());
    EXPECT_TRUE(page->connectButton()->isVisibleTo(page));
    EXPECT_EQ(
        child<QWidget>("voiceTile_velmora_tts")->findChild<CommonSvg*>("tileMark")->iconPath(),
        "assets/svgs/already_link_icon.svg");
    settle();
    // Counted after settling, so that a load started by opening the page would have been recorded.
    EXPECT_EQ(configLoads(), loadsBefore);
}
