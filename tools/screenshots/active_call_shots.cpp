#include "active_call_shots.h"

#include "fake_sip_phone.h"
#include "shot_settle.h"
#include "silent_report_scope.h"
#include "still_backend.h"
#include "still_call_repository.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/call/domain/repositories/call_video_renderer.h"
#include "features/call/presentation/call_note_tab_provider.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/call_video_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/voice_call_providers.h"
#include "features/call/presentation/widgets/active_call_controls.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_action_tile.h"
#include "features/call/presentation/widgets/call_note_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include "core/session/app_keys.h"
#include "my_app.h"
#include <QCoreApplication>

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// Paints a made-up picture for any stream with video: the remote party in a room, or the
// user's own camera.
class SyntheticVideoRenderer final : public CallVideoRenderer {
public:
    QCoro::Task<void> initialize() override { co_return; }
    void setSource(MediaStreamPtr stream) override {
        source_ = std::move(stream);
        // Cleared first, so a null stream or one without a video track leaves no old picture
        // behind and emits nothing.
        frame_ = {};
        if (source_ && !source_->tracksOf(QStringLiteral("video")).isEmpty()) {
            // The stream id chooses the picture: "own" gives the user's camera, any other id the
            // remote party. The video scene below relies on these ids.
            frame_ = picture(source_->id == QLatin1String("own"));
            // The signal comes after the frame is stored, so a listener that calls frame() at once
            // gets the new picture.
            emit frameArrived();
        }
    }
    MediaStreamPtr source() const override { return source_; }
    FrameInfo frameInfo() const override {
        return frame_.isNull() ? FrameInfo{} : FrameInfo{frame_.width(), frame_.height(), 0};
    }
    QImage frame() const override { return frame_; }
    // Only the stream is released; the last frame stays readable.
    void dispose() override { source_.reset(); }

private:
    static QImage picture(bool own) {
        // The own camera is upright, 480 by 640, and the remote picture is wide, 1280 by 720.
        QImage image(own ? 480 : 1280, own ? 640 : 720, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wall(0, 0, 0, image.height());
        wall.setColorAt(0, own ? QColor(0x5B, 0x6B, 0x7A) : QColor(0x8A, 0x9B, 0x8E));
        wall.setColorAt(1, own ? QColor(0x2F, 0x38, 0x42) : QColor(0x3E, 0x4F, 0x46));
        painter.fillRect(image.rect(), wall);
        // The figure is measured in fractions of the height around the middle, so it keeps its
        // proportions in both formats.
        const qreal cx = image.width() / 2.0;
        const qreal h = image.height();
        painter.setPen(Qt::NoPen);
        painter.setBrush(own ? QColor(0x35, 0x4A, 0x7C) : QColor(0x7A, 0x3E, 0x32));
        // The shoulders are centred below the lower edge, so just their top shows. At height 720
        // the centre is at 756 and the radius 273.6, which puts the top at 482.4, a little under
        // the head's lower end at 460.8.
        painter.drawEllipse(QPointF(cx, h * 1.05), h * 0.42, h * 0.38);
        painter.setBrush(QColor(0xD9, 0xA8, 0x84));
        painter.drawEllipse(QPointF(cx, h * 0.45), h * 0.15, h * 0.19);
        painter.setBrush(QColor(0x2B, 0x1E, 0x17));
        // Qt counts these angles in sixteenths of a degree, so 180 * 16 is a half turn from the
        // right-hand side, which fills the upper half of the rectangle as hair.
        painter.drawChord(QRectF(cx - h * 0.16, h * 0.24, h * 0.32, h * 0.26), 0, 180 * 16);
        return image;
    }

    MediaStreamPtr source_;
    QImage frame_;
};

// The line's call session: only its SIP domain matters, for dialling a typed number.
class StillLineSession final : public CallSessionNotifier {
protected:
    QCoro::Task<std::optional<CallSession>> build(Ref&) override {
        CallSession session;
        session.domain = QStringLiteral("pbx.goldenlotus.example");
        co_return session;
    }
};

// Holds everything one shot's call needs. The constructor leaves the line registered and idle, and
// connect() or single events take the call further.
struct StillPhone {
    explicit StillPhone(bool withLine = false) : container(overrides(withLine), &time) {
        // The subscription with its empty callback keeps the panel's provider in use for as long
        // as this object lives.
        keep = container.listen(phonePanelProvider, [] {});
        // Read before the registration event, so that the notifier is already there to receive it.
        container.read(sipPhoneProvider);
        phone->emitRegistration(SipRegistrationStatus::registered);
    }
    // The container is disposed of while the clock and the fake phone, declared before it, still
    // exist.
    ~StillPhone() { container.dispose(); }

