/*
 * Saves stills of the phone page, the panel headers, the chat call buttons and the floating call
 * window, with calls brought to each state by scripted events instead of a real line. A scene
 * creates a `ShotPhone`, drives it to the state it needs, shows widgets that read its container,
 * settles, saves, and takes the widgets down before the phone goes out of scope. That order
 * matters, because the phone disposes its container when it is destroyed. Call time runs on the
 * phone's virtual clock, while the history rows come from the still backend and are dated from the
 * real one.
 */
#include "phone_page_shots.h"

#include "fake_sip_phone.h"
#include "shot_settle.h"
#include "still_backend.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/call/domain/repositories/call_tone_player.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/direct_chat_peer_providers.h"
#include "features/call/presentation/offered/call_button.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/voice_call_providers.h"
#include "features/call/presentation/widgets/call_history_column.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/phone_call_page.h"
#include "features/call/presentation/widgets/phone_panel.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// Starting a session or originating a call fails, so calls in the stills come only from events of
// the fake phone. The other operations succeed at once, which lets the transfer scenes run to
// their end without a server.
class PhoneShotRepository final : public VoiceCallRepository {
public:
    QCoro::Task<Result<CallSession>> startSession() override {
        co_return Failure{QStringLiteral("unavailable")};
    }
    QCoro::Task<Result<OriginatedCall>> originate(QString, bool) override {
        co_return Failure{QStringLiteral("unavailable")};
    }
    QCoro::Task<Result<void>> hangUp(QString) override { co_return Success<void>{}; }
    QCoro::Task<Result<void>> recordCall(CallRecordAction, QString) override {
        co_return Success<void>{};
    }
    QCoro::Task<Result<QString>> transfer(QString, CallTransferMode, QString) override {
        co_return Success<QString>{QStringLiteral("t-1")};
    }
    QCoro::Task<Result<void>> completeTransfer(QString) override { co_return Success<void>{}; }
    QCoro::Task<Result<void>> cancelTransfer(QString) override { co_return Success<void>{}; }
    // Gives one entry per id asked for, in the same order. An id other than "m-9" is reported as
    // connected with an available line.
    QCoro::Task<Result<QList<CallPresence>>> getPresences(QStringList ids) override {
        QList<CallPresence> presences;
        for (const QString& id : ids) {
            CallPresence p;
            p.userId = id;
            // "m-9" stands for a member without a phone account.
            p.hasAccount = id != QLatin1String("m-9");
            p.connected = p.hasAccount;
            p.lineState = CallLineState::available;
            presences << p;
        }
        co_return Success<QList<CallPresence>>{presences};
    }
};

// Silent tones: each method is a coroutine that finishes at once, so code awaiting a ringtone or
// its stop carries straight on.
class PhoneShotTones final : public CallTonePlayer {
public:
    QCoro::Task<void> playRingtone() override { co_return; }
    QCoro::Task<void> playRingback() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }
};

// The single member has the same id, name and phone as `kShotTarget`, and its id is the one the
// chat peer override falls back to. Change them together.
class PhoneShotRoster final : public CompanySelectMembersNotifier {
protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        CompanyMember m;
        m.id = QStringLiteral("m-1");
        m.name = QStringLiteral("Kyaw Zin Htet");
        m.phone = QStringLiteral("0912345678");
        m.active = true;
        co_return QList<CompanyMember>{m};
    }
};

