/*
 * Runs the cloud PBX pages, sheets and tabs as real widgets against a fake HTTP backend, with
 * virtual time, recorded toasts and fake audio players. A test sets the fixture's reply fields,
 * calls start() to build the container and navigator, then clicks or types and waits for state,
 * widgets or request counts to change. Replies can be held back, which lets a test look at the
 * screen while a request is still running. Two further tests need no fixture: one checks the
 * stepper's geometry, the other the permissions seeded for owners and staff.
 */
#include "api_harness.h"
#include "dev_accounts.h"
#include "dev_roles.h"
#include "dev_world.h"
#include "fake_audio_gateway.h"
#include "recording_link_launcher.h"
#include "recording_toasts.h"
#include "silent_report_scope.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/session/app_keys.h"
#include "features/api_integration/data/datasources/call_number_remote_datasource.h"
#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"
#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"
#include "features/api_integration/presentation/pages/api_integration_page.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/cloud_pbx_setup_side_sheet.h"
#include "features/api_integration/presentation/widgets/pbx_audio_grid_view.h"
#include "features/api_integration/presentation/widgets/pbx_audio_library.h"
#include "features/api_integration/presentation/widgets/pbx_call_routing.h"
#include "features/api_integration/presentation/widgets/pbx_disconnect_side_sheet.h"
#include "features/api_integration/presentation/widgets/pbx_route_dropdown.h"
#include "features/api_integration/presentation/widgets/pbx_server_config_step.h"
#include "features/api_integration/presentation/widgets/pbx_setup_stepper.h"
#include "features/api_integration/presentation/widgets/pbx_step_footer.h"
#include "features/auth/data/error_report_scope.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/providers/company_select_members_notifier.h"
#include "features/settings/presentation/pages/settings_hub_stand_ins.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the company's member list with two fixed active members, so routing needs no
// member request. The id 105 is also the member of the route seeded in the routing test.
class PbxTestRoster final : public CompanySelectMembersNotifier {
protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        CompanyMember first;
        first.id = QStringLiteral("105");
        first.name = QStringLiteral("Khin Thida Win");
        first.active = true;
        CompanyMember second;
        second.id = QStringLiteral("106");
        second.name = QStringLiteral("Zaw Min Oo");
        second.active = true;
        co_return QList<CompanyMember>{first, second};
    }
};

// Builds the connection object that replies carry under "data". The id stays the same across
// replies, so the client sees one connection whose status changes.
QJsonObject pbxConnectionJson(const QString& status, const QString& host = "pbx.example.com") {
    return {{"id", "wz-1"}, {"host", host}, {"status", status}, {"last_error", QJsonValue::Null}};
}