    // Takes an incoming call through ringing, answering and connecting, in that order. Later
    // events for this call must carry the same id, "s1".
    void connect(bool video, const QString& name) {
        phone->emitEvent(SipIncomingCall{"s1", name, QStringLiteral("srv-3"), video});
        container.read(phonePanelProvider).answer();
        // Lets the work started by answer() run before the phone reports the connection.
        settleFor(50);
        phone->emitEvent(SipCallConnected{"s1"});
        // Moves the virtual clock on by 83 seconds, so the call has lasted 1 minute 23 seconds in
        // each run.
        time.advance(83'000);
    }

    // Called from the constructor's initialiser list before the container exists, so it may use
    // phone and permission but not container or keep.
    std::vector<ProviderOverride> overrides(bool withLine) {
        std::vector<ProviderOverride> list{
            voiceCallRepositoryProvider.overrideWithValue(
                std::shared_ptr<VoiceCallRepository>(std::make_shared<StillCallRepository>())),
            sipPhoneServiceProvider.overrideWithValue(phone),
            callPermissionProvider.overrideWithValue(permission),
            callTonePlayerProvider.overrideWithValue(
                std::shared_ptr<CallTonePlayer>(std::make_shared<SilentCallTonePlayer>())),
            secureStoreProvider.overrideWithValue(
                std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
            errorReportScopeProvider.overrideWithValue(
                std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
            callVideoRendererFactoryProvider.overrideWithValue(
                CallVideoRendererFactory([]() -> std::shared_ptr<CallVideoRenderer> {
                    // A new renderer for each request lets the remote and own videos hold
                    // different frames side by side.
                    return std::make_shared<SyntheticVideoRenderer>();
                }))};
        // The session with a SIP domain is supplied on request; otherwise callSessionProvider is
        // not overridden.
        if (withLine) {
            list.push_back(callSessionProvider.overrideWith(
                [] { return std::make_unique<StillLineSession>(); }));
        }
        return list;
    }

    // Members are initialised in this order, and the container needs phone, permission and time.
    // Moving it above them would hand it objects that are not built yet.
    std::shared_ptr<FakeSipPhone> phone = std::make_shared<FakeSipPhone>();
    std::shared_ptr<ScriptedCallPermission> permission = std::make_shared<ScriptedCallPermission>();
    VirtualTimeSource time;
    ProviderContainer container;
    ProviderSubscription keep;
};

// The phone panel's body: the view on the doodle background, 480 wide, centred on the page.
QWidget* activeCallPage(ProviderContainer& container, ActiveCallView** view) {
    // Created without a parent; the caller passes it on to a PageRoute. The view is handed back
    // through the pointer so that a scene can look up its parts.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    *view = new ActiveCallView(container);
    auto* panel = new DoodlePanelBackground(*view);
    panel->setFixedWidth(480);
    row->addWidget(panel);
    row->addStretch(1);
    return page;
}

} // namespace

bool saveActiveCallShots(QWidget& window, MyApp& app, StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    // Without a navigator nothing can be pushed, so the function gives up before it changes any
    // state.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Set up once ahead of the loop, so the templates are available in all the shots.
    backend.serveJson(
        "/work-request-templates",
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "IT Support"}},
                                        QJsonObject{{"id", 2}, {"name", "Leave"}},
                                        QJsonObject{{"id", 3}, {"name", "Purchase"}}}}});
    enum class Scene {
        ringingVideo,
        callingNumber,
        recordingMenu,
        videoOverlay,
        noteTab,
        ticketTab,
        taskTab
    };
    // The text is the base of the shot's name; the look's suffix is added to it when saving.
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::ringingVideo, "active_call_ringing_video"},
        {Scene::callingNumber, "active_call_calling_number"},
        {Scene::recordingMenu, "active_call_recording_menu"},
        {Scene::videoOverlay, "active_call_video_overlay"},
        {Scene::noteTab, "call_note_sheet_note"},
        {Scene::ticketTab, "call_note_sheet_ticket"},
        {Scene::taskTab, "call_note_sheet_task"},
    };
    bool ok = true;
    for (const auto& [scene, name] : scenes) {
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // Made afresh for every shot, so mute, recording or an open call cannot carry over.
            // Only the dialled number needs the line session.
            StillPhone phone(scene == Scene::callingNumber);
            ActiveCallView* view = nullptr;
            auto* page = activeCallPage(phone.container, &view);
            navigator->push(new PageRoute(page));
            // Stays true unless a scene fails to reach its state; the shot is then not saved and
            // the whole run reports failure.
            bool shown = true;
            QPointer<QWidget> popup;
            switch (scene) {
            // The call is left unanswered, so the panel keeps ringing with video offered.
            case Scene::ringingVideo:
                phone.phone->emitEvent(SipIncomingCall{"s1", QStringLiteral("Mya Thandar"),
                                                       QStringLiteral("srv-3"), true});
                break;
            case Scene::callingNumber: {
                // A number typed on the dial pad, dialled while the callee has not answered.
                settleFor(50);
                for (const QChar key : QStringLiteral("10300")) {
                    phone.container.read(phonePanelProvider).appendKey(QString(key));
                }
                // callNumber() dials what the keys above have typed, so it has to come after them.
                runTask(phone.container.read(phonePanelProvider).callNumber());
                const std::optional<ActiveCall>& call =
                    phone.container.read(phonePanelProvider).state().call;
                // A call that was not created, or is in another phase, would give the wrong
                // picture and fails the shot.
                shown = call && call->phase == ActiveCallPhase::calling;
                break;
            }
            case Scene::recordingMenu: {
                phone.connect(false, QStringLiteral("Kyaw Zin Htet"));
                phone.phone->emitEvent(SipCallMuteChanged{"s1", true});
                phone.container.read(phonePanelProvider).toggle(CallToggle::record);
                // The recording tile is not there at once, so it is polled for up to two seconds.
                // Each step is tested for null because the layout or its grid may still be absent.
                shown = settleUntil(
                    [view] {
                        CallCallerLayout* caller = view->callerLayout();
                        return caller && caller->actionGrid() &&
                               caller->actionGrid()->recordingTile();
                    },
                    2000);
                settleFor(100);
                // When the tile never came, popup stays null and the branch without a popup skips
                // the save, as shown is false.
                if (shown) {
                    CallRecordingTile* tile = view->callerLayout()->actionGrid()->recordingTile();
                    tile->openMenu();
                    popup = tile->menu();
                }
                break;
            }
            case Scene::videoOverlay:
                phone.connect(true, QStringLiteral("Mya Thandar"));
                // The last flag marks the user's own stream: false for the remote one here, true
                // for the next. Both events follow connect() because they belong to the running
                // call "s1".
                phone.phone->emitEvent(
                    SipCallStream{"s1", fakeMediaStream(QStringLiteral("remote"), 1, 1), false});
                phone.phone->emitEvent(
                    SipCallStream{"s1", fakeMediaStream(QStringLiteral("own"), 1, 1), true});
                shown = settleUntil([view] { return view->videoOverlay() != nullptr; }, 2000);
                break;
            case Scene::noteTab:
            case Scene::ticketTab:
            case Scene::taskTab: {
                phone.connect(false, QStringLiteral("Kyaw Zin Htet"));
                settleFor(100);
                // The task is not awaited, so the code can go on to choose the tab while the sheet
                // is open.
                QCoro::Task<void> opened = showCallNoteSideSheet(page, phone.container);
                Q_UNUSED(opened);
                phone.container.read(callNoteTabProvider)
                    .set(scene == Scene::noteTab     ? CallNoteTab::note
                         : scene == Scene::ticketTab ? CallNoteTab::ticket
                                                     : CallNoteTab::task);
                break;
            }
            }
            // Gives the pushed page and whatever was opened on it time to come to rest before the
            // picture is taken.
            settleFor(400);
            const QString shot = QString::fromLatin1(name) + look.suffix();
            if (popup) {
                // Having ok last means an earlier failure does not prevent this save, yet still
                // keeps the result false. A menu that has closed in the meantime fails the shot.
                ok = shown && popup->isVisible() && saveWithPopup(window, popup, shot, save) && ok;
                popup->close();
            } else {
                ok = shown && save(window, shot) && ok;
            }
            // Tested again because closing may already have deleted the menu, in which case the
            // guarded pointer is null.
            if (popup) {
                delete popup.data();
            }
            navigator->popUntilFirst();
            // Lets the navigator finish removing the page; the deletions that were only posted are
            // then carried out below, within this turn of the loop.
            settleFor(100);
            // The page and its menu go before the phone's container does.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Puts the app back into the light look, since the last shot may have left another one
    // applied.
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