// One call's state on a scripted phone, on its own container and clock.
struct ShotPhone {
    // Overrides the providers that would otherwise reach a real phone, permission prompt, sound,
    // server or key store, so that a state depends only on the events sent here. Ends with the
    // line registered and no call.
    ShotPhone()
        : container(
              std::vector<ProviderOverride>{
                  sipPhoneServiceProvider.overrideWithValue(std::shared_ptr<SipPhone>(phone)),
                  callPermissionProvider.overrideWithValue(
                      std::shared_ptr<CallPermission>(std::make_shared<ScriptedCallPermission>())),
                  callTonePlayerProvider.overrideWithValue(
                      std::shared_ptr<CallTonePlayer>(std::make_shared<PhoneShotTones>())),
                  voiceCallRepositoryProvider.overrideWith(
                      [](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                          return std::make_shared<PhoneShotRepository>();
                      }),
                  companySelectMembersProvider.overrideWith(
                      [] { return std::make_unique<PhoneShotRoster>(); }),
                  isWazoConfiguredProvider.overrideWithValue(true),
                  directChatPeerIdProvider.overrideWith([](Ref&, const QString& slug) {
                      // The slug "dm-none" leads to "m-9", which the repository reports without a
                      // phone account. Any other slug leads to "m-1", who has one.
                      return std::optional<QString>(slug == QLatin1String("dm-none")
                                                        ? QStringLiteral("m-9")
                                                        : QStringLiteral("m-1"));
                  }),
                  secureStoreProvider.overrideWithValue(
                      std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>()))},
              &clock) {
        // The callback is empty on purpose: the subscription is what counts, and it holds the
        // panel's state from here to the destructor.
        keep = container.listen(phonePanelProvider, [] {});
        // Read for its effect: the notifier has to exist before the registration is emitted, or it
        // could miss the event.
        container.read(sipPhoneProvider);
        phone->emitRegistration(SipRegistrationStatus::registered);
    }
    // The subscription is closed while its container still exists, and only then is the container
    // disposed. Widgets that read the container must be gone by this point.
    ~ShotPhone() {
        keep.close();
        container.dispose();
    }

    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    // Leaves the call unanswered. The id "s1" is repeated by `connect`, whose event has to name
    // the same call; a phone here carries one call at a time.
    void ring(const QString& name) {
        phone->emitEvent(
            SipIncomingCall{QStringLiteral("s1"), name, QStringLiteral("srv-3"), false});
    }
    // Follows the order of a real call: incoming, answered, then connected. The clock is moved
    // only after that, so the call has the same running time in each still and each run.
    void connect(const QString& name) {
        ring(name);
        runTask(container.read(sipPhoneProvider).answer());
        phone->emitEvent(SipCallConnected{QStringLiteral("s1")});
        clock.advance(83'000);
    }

    // Members are initialised in the order they are declared, and the container's initialiser uses
    // both `phone` and `clock`, so these two have to stay above it.
    std::shared_ptr<FakeSipPhone> phone = std::make_shared<FakeSipPhone>();
    VirtualTimeSource clock;
    ProviderContainer container;
    ProviderSubscription keep;
};

// A few calls of the history, served by the still backend.
QJsonObject phoneShotCall(int id, const char* peerId, const char* name, const char* number,
                          const char* direction, bool answered, int duration, int minutesAgo) {
    // `start` is counted back from the present, so a row keeps its age in each run: 48 minutes
    // become 48 * 60 = 2,880 seconds before now. The clock time it stands for changes from run to
    // run.
    QJsonObject row{
        {"id", id},
        {"direction", direction},
        {"answered", answered},
        {"duration", duration},
        {"start", QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODate)},
        {"peer_number", number}};
    QJsonObject peer{{"name", name}};
    // Tests the first character, so the pointer must not be null. An empty id leaves the key out
    // of the peer instead of sending an empty value.
    if (*peerId) {
        peer.insert("id", peerId);
    }
    row.insert("peer", peer);
    return row;
}

// Lets the history's first load start (it waits on the phone's clock) and land.
bool phoneShotHistoryLoaded(ShotPhone& phone, QWidget* page) {
    // Real time does not move the virtual clock, so without this step the load would not start and
    // the wait would run to its limit.
    phone.clock.advance(400);
    return settleUntil(
        [page] {
            auto* column = page->findChild<CallHistoryColumn*>();
            // The column can exist before its list does; the list is the sign that the history has
            // arrived.
            return column && column->historyList() != nullptr;
        },
        3000);
}

const TransferTarget kShotTarget{QStringLiteral("m-1"), QStringLiteral("Kyaw Zin Htet"),
                                 QStringLiteral("0912345678")};

// A page of rows on the panel colour, each a caption over one widget.
QWidget* rowsPage(const QList<std::pair<QString, QWidget*>>& rows) {
    // The page is returned without a parent; the callers hand it to a PageRoute. The widgets
    // passed in become its children through the layouts and are deleted with it.
    auto* page = new QWidget;
    // A plain QWidget inside another paints no background of its own, so without this the shell
    // could show through.
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(10);
    for (const auto& [caption, widget] : rows) {
        auto* label = new QLabel(caption);
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        column->addWidget(label);
        auto* box = new QWidget;
        // The same width for each row, so the widgets can be compared one under the other whatever
        // the window's width.
        box->setFixedWidth(560);
        box->setAutoFillBackground(true);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(widget);
        column->addWidget(box);
        column->addSpacing(8);
    }
    // Takes up the spare height, which keeps the rows together at the top.
    column->addStretch(1);
    return page;
}

} // namespace