// The PBX pages over the fake backend on loopback: the connection, sounds and numbers answer
// from the fields below; a navigator shown on the app's key; recorded toasts.
class PbxScreens : public ::testing::Test {
protected:
    // Registers the backend's answers before start() creates anything that could send a request.
    // Handlers read the fixture's fields when a request arrives, so a test can change a field
    // between two requests and get a different answer.
    void SetUp() override {
        // Counts the fixture's tests within the process, so each begins at its own virtual time:
        // the first 3600 s before the default start, the second 7200 s before it.
        static int started = 0;
        h.time.setNow(VirtualTimeSource::defaultStart().addSecs(-3600 * ++started));
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        // The toast service and its clock are process-wide pointers into this fixture. TearDown()
        // clears them before the members they point to are destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        h.backend.on("GET", "/wazo-config", [this](const FakeHttpRequest&) {
            // An empty status means that no connection exists. The reply is still a 200 but has no
            // "data", and the page shows that as not connected.
            if (connectionStatus_.isEmpty()) {
                return FakeHttpReply::json(200, QJsonObject{{"message", "none"}});
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", pbxConnectionJson(connectionStatus_)}});
        });
        // A deferred route hands over the responder and lets the client wait until something is
        // sent through it. With the hold flag set, the responder is parked for the test to answer
        // later.
        h.backend.onDeferred("POST", "/wazo-config",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 if (holdSetup_) {
                                     heldSetup_ = responder;
                                     return;
                                 }
                                 answerSetup(responder);
                             });
        // This is the step that makes a connection active. The status is stored as well as
        // returned, so a later GET agrees with it.
        h.backend.on("POST", "/wazo-config/test", [this](const FakeHttpRequest&) {
            connectionStatus_ = "active";
            return FakeHttpReply::json(200, QJsonObject{{"data", pbxConnectionJson("active")}});
        });
        h.backend.onDeferred("POST", "/wazo-config/subscribe",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 // When held, the connection has already been reported active by
                                 // the test request, so a test can observe the page between those
                                 // two replies.
                                 if (holdSubscribe_) {
                                     heldSubscribe_ = responder;
                                     return;
                                 }
                                 responder->send(FakeHttpReply::json(
                                     200, QJsonObject{{"data", pbxConnectionJson("active")}}));
                             });
        h.backend.onDeferred("POST", "/wazo-config/disconnect",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 if (holdDisconnect_) {
                                     heldDisconnect_ = responder;
                                     return;
                                 }
                                 answerDisconnect(responder);
                             });
        h.backend.on("GET", "/call-sounds", [this](const FakeHttpRequest&) {
            if (soundsStatus_ != 200) {
                return FakeHttpReply::json(soundsStatus_, QJsonObject{{"message", "sounds_down"}});
            }
            // Serves sounds_ as the test left it. Uploads and deletions do not change the array,
            // so a list that changes on screen afterwards did not get the change from here.
            return FakeHttpReply::json(200, QJsonObject{{"data", sounds_}});
        });
        // Returns the multipart "name" part exactly as received. The backend does no cleaning of
        // names, so a normalised name on screen was worked out on the client's side.
        h.backend.on("POST", "/call-sounds", [](const FakeHttpRequest& request) {
            QString name;
            for (const FakeHttpPart& part : request.multipartParts()) {
                if (part.name == "name") {
                    name = QString::fromUtf8(part.body);
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"name", name}}}});
        });
        h.backend.onDeferred("DELETE", "/call-sounds/{name}",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 // Deletions are always parked, with no flag to switch that off. A
                                 // test that triggers one has to send the reply itself; otherwise
                                 // TearDown() does.
                                 heldDelete_ = responder;
                             });
        h.backend.on("GET", "/call-numbers", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", numbers_}});
        });
        // Echoes the submitted flow with the id from the path added, so the client gets back what
        // it sent as the saved version.
        h.backend.on("POST", "/call-numbers/{id}", [](const FakeHttpRequest& request) {
            QJsonObject echoed = request.jsonObject();
            echoed.insert("id", request.param("id"));
            return FakeHttpReply::json(200, QJsonObject{{"data", echoed}});
        });
    }

    // Ends open requests first, while the objects waiting for them still exist. The navigator then
    // goes before the container, because its widgets were built with a reference to the container
    // and would otherwise outlive it.
    void TearDown() override {
        for (QPointer<FakeHttpResponder>* held :
             {&heldSetup_, &heldSubscribe_, &heldDisconnect_, &heldDelete_}) {
            // A QPointer turns null when its responder is destroyed, so only responders that still
            // exist are answered here.
            if (*held) {
                (*held)->send(FakeHttpReply::json(500, QJsonObject{}));
            }
        }
        navigatorKey.attach(nullptr);
        navigator_.reset();
        container_.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Answers a save by the current fields. A status other than 200 yields an error and leaves the
    // connection alone. Success turns a missing connection into a "disabled" one but keeps an
    // existing status, so saving alone never activates anything; the test endpoint does that.
    void answerSetup(FakeHttpResponder* responder) {
        if (setupStatus_ != 200) {
            responder->send(
                FakeHttpReply::json(setupStatus_, QJsonObject{{"message", "Bad credentials"}}));
            return;
        }
        if (connectionStatus_.isEmpty()) {
            connectionStatus_ = "disabled";
        }
        responder->send(
            FakeHttpReply::json(200, QJsonObject{{"data", pbxConnectionJson(connectionStatus_)}}));
    }
    // A failure leaves connectionStatus_ as it was, so the connection stays active for later
    // loads. Success stores "disabled" and not an empty status, which means the record remains but
    // is inactive.
    void answerDisconnect(FakeHttpResponder* responder) {
        if (disconnectStatus_ != 200) {
            responder->send(
                FakeHttpReply::json(disconnectStatus_, QJsonObject{{"message", "pbx_busy"}}));
            return;
        }
        connectionStatus_ = "disabled";
        responder->send(
            FakeHttpReply::json(200, QJsonObject{{"data", pbxConnectionJson("disabled")}}));
    }

    // Builds the container first, then a navigator whose home widget may use it. Fields that the
    // first load depends on, such as connectionStatus_, have to be set before this call. Without a
    // factory the home is a plain label, and the test puts its own widget there.
    void start(QWidget* (*make)(ProviderContainer&) = nullptr, QSize window = {1280, 800}) {
        container_ = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                wazoConfigDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<WazoConfigRemoteDatasource>(*h.service);
                }),
                callSoundDatasourceProvider.overrideWith([this](Ref&) {
                    const QString folder = temp.path();
                    return std::make_shared<CallSoundRemoteDatasource>(*h.service,
                                                                       [folder] { return folder; });
                }),
                callNumberDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<CallNumberRemoteDatasource>(*h.service);
                }),
                pbxAudioGatewayFactoryProvider.overrideWithValue(PbxAudioGatewayFactory([this] {
                    // Keeps a second owner of each player the code under test creates, so a test
                    // can read the calls made on it.
                    auto player = std::make_shared<FakeAudioGateway>(h.time);
                    players.append(player);
                    return std::shared_ptr<AudioGateway>(player);
                })),
                companySelectMembersProvider.overrideWith(
                    [] { return std::make_unique<PbxTestRoster>(); }),
                secureStoreProvider.overrideWithValue(
                    std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
                errorReportScopeProvider.overrideWithValue(
                    std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
            },
            &h.time);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(window);
        navigator_->setHome(make ? make(*container_) : new QLabel("home"));
        navigator_->show();
        navigatorKey.attach(navigator_.get());
        settle();
    }

    // Makes a new page the navigator's home and returns it once pending work has run. page_ is a
    // guarded pointer, so it becomes null instead of dangling when another home replaces the page
    // and it is destroyed.
    ApiIntegrationPage* openPage() {
        page_ = new ApiIntegrationPage(*container_, true);
        navigator_->setHome(page_);
        settle();
        return page_;
    }

    // Polls a condition and, on each pass, advances the virtual clock by zero, so that work due at
    // the present moment runs without time moving on. The result tells whether the condition was
    // met, so callers wrap it in ASSERT_TRUE.
    bool waitFor(const std::function<bool()>& done) {
        return spinUntil([&] {
            h.time.advance(0);
            return done();
        });
    }
    // Runs a fixed number of rounds without a condition. Tests use it before checking that
    // something did not happen, such as a second request or a further toast, where there is
    // nothing to wait for.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            h.time.advance(0);
            QCoreApplication::processEvents();
        }
    }
    // An omitted name matches on the widget type alone. The result is null when nothing fits,
    // which is how tests see that a sheet has closed.
    template <class W> W* find(const QString& name = {}) const {
        return navigator_->findChild<W*>(name);
    }
    CloudPbxNotifier& pbx() { return container_->read(cloudPbxProvider); }
    // Counts the requests received so far on a route since the test began, so an expected count
    // includes those made while the page was loading.
    int requests(const QString& path, const QByteArray& method) const {
        return int(h.backend.requestsTo(path, method).size());
    }
    // Creates a file of the given size in the temporary folder without writing any audio into it.
    // The tests that use it depend on the name, the extension and the path, not on the content.
    QString file(const QString& name, qint64 size = 64) {
        QFile out(temp.path() + "/" + name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_TRUE(out.resize(size));
        return out.fileName();
    }
    // A drag that enters the zone and drops there, as the window system delivers it.
    static void dropOn(QWidget* zone, QMimeData* data) {
        // sendEvent() returns only after the widget has handled the event, so the mime data may
        // live on the caller's stack.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &drop);
    }
    // Sends real key events, so the field's input filter sees one character at a time. Text
    // already in the field stays, and the new keys are added at the cursor.
    static void type(CommonTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }

    // Holds the clock, the service and the backend that the container and the widgets work with,
    // so it has to outlive them. It is declared first and therefore destroyed last.
    ApiHarness h;
    QTemporaryDir temp;
    RecordingToasts toasts;
    QList<std::shared_ptr<FakeAudioGateway>> players;
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<Navigator> navigator_;
    QPointer<ApiIntegrationPage> page_;

    // The connection as the backend knows it: empty for none, otherwise the status text sent to
    // the client. Setup, test and disconnect replies update it.
    QString connectionStatus_;
    int setupStatus_ = 200;
    // Set a hold flag before the click that sends the request; it is read when the request
    // arrives. Clearing it affects later requests only, so a parked one still has to be answered
    // through its pointer.
    bool holdSetup_ = false;
    QPointer<FakeHttpResponder> heldSetup_;
    bool holdSubscribe_ = false;
    QPointer<FakeHttpResponder> heldSubscribe_;
    int disconnectStatus_ = 200;
    bool holdDisconnect_ = false;
    QPointer<FakeHttpResponder> heldDisconnect_;
    QPointer<FakeHttpResponder> heldDelete_;
    int soundsStatus_ = 200;
    // Entries are served as they stand. "in_use" may be left out, and such a sound can be removed.
    QJsonArray sounds_;
    QJsonArray numbers_;
};

} // namespace

TEST(PbxSetupStepperGeometry, SlotsConnectorsAndReachedRungs) {
    // Three slots of 160 need 480 px. Narrower strips divide the width by three, so 400 gives
    // 133.3 each. Wider ones keep 160 and spread the starts: at 820 the step is (820 - 160) / 2 =
    // 330, giving 0, 330 and 660.
    struct Case {
        qreal width, slot;
        std::array<qreal, 3> starts;
    } const cases[] = {
        {400, 400.0 / 3, {0, 400.0 / 3, 800.0 / 3}},
        {480, 160, {0, 160, 320}},
        {820, 160, {0, 330, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const PbxSetupStepper::Geometry g = PbxSetupStepper::geometryFor(c.width);
        EXPECT_DOUBLE_EQ(g.slotWidth, c.slot);
        for (int i = 0; i < 3; ++i) {
            // Thirds have no exact binary form, so the starts are compared with a small tolerance.
            EXPECT_NEAR(g.starts[i], c.starts[i], 1e-9);
        }
        // Each connector runs from one slot's centre to the next one's, at the circles' centres.
        for (int i = 0; i < 2; ++i) {
            // At 820 px the first connector runs from 0 + 80 = 80 to 330 + 80 = 410.
            EXPECT_NEAR(g.connectors[i].x1(), c.starts[i] + c.slot / 2, 1e-9);
            EXPECT_NEAR(g.connectors[i].x2(), c.starts[i + 1] + c.slot / 2, 1e-9);
            EXPECT_DOUBLE_EQ(g.connectors[i].y1(), PbxSetupStepper::kCircle / 2);
        }
        // The last slot ends flush with the strip.
        EXPECT_NEAR(g.starts[2] + g.slotWidth, c.width, 1e-9);
    }
    // Rungs (and the connectors into them) in the accent colour at each step.
    const std::array<std::array<bool, 3>, 3> reached = {
        {{true, false, false}, {true, true, false}, {true, true, true}}};
    // A rung counts as reached when its index is not above the current step, so the current rung
    // is lit too.
    for (int step = 0; step < 3; ++step) {
        for (int rung = 0; rung < 3; ++rung) {
            EXPECT_EQ(PbxSetupStepper::isReached(rung, PbxSetupStep(step)), reached[step][rung])
                << "step " << step << " rung " << rung;
        }
    }
}

// Walks the whole setup with clicks and keys: server form, upload, then routing skipped. The page
// behind the sheet is watched at the same time, since it has to follow the connection and not the
// closing of the sheet.
TEST_F(PbxScreens, NotConnectedThroughTheThreeStepsToConnected) {
    start();
    ApiIntegrationPage* page = openPage();
    ASSERT_TRUE(waitFor([&] { return page->shownConnected() == false; }));
    QTest::mouseClick(find<CommonButton>("pbxConnect"), Qt::LeftButton);
    CloudPbxSetupSideSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = find<CloudPbxSetupSideSheet>()) != nullptr; }));
    auto* step = qobject_cast<PbxServerConfigStep*>(sheet->stepBody());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(sheet->stepper()->step(), PbxSetupStep::serverConfiguration);
    // The password is hidden until the eye is pressed.
    EXPECT_EQ(step->field(PbxServerConfigStep::Field::adminPassword)->lineEdit()->echoMode(),
              QLineEdit::Password);
    QTest::mouseClick(step->passwordToggle(), Qt::LeftButton);
    EXPECT_EQ(step->field(PbxServerConfigStep::Field::adminPassword)->lineEdit()->echoMode(),
              QLineEdit::Normal);
    type(step->field(PbxServerConfigStep::Field::host), "pbx.example.com");
    type(step->field(PbxServerConfigStep::Field::adminUsername), "admin");
    type(step->field(PbxServerConfigStep::Field::adminPassword), "s3cret");
    type(step->field(PbxServerConfigStep::Field::tenantUuid), "tenant-1");
    type(step->field(PbxServerConfigStep::Field::dialPrefix), "2a0b1");
    // The prefix field drops letters while typing, so "2a0b1" leaves "201". The state is checked
    // as well, because it is what gets saved.
    EXPECT_EQ(step->field(PbxServerConfigStep::Field::dialPrefix)->text(), "201");
    EXPECT_EQ(pbx().state().config.dialPrefix, "201");

    // The page behind the sheet turns connected as soon as the test answers active, while
    // the subscription still waits.
    holdSubscribe_ = true;
    QTest::mouseClick(step->footer()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return heldSubscribe_ != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return page->shownConnected() == true; }));
    EXPECT_NE(find<CloudPbxSetupSideSheet>(), nullptr);
    // Cleared first so that a later subscription would be answered at once. The parked one gets
    // its reply by hand on the next line.
    holdSubscribe_ = false;
    heldSubscribe_->send(
        FakeHttpReply::json(200, QJsonObject{{"data", pbxConnectionJson("active")}}));
    ASSERT_TRUE(waitFor([&] { return sheet->stepper()->step() == PbxSetupStep::audioUpload; }));
    auto* library = qobject_cast<PbxAudioLibrary*>(sheet->stepBody());
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library->footer()->skipButton(), nullptr);

    // Uploading in setup moves on to routing without a toast.
    const QString wav = file("Greeting Main.WAV");
    QCoro::Task<void> adding = pbx().addAudioFiles({wav});
    runTask(std::move(adding));
    settle();
    ASSERT_TRUE(library->footer()->primaryButton()->canPress());
    QTest::mouseClick(library->footer()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sheet->stepper()->step() == PbxSetupStep::callRouting; }));
    EXPECT_EQ(requests("/call-sounds", "POST"), 1);
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());

    // "Skip" finishes without sending the flow; the sheet closes with its toast.
    auto* routing = qobject_cast<PbxCallRouting*>(sheet->stepBody());
    ASSERT_NE(routing, nullptr);
    ASSERT_NE(routing->footer()->skipButton(), nullptr);
    QTest::mouseClick(routing->footer()->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<CloudPbxSetupSideSheet>() == nullptr; }));
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Cloud PBX connected successfully."});
    // A flow could be sent to the collection or to a single number's path, so both are checked
    // before concluding that nothing was saved.
    EXPECT_EQ(requests("/call-numbers", "POST"), 0);
    EXPECT_EQ(h.backend.requestsTo("/call-numbers/{id}", "POST").size(), 0);
    EXPECT_EQ(page->shownConnected(), true);
    // The connected view lists the uploaded sound.
    PbxAudioLibrary* shown = nullptr;
    ASSERT_TRUE(waitFor([&] { return (shown = find<PbxAudioLibrary>()) != nullptr; }));
    // The backend's own list is still empty, so this card can only come from the upload and not
    // from loading the list again.
    ASSERT_TRUE(waitFor([&] { return shown->grid()->cards().size() == 1; }));
    EXPECT_EQ(shown->grid()->cards().first().title, "greeting_main");
}