// Goes through all the scenes once per look and returns true only if each history load and each
// save succeeded. A failure does not stop the scenes after it.
bool savePhonePageShots(QWidget& window, MyApp& app, StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Five rows, newest first, mixing inbound and outbound, answered and missed. `total` matches
    // the row count at offset 0, so no further page remains to be fetched. The last row is 60 * 30
    // = 1,800 minutes old, which is 30 hours and so falls on an earlier day.
    backend.serveJson(
        "/calls/history",
        QJsonObject{
            {"data",
             QJsonArray{
                 phoneShotCall(41, "301", "Kyaw Zin Htet", "1301", "outbound", true, 204, 12),
                 phoneShotCall(40, "302", "Mya Thandar", "1302", "inbound", true, 75, 48),
                 phoneShotCall(39, "", "", "09420011223", "inbound", false, 0, 95),
                 phoneShotCall(38, "304", "Htet Htet Aung", "1304", "inbound", false, 0, 180),
                 phoneShotCall(37, "305", "Nilar Win", "1305", "outbound", true, 42, 60 * 30)}},
            {"meta", QJsonObject{{"offset", 0}, {"total", 5}}}});
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        const QString suffix = look.suffix();

        // The phone page at the window's size with a connected call in the panel.
        {
            // Each scene has a block of its own, so its phone is destroyed at the closing brace
            // and no call carries over into the next scene.
            ShotPhone phone;
            phone.connect(QStringLiteral("Thida Win"));
            auto* page = new PhoneCallPage(phone.container);
            navigator->push(new PageRoute(page));
            // The call stands before `ok`, so the load is still waited for after an earlier
            // failure.
            ok = phoneShotHistoryLoaded(phone, page) && ok;
            settleFor(200);
            ok = save(window, QStringLiteral("phone_page_desktop") + suffix) && ok;
            // Popping and settling here lets the page go before the phone it reads from is
            // destroyed.
            navigator->popUntilFirst();
            settleFor(50);
        }
        // An idle registered line with a number typed on the pad: Call is enabled.
        {
            ShotPhone phone;
            for (const QChar key : QStringLiteral("10300")) {
                // Keys go in one at a time, as from the pad, so the panel holds "10300" by the end
                // of the loop.
                phone.panel().appendKey(QString(key));
            }
            auto* page = new PhoneCallPage(phone.container);
            navigator->push(new PageRoute(page));
            ok = phoneShotHistoryLoaded(phone, page) && ok;
            settleFor(200);
            ok = save(window, QStringLiteral("phone_page_dial_number") + suffix) && ok;
            navigator->popUntilFirst();
            settleFor(50);
        }
        // On a narrow window: the app bar with the dial-pad action over the history, then
        // the panel page it opens.
        {
            ShotPhone phone;
            // A navigator of its own, so the main window keeps its size. It is declared after
            // `phone` and therefore destroyed before it, along with the pages it holds.
            Navigator narrow;
            narrow.resize(420, 860);
            auto* page = new PhoneCallPage(phone.container);
            narrow.setHome(page);
            narrow.show();
            ok = phoneShotHistoryLoaded(phone, page) && ok;
            settleFor(200);
            ok = save(narrow, QStringLiteral("phone_page_narrow") + suffix) && ok;
            // Held and not awaited, because the panel page has to stay open for the still below.
            QCoro::Task<void> opening = PhoneCallPage::openPanelPage(phone.container, page);
            Q_UNUSED(opening);
            settleFor(300);
            ok = save(narrow, QStringLiteral("phone_panel_page_narrow") + suffix) && ok;
            narrow.popUntilFirst();
            settleFor(50);
        }
        // The panel header through a call's states.
        {
            // Five phones exist side by side, since one container can show only one call state and
            // the still needs all five headers at once.
            ShotPhone idle;
            ShotPhone ringing;
            ringing.ring(QStringLiteral("Mya Thandar"));
            ShotPhone connected;
            connected.connect(QStringLiteral("Thida Win"));
            ShotPhone consulting;
            consulting.connect(QStringLiteral("Thida Win"));
            consulting.panel().startTransfer();
            // An attended transfer calls the target first, so this header is captioned as ringing
            // although its first call is connected.
            runTask(consulting.panel().chooseTransfer(CallTransferMode::attended, kShotTarget));
            ShotPhone finished;
            finished.connect(QStringLiteral("Thida Win"));
            finished.panel().startTransfer();
            runTask(finished.panel().chooseTransfer(CallTransferMode::blind, kShotTarget));
            // A blind transfer takes effect only once confirmed; after that the call is over on
            // this side, which is the disconnected header.
            runTask(finished.panel().confirmBlindTransfer());
            // Fetched inside the loop, after the look is applied, so the captions follow the
            // language of the pass.
            const AppLocalizations& texts = AppLocalizations::orEnglish(&window);
            QWidget* page = rowsPage({
                {texts.callTexts().call_dial_pad(), new PhonePanelHeader(idle.container, false)},
                {texts.callTexts().call_status_incoming(),
                 new PhonePanelHeader(ringing.container, false)},
                {texts.callTexts().call_chip_connected(),
                 new PhonePanelHeader(connected.container, false)},
                {texts.callTexts().call_status_ringing(),
                 new PhonePanelHeader(consulting.container, false)},
                {texts.callTexts().call_chip_disconnected(),
                 new PhonePanelHeader(finished.container, false)},
            });
            navigator->push(new PageRoute(page));
            settleFor(300);
            ok = save(window, QStringLiteral("phone_panel_headers") + suffix) && ok;
            navigator->popUntilFirst();
            settleFor(50);
        }
        // The call buttons of a direct chat: ready, and for a member without a phone account.
        {
            ShotPhone phone;
            // Builds a row like a chat's header: the name takes the spare width and the buttons
            // sit at its right end, voice first and then video.
            const auto header = [&phone](const QString& slug, const QString& name) {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(12, 8, 12, 8);
                layout->setSpacing(4);
                auto* title = new QLabel(name);
                QFont font = title->font();
                font.setPixelSize(16);
                font.setWeight(QFont::DemiBold);
                title->setFont(font);
                layout->addWidget(title, 1);
                for (const bool video : {false, true}) {
                    layout->addWidget(new CallButton(
                        phone.container, {.slug = slug, .peerName = name, .isVideo = video}));
                }
                return row;
            };
            // The two slugs lead to "m-1" and "m-9", so the first row has a member who can be
            // called and the second one without a phone account.
            QWidget* page = rowsPage(
                {{QStringLiteral("Kyaw Zin Htet"), header(QStringLiteral("dm-1"), "Kyaw Zin Htet")},
                 {QStringLiteral("Nandar Hlaing"),
                  header(QStringLiteral("dm-none"), "Nandar Hlaing")}});
            navigator->push(new PageRoute(page));
            // Leaves time for the buttons to get the presence of their member, which arrives
            // asynchronously.
            settleFor(400);
            ok = save(window, QStringLiteral("call_buttons") + suffix) && ok;
            navigator->popUntilFirst();
            settleFor(50);
        }
        // The floating window over the shell: the ring card, the compact card moved to the
        // bottom right, and its more menu.
        for (const char* scene : {"call_window_ring", "call_window_compact", "call_window_menu"}) {
            ShotPhone phone;
            const QString name = QString::fromLatin1(scene);
            if (name == QLatin1String("call_window_ring")) {
                phone.ring(QStringLiteral("Mya Thandar"));
            } else {
                phone.connect(QStringLiteral("Thida Win"));
                // Far outside a window of ordinary size, so the card ends at the bottom right
                // corner without this code knowing the size. The position is set before the window
                // is created.
                phone.container.read(callWindowProvider).moveTo(QPoint(100000, 100000));
            }
            auto* entry = new CallWindow(phone.container);
            navigator->overlay()->insert(entry);
            // Called after the insert, when the window has an overlay to be placed in.
            entry->place();
            settleFor(300);
            // Turns null by itself if the menu is deleted, so the test below cannot see a dangling
            // pointer. It also stays null in the scenes that open no menu.
            QPointer<QWidget> popup;
            if (name == QLatin1String("call_window_menu") && entry->compactCard()) {
                MoreMenu* menu = entry->compactCard()->controlBar()->moreMenu();
                menu->open();
                settleFor(200);
                popup = menu->popup();
            }
            if (popup) {
                // Takes the popup as well as the window, so that the open menu is part of the
                // still.
                ok = saveWithPopup(window, popup, name + suffix, save) && ok;
                popup->close();
            } else {
                ok = save(window, name + suffix) && ok;
            }
            navigator->overlay()->remove(entry);
            settleFor(100);
            // The window reads from `phone`, which is destroyed at the end of this pass, so a
            // deletion left pending has to be carried out first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The last look is dark Myanmar, so the app is put back to light English for whatever runs
    // next.
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