// Covers the rules of the server form: blanks do not count as filled, a double click sends one
// request, and a refused save leaves the typed values in place for another try.
TEST_F(PbxScreens, SaveConfigurationNeedsEveryFieldSavesOnceAndKeepsTheFieldsAfterAFailure) {
    start();
    openPage();
    QCoro::Task<void> opening = page_->openSetup();
    CloudPbxSetupSideSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = find<CloudPbxSetupSideSheet>()) != nullptr; }));
    auto* step = qobject_cast<PbxServerConfigStep*>(sheet->stepBody());
    ASSERT_NE(step, nullptr);
    using F = PbxServerConfigStep::Field;
    type(step->field(F::host), "pbx.example.com");
    type(step->field(F::adminUsername), "admin");
    type(step->field(F::adminPassword), " pw ");
    // Only blanks, so the field counts as empty although it has text. The "t" typed later goes
    // behind them and gives "   t", which is enough to enable the button.
    type(step->field(F::tenantUuid), "   ");
    type(step->field(F::dialPrefix), "9");
    // Every keystroke reaches the state untrimmed; one field of blanks keeps the button off.
    EXPECT_EQ(pbx().state().config.adminPassword, " pw ");
    EXPECT_FALSE(step->footer()->primaryButton()->canPress());
    // Pasting letters and digits into the prefix enters only the digits.
    QApplication::clipboard()->setText("x7y");
    step->field(F::dialPrefix)->lineEdit()->setFocus();
    step->field(F::dialPrefix)->lineEdit()->paste();
    EXPECT_EQ(step->field(F::dialPrefix)->text(), "97");
    type(step->field(F::tenantUuid), "t");
    ASSERT_TRUE(step->footer()->primaryButton()->canPress());

    // The reply has to be parked before the clicks. Otherwise the first save could finish before
    // the second click, and the single request would prove nothing about double clicks.
    holdSetup_ = true;
    setupStatus_ = 422;
    QTest::mouseClick(step->footer()->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(step->footer()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return heldSetup_ != nullptr; }));
    EXPECT_TRUE(step->footer()->primaryButton()->isLoading());
    // Gives a second request time to arrive before the count is taken.
    settle();
    EXPECT_EQ(requests("/wazo-config", "POST"), 1);
    holdSetup_ = false;
    // Called directly because the route handler has already returned. With status 422 it sends the
    // error branch's message, which is the text expected in the toast.
    answerSetup(heldSetup_);
    ASSERT_TRUE(waitFor([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    settle();
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Bad credentials"});
    // The error is removed from the state once it has been shown, so it cannot produce the same
    // toast again.
    EXPECT_FALSE(pbx().state().saveConfigError.has_value());
    EXPECT_EQ(sheet->stepper()->step(), PbxSetupStep::serverConfiguration);
    EXPECT_EQ(step->field(F::host)->text(), "pbx.example.com");
    EXPECT_EQ(step->field(F::tenantUuid)->text(), "   t");
    EXPECT_TRUE(step->footer()->primaryButton()->canPress());
}

// Leaves the sheet in the middle of the audio step with a pending file, then opens it again.
// Neither the step, the typed values nor the file may carry over.
TEST_F(PbxScreens, ReopeningTheSheetMidAudioStartsAtTheFirstStepWithEmptyFields) {
    connectionStatus_ = "disabled";
    start();
    openPage();
    QCoro::Task<void> opening = page_->openSetup();
    ASSERT_TRUE(waitFor([&] { return find<CloudPbxSetupSideSheet>() != nullptr; }));
    // Fills the configuration through the notifier and not through the fields, since only the step
    // that follows matters here.
    pbx().updateConfig({"h", "u", "p", "t", "1"});
    runTask(pbx().saveConfiguration());
    CloudPbxSetupSideSheet* sheet = find<CloudPbxSetupSideSheet>();
    ASSERT_TRUE(waitFor([&] { return sheet->stepper()->step() == PbxSetupStep::audioUpload; }));
    runTask(pbx().addAudioFiles({file("a.wav")}));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<CloudPbxSetupSideSheet>() == nullptr; }));

    // Opens the sheet directly and not through the page, so the clean start cannot depend on the
    // page's openSetup() having run again.
    QCoro::Task<void> again = CloudPbxSetupSideSheet::show(page_, *container_);
    ASSERT_TRUE(waitFor([&] { return find<CloudPbxSetupSideSheet>() != nullptr; }));
    sheet = find<CloudPbxSetupSideSheet>();
    EXPECT_EQ(sheet->stepper()->step(), PbxSetupStep::serverConfiguration);
    auto* step = qobject_cast<PbxServerConfigStep*>(sheet->stepBody());
    ASSERT_NE(step, nullptr);
    // Visits the form's fields through their enum values 0 to 4.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(step->field(PbxServerConfigStep::Field(i))->text(), "") << i;
    }
    EXPECT_TRUE(pbx().state().audioFiles.isEmpty());
}

// Uses the library as it appears in the connected tab while the list of sounds cannot be loaded.
// Pending files have to stay visible, playable and uploadable beside the error view.
TEST_F(PbxScreens, AudioLibraryShowsFailuresOnceAndActsOnTheRightTile) {
    soundsStatus_ = 500;
    start();
    // Built with false, the library has no skip button; inside the setup sheet the same widget
    // offers one. Once set as home it belongs to the navigator.
    auto* library = new PbxAudioLibrary(*container_, false);
    navigator_->setHome(library);
    ASSERT_TRUE(waitFor(
        [&] { return library->soundsSwitch()->shown() == AsyncValueWidget::Shown::error; }));
    EXPECT_EQ(library->footer()->skipButton(), nullptr);
    EXPECT_FALSE(library->footer()->primaryButton()->canPress());
    // A failed list with two pending files: the error view, and the two files in the grid.
    runTask(pbx().addAudioFiles({file("one.wav"), file("two.mp3")}));
    settle();
    ASSERT_EQ(library->grid()->cards().size(), 2);
    EXPECT_EQ(library->grid()->cards().at(1).format, PbxAudioFormat::mp3);
    EXPECT_EQ(library->soundsSwitch()->shown(), AsyncValueWidget::Shown::error);
    EXPECT_TRUE(library->grid()->isVisible());

    // A pending file plays from its path without any request.
    library->grid()->activate(0, PbxAudioGridView::Hit::play);
    // The player is created on demand, so the list may still be empty right after the click. Both
    // the player and its first call are awaited.
    ASSERT_TRUE(waitFor([&] { return !players.isEmpty() && !players.first()->calls.isEmpty(); }));
    EXPECT_EQ(players.first()->calls.first(), "setFilePath " + temp.path() + "/one.wav");
    EXPECT_EQ(h.backend.requestsTo("/call-sounds/{name}/audio", "GET").size(), 0);

    // A dropped text file is refused with its name; folders, web links and text are ignored.
    QMimeData dropped;
    // Three kinds of URL in one drop: a local file of the wrong type, a folder and a web address.
    // Only the first is reported, so exactly one error toast is expected.
    dropped.setUrls({QUrl::fromLocalFile(file("Intro.txt")), QUrl::fromLocalFile(temp.path()),
                     QUrl("https://example.com/a.wav")});
    dropped.setText("just text");
    dropOn(library->dropZone(), &dropped);
    ASSERT_TRUE(waitFor([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Intro.txt is not a WAV or MP3 file."});
    EXPECT_EQ(pbx().state().audioFiles.size(), 2);
    EXPECT_FALSE(pbx().state().audioError.has_value());
    QMimeData folderOnly;
    folderOnly.setUrls({QUrl::fromLocalFile(temp.path())});
    dropOn(library->dropZone(), &folderOnly);
    settle();
    // The count covers toasts of all kinds, so the folder drop may not have added an error or
    // anything else.
    EXPECT_EQ(toasts.shown.size(), 1u);

    // Uploading in the connected tab says so.
    QTest::mouseClick(library->footer()->primaryButton(), Qt::LeftButton);
    // The pending list empties only when both uploads are through, and each file takes a request
    // of its own, hence the two counted below.
    ASSERT_TRUE(waitFor([&] { return pbx().state().audioFiles.isEmpty(); }));
    settle();
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Audio uploaded successfully."});
    EXPECT_EQ(requests("/call-sounds", "POST"), 2);
}

TEST_F(PbxScreens, InUseSoundsKeepTheirCrossAndOnlyTheDeletedCardSpins) {
    // Only the first sound is marked as in use. The other two leave the key out and are removable,
    // and the second of them is the one deleted further down.
    sounds_ = {QJsonObject{{"name", "welcome_tone"}, {"in_use", true}},
               QJsonObject{{"name", "hold_tone"}}, QJsonObject{{"name", "menu_tone"}}};
    start();
    auto* library = new PbxAudioLibrary(*container_, false);
    navigator_->setHome(library);
    ASSERT_TRUE(waitFor([&] { return library->grid()->cards().size() == 3; }));
    PbxAudioGridView* grid = library->grid();
    EXPECT_FALSE(grid->cards().at(0).canRemove);
    // Asks for removal of the protected card directly, without relying on where its cross is
    // drawn. The missing DELETE request shows that the action itself is refused.
    grid->activate(0, PbxAudioGridView::Hit::remove);
    settle();
    EXPECT_EQ(h.backend.requestsTo("/call-sounds/{name}", "DELETE").size(), 0);

    // A click on the second tile's cross, found by geometry.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->removeRect(1).center());
    // The reply stays parked from here on, which gives time to check that the spinner sits on the
    // second card alone.
    ASSERT_TRUE(waitFor([&] { return heldDelete_ != nullptr; }));
    QList<bool> removing;
    for (const PbxAudioCard& card : grid->cards()) {
        removing.append(card.removing);
    }
    EXPECT_EQ(removing, (QList<bool>{false, true, false}));
    EXPECT_EQ(grid->findChildren<QWidget*>("pbxRemoveSpinner").size(), 1);
    heldDelete_->send(FakeHttpReply::json(200, QJsonObject{{"message", "removed"}}));
    // The backend would still list three sounds, so the card disappears because of the successful
    // reply and not because of a new load.
    ASSERT_TRUE(waitFor([&] { return grid->cards().size() == 2; }));
    EXPECT_EQ(grid->findChildren<QWidget*>("pbxRemoveSpinner").size(), 0);

    // One column below 520 px, two from 520 px.
    for (const auto& [width, second] :
         {std::pair{519, QPoint(0, PbxAudioGridView::kTileHeight + PbxAudioGridView::kGap)},
          std::pair{520, QPoint((520 - PbxAudioGridView::kGap) / 2 + PbxAudioGridView::kGap, 0)}}) {
        // The grid is sized directly, without a window around it. At 520 the second tile starts
        // one column and one gap to the right on the first row; at 519 it starts one tile and one
        // gap down.
        grid->resize(width, grid->heightForWidth(width));
        EXPECT_EQ(grid->tileRect(1).topLeft(), second) << width;
    }
}

// Starts from one number with a route on key 1 and a greeting that is missing from the list of
// sounds. It then edits that flow through the widgets and compares the widgets with the provider's
// state.
TEST_F(PbxScreens, RoutingMarksDuplicatesAndKeepsWhatTheFiltersAllow) {
    sounds_ = {QJsonObject{{"name", "welcome_tone"}}, QJsonObject{{"name", "hold_tone"}}};
    numbers_ = {QJsonObject{
        {"id", "cn-1"},
        {"did_number", "0945"},
        {"ivr", QJsonObject{{"greeting_sound", "gone_tone"}}},
        {"routes",
         QJsonArray{QJsonObject{{"digit", "1"},
                                {"announcement_sound", QJsonValue::Null},
                                {"members", QJsonArray{QJsonObject{{"user_id", "105"}}}}}}}}};
    start();
    auto* routing = new PbxCallRouting(*container_, false);
    navigator_->setHome(routing);
    ASSERT_TRUE(waitFor([&] { return routing->editor() != nullptr; }));
    settle();
    QWidget* editor = routing->editor();
    EXPECT_EQ(routing->footer()->skipButton(), nullptr);
    EXPECT_FALSE(routing->footer()->primaryButton()->canPress());
    // A greeting no longer listed shows the first option, and the state keeps the name.
    auto* greeting = editor->findChild<PbxRouteDropdown*>("pbxGreeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->shownLabel(), "Select greeting");
    // Option 0 is the placeholder, so the sounds start at 1 and this picks "welcome_tone".
    greeting->choose(1);
    settle();
    EXPECT_EQ(greeting->shownLabel(), "welcome_tone");
    // "Select greeting" after a greeting keeps it.
    greeting->choose(0);
    settle();
    EXPECT_EQ(container_->read(ivrFlowProvider).state().value().greetingSound, "welcome_tone");

    auto* did = editor->findChild<CommonTextField*>("pbxDidField");
    // The field already holds "0945". The letters are refused while plus, digit, space and hyphen
    // pass, so "a+1 -x" adds "+1 -".
    type(did, "a+1 -x");
    EXPECT_EQ(did->text(), "0945+1 -");

    QTest::mouseClick(editor->findChild<QAbstractButton*>("pbxAddRoute"), Qt::LeftButton);
    settle();
    // A copy and not a reference, so the ids taken from it stay valid while the edits below change
    // the provider's state.
    const IvrFlowState flow = container_->read(ivrFlowProvider).state().value();
    ASSERT_EQ(flow.routes.size(), 2);
    // The new route comes first and the seeded one last. The rows are then found by id, because
    // their object names contain it and not their position.
    const int added = flow.routes.first().id;
    const int seeded = flow.routes.last().id;
    QWidget* newRow = editor->findChild<QWidget*>(QStringLiteral("pbxRoute_%1").arg(added));
    QWidget* oldRow = editor->findChild<QWidget*>(QStringLiteral("pbxRoute_%1").arg(seeded));
    ASSERT_NE(newRow, nullptr);
    ASSERT_NE(oldRow, nullptr);
    EXPECT_LT(newRow->y(), oldRow->y());
    auto* key = newRow->findChild<CommonTextField*>("pbxRouteKey");
    // The seeded route already answers to key 1. The duplicate has to show as a warning, appear in
    // the state and block saving, all three at once.
    type(key, "1");
    settle();
    auto* warning = editor->findChild<QLabel*>("pbxDuplicateWarning");
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(container_->read(ivrFlowProvider).state().value().duplicateKeys(),
              QSet<QString>{"1"});
    EXPECT_FALSE(routing->footer()->primaryButton()->canPress());
    // The third key character is refused; "*" and "#" pass, letters do not.
    key->lineEdit()->selectAll();
    QTest::keyClicks(key->lineEdit(), "2a#9");
    EXPECT_EQ(key->text(), "2#");
    settle();
    EXPECT_FALSE(warning->isVisible());

    // An announcement enables the preview; "(None)" clears it and disables the preview.
    auto* audio = newRow->findChild<PbxRouteDropdown*>("pbxRouteAudio");
    auto* play = newRow->findChild<QAbstractButton*>("pbxRoutePlay");
    EXPECT_FALSE(play->isEnabled());
    // Option 0 is "(None)", so 2 is the second sound, "hold_tone".
    audio->choose(2);
    settle();
    EXPECT_EQ(audio->shownLabel(), "hold_tone");
    EXPECT_TRUE(play->isEnabled());
    audio->choose(0);
    settle();
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(audio->shownLabel(), "(None) Skip straight to routing");
    EXPECT_FALSE(container_->read(ivrFlowProvider).state().value().routes.first().audioId);

    // The seeded row keeps its own key field when a row was added above it.
    EXPECT_EQ(oldRow->findChild<CommonTextField*>("pbxRouteKey")->text(), "1");

    // One line from 600 px, stacked below.
    for (const auto& [width, oneLine] : {std::pair{599, false}, std::pair{600, true}}) {
        oldRow->resize(width, oldRow->height());
        // Applies the layout at once, so the positions read below belong to the new width and not
        // to the old one.
        oldRow->layout()->activate();
        QWidget* keyField = oldRow->findChild<CommonTextField*>("pbxRouteKey");
        QWidget* sound = oldRow->findChild<PbxRouteDropdown*>("pbxRouteAudio");
        // The sound list lies below the key field only when the row is stacked, so its top is
        // under the key field's bottom at 599 and not at 600.
        EXPECT_EQ(sound->geometry().top() > keyField->geometry().bottom(), !oneLine) << width;
    }

    // Deleting a route needs no confirmation.
    QTest::mouseClick(newRow->findChild<QAbstractButton*>("pbxRouteDelete"), Qt::LeftButton);
    settle();
    EXPECT_EQ(container_->read(ivrFlowProvider).state().value().routes.size(), 1);
}

// Tries the disconnect twice from one open sheet: first refused by the backend, then successful
// but with the sheet closed before the answer arrives.
TEST_F(PbxScreens, DisconnectingNeedsTheBoxSendsOnceAndKeepsThePageOnFailure) {
    connectionStatus_ = "active";
    start();
    openPage();
    ASSERT_TRUE(waitFor([&] { return page_->shownConnected() == true; }));
    QTest::mouseClick(find<QAbstractButton>("pbxTab2"), Qt::LeftButton);
    settle();
    EXPECT_EQ(pbx().state().connectedTab, PbxConnectedTab::apiDisconnected);
    QTest::mouseClick(find<QAbstractButton>("pbxDisconnectAction"), Qt::LeftButton);
    PbxDisconnectSideSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = find<PbxDisconnectSideSheet>()) != nullptr; }));
    const auto warnings = sheet->warnings();
    ASSERT_EQ(warnings.size(), 6);
    EXPECT_EQ(warnings.first().first, "Loss of API Call Service");
    EXPECT_EQ(warnings.last().first, "Third-party Billing Context");
    ApiDisconnectSheet* body = sheet->body();
    EXPECT_FALSE(body->confirmButton()->canPress());
    // The box is clicked through the ink well inside it, as a user would do. Until then the
    // confirm button does not respond.
    QTest::mouseClick(body->acknowledgeBox()->findChild<CommonInkWell*>(), Qt::LeftButton);
    ASSERT_TRUE(body->confirmButton()->canPress());

    disconnectStatus_ = 409;
    holdDisconnect_ = true;
    QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return heldDisconnect_ != nullptr; }));
    EXPECT_FALSE(body->confirmButton()->canPress());
    // Goes past the disabled button straight to the notifier. The count of one request shows that
    // the notifier itself refuses a second disconnect while one is running.
    QCoro::Task<bool> second = pbx().disconnect();
    Q_UNUSED(second);
    settle();
    EXPECT_EQ(requests("/wazo-config/disconnect", "POST"), 1);
    holdDisconnect_ = false;
    answerDisconnect(heldDisconnect_);
    ASSERT_TRUE(waitFor([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    settle();
    // The backend sent "pbx_busy"; the toast shows the underscore as a space.
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"pbx busy"});
    // After a failure the acknowledgement stays ticked and the button works again, so the user can
    // retry without repeating the step.
    EXPECT_TRUE(body->isAcknowledged());
    EXPECT_TRUE(body->confirmButton()->canPress());
    EXPECT_EQ(page_->shownConnected(), true);

    // Closed while the request runs: the page follows, but no toast.
    disconnectStatus_ = 200;
    holdDisconnect_ = true;
    h.time.advance(3000);
    QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return heldDisconnect_ != nullptr; }));
    // Closing the sheet must not cancel the request. The page still turns to not connected when
    // the reply comes, while the success toast is left out.
    QTest::mouseClick(body->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<PbxDisconnectSideSheet>() == nullptr; }));
    holdDisconnect_ = false;
    answerDisconnect(heldDisconnect_);
    ASSERT_TRUE(waitFor([&] { return page_->shownConnected() == false; }));
    settle();
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());
    // The chosen tab returns to the first one after a disconnect, so a later connection does not
    // open on the disconnect tab.
    EXPECT_EQ(pbx().state().connectedTab, PbxConnectedTab::audioLibrary);
}

TEST_F(PbxScreens, TheTabSurvivesReopeningAndSwitchingStopsAPreview) {
    connectionStatus_ = "active";
    start();
    openPage();
    ASSERT_TRUE(waitFor([&] { return find<PbxAudioLibrary>() != nullptr; }));
    runTask(pbx().addAudioFiles({file("a.wav")}));
    // For a pending file the full path serves both as the name that identifies the playing item
    // and as the path to play.
    QCoro::Task<void> playing = container_->read(pbxAudioPlaybackProvider)
                                    .toggle(temp.path() + "/a.wav", temp.path() + "/a.wav");
    ASSERT_TRUE(waitFor([&] {
        return container_->read(pbxAudioPlaybackProvider).state().playingName.has_value();
    }));
    QTest::mouseClick(find<QAbstractButton>("pbxTab1"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<PbxCallRouting>() != nullptr; }));
    EXPECT_FALSE(container_->read(pbxAudioPlaybackProvider).state().playingName.has_value());
    // Destroys the widgets that were handed to deleteLater(), so the search below cannot find the
    // old library while it waits to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find<PbxAudioLibrary>(), nullptr);

    // Replacing the home takes the page away, and the deferred deletion is carried out at once.
    // The clock then moves on by 60 s while no PBX page is open.
    navigator_->setHome(new QLabel("elsewhere"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    h.time.advance(60'000);
    settle();
    openPage();
    ASSERT_TRUE(waitFor([&] { return page_->shownConnected() == true; }));
    // The routing tab is shown again because the choice lives in the provider's state and not in
    // the page that was destroyed.
    EXPECT_NE(find<PbxCallRouting>(), nullptr);
    // One load for each time the page was opened: the connection is fetched afresh even though the
    // tab is remembered.
    EXPECT_EQ(requests("/wazo-config", "GET"), 2);
}

TEST_F(PbxScreens, TheDocumentationCardOpensTheOneHttpsAddress) {
    EXPECT_TRUE(QString::fromLatin1(ApiIntegrationPage::kDocsUrl).startsWith("https://"));
    // Has to be in place before the card is clicked, so that the address is recorded here instead
    // of being opened outside the test.
    InstalledLinkLauncher launcher;
    start();
    openPage();
    ASSERT_TRUE(waitFor([&] { return page_->shownConnected() == false; }));
    auto* card = find<QAbstractButton>("pbxDocsCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(), ApiIntegrationPage::kDocsUrl);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !launcher->launched.isEmpty(); }));
    EXPECT_EQ(launcher->launched, QStringList{ApiIntegrationPage::kDocsUrl});
}

TEST_F(PbxScreens, TheHubsCloudPbxEntryOpensThePage) {
    start();
    for (const bool embedded : {true, false}) {
        // The page is never given to the navigator, so the test owns it and destroys it at the end
        // of each round.
        std::unique_ptr<QWidget> made(makeApiIntegrationPage(*container_, embedded));
        auto* page = qobject_cast<ApiIntegrationPage*>(made.get());
        ASSERT_NE(page, nullptr) << embedded;
        EXPECT_EQ(page->isEmbedded(), embedded);
        // Pushed on small windows, the page brings its own app bar.
        EXPECT_EQ(page->findChild<CommonAppBar*>() != nullptr, !embedded);
    }
}

// Reads accounts and roles directly from the seeded backend, without HTTP or a container. Roles of
// other system types are passed over.
TEST(PbxDevWorldRoles, OwnersHoldTheCloudPbxPermissionAndStaffDoNot) {
    FakeBackend backend;
    seedWorld(backend);
    DevAccounts& accounts = DevAccounts::of(backend);
    int companies = 0;
    for (int id = 1; id <= 6; ++id) {
        const QString companyId = QString::number(id);
        // Ids without a company are skipped, so the range may have gaps. The final count of at
        // least two keeps the test from passing when the loop found nothing to check.
        if (!accounts.company(companyId)) {
            continue;
        }
        ++companies;
        for (const DevRoles::Role& role : DevRoles::of(backend).rolesOf(companyId)) {
            if (role.systemType == "owner") {
                EXPECT_TRUE(role.permissions.contains("manage_wazo_config"))
                    << companyId.toStdString();
            } else if (role.systemType == "staff") {
                EXPECT_FALSE(role.permissions.contains("manage_wazo_config"))
                    << companyId.toStdString();
            }
        }
    }
    EXPECT_GE(companies, 2);
}
