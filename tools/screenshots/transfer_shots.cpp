/*
 * Plays one scripted incoming call in a provider container of its own and saves a picture of each
 * transfer screen it passes through. The phone, permission, tones, call repository, member list
 * and secure store are overridden, so the call runs on prepared answers and on a virtual clock.
 * The steps share that one call and its panel state, so their order matters: each starts from what
 * the step before left behind. Within a step the state is set once, and then a fresh page is
 * pushed, saved and popped for each look.
 */
#include "transfer_shots.h"

#include "fake_sip_phone.h"
#include "shot_settle.h"

#include "common_widget/decor/doodle_panel_background.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/call/domain/repositories/call_tone_player.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/voice_call_providers.h"
#include "features/call/presentation/widgets/call_transfer_view.h"
#include "features/call/presentation/widgets/finished_transfer_view.h"
#include "features/call/presentation/widgets/transfer_options_side_sheet.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>

namespace {

// Answers every call request at once: transfers are accepted, presences mixed.
class ShotVoiceCallRepository final : public VoiceCallRepository {
public:
    // This and originate answer with a failure; the scripted call reaches the app as an incoming
    // event of the fake phone, not through either of them.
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
    // Gives the same transfer id whatever the call, mode or number. Completing and cancelling
    // ignore the id they get and succeed, so a transfer can be started again and again during the
    // run.
    QCoro::Task<Result<QString>> transfer(QString, CallTransferMode, QString) override {
        co_return Success<QString>{QStringLiteral("t-1")};
    }
    QCoro::Task<Result<void>> completeTransfer(QString) override { co_return Success<void>{}; }
    QCoro::Task<Result<void>> cancelTransfer(QString) override { co_return Success<void>{}; }
    // The requested ids are ignored. The rows cover m-1 (connected), m-2 (connected, do not
    // disturb) and m-3 (not connected); m-4 of the roster below gets no row, which is a further
    // case for the picker to draw.
    QCoro::Task<Result<QList<CallPresence>>> getPresences(QStringList) override {
        const auto presence = [](const char* id, bool connected, bool dnd) {
            CallPresence p;
            p.userId = QString::fromLatin1(id);
            p.hasAccount = true;
            p.connected = connected;
            p.doNotDisturb = dnd;
            p.lineState = CallLineState::available;
            return p;
        };
        co_return Success<QList<CallPresence>>{{presence("m-1", true, false),
                                                presence("m-2", true, true),
                                                presence("m-3", false, false)}};
    }
};

// Each call finishes at once without playing anything, so awaiting a tone never holds up the
// script.
class ShotSilentTones final : public CallTonePlayer {
public:
    QCoro::Task<void> playRingtone() override { co_return; }
    QCoro::Task<void> playRingback() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }
};

// The people offered in the picker. Their ids must match those in getPresences, or the presences
// would belong to nobody in the list.
class ShotTransferRoster final : public CompanySelectMembersNotifier {
protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        const auto member = [](const char* id, const char* name, const char* phone) {
            CompanyMember m;
            m.id = QString::fromLatin1(id);
            m.name = QString::fromUtf8(name);
            // A null phone, as for m-3, leaves the field as CompanyMember sets it up, so the
            // roster includes someone without a number.
            if (phone) {
                m.phone = QString::fromLatin1(phone);
            }
            m.active = true;
            return m;
        };
        co_return QList<CompanyMember>{
            member("m-1", "Kyaw Zin Htet", "0912345678"), member("m-2", "ဒေါ်သီတာ", "0944556677"),
            member("m-3", "Nandar Hlaing", nullptr), member("m-4", "Min Thu", "0977001122")};
    }
};

// The steps in the order they are run. The finished step has to be last, because it ends the call
// that the others need.
enum class TransferShot { picker, sheet, consult, confirm, merged, finished };

} // namespace

bool saveTransferShots(QWidget& window, MyApp& app,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    // Checked before anything is built, so a window without a navigator leaves nothing to undo.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The container is given this clock's address, so the clock is declared first: locals are
    // destroyed in reverse order, and the clock then outlives the container on an early return
    // too.
    VirtualTimeSource clock;
    auto phone = std::make_shared<FakeSipPhone>();
    // Held in an optional so that it can be destroyed by hand at the end, while events can still
    // be processed afterwards.
    std::optional<ProviderContainer> container;
    container.emplace(
        std::vector<ProviderOverride>{
            sipPhoneServiceProvider.overrideWithValue(std::shared_ptr<SipPhone>(phone)),
            callPermissionProvider.overrideWithValue(
                std::shared_ptr<CallPermission>(std::make_shared<ScriptedCallPermission>())),
            callTonePlayerProvider.overrideWithValue(
                std::shared_ptr<CallTonePlayer>(std::make_shared<ShotSilentTones>())),
            voiceCallRepositoryProvider.overrideWith(
                [](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                    return std::make_shared<ShotVoiceCallRepository>();
                }),
            companySelectMembersProvider.overrideWith(
                [] { return std::make_unique<ShotTransferRoster>(); }),
            isWazoConfiguredProvider.overrideWithValue(true),
            secureStoreProvider.overrideWithValue(
                std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>()))},
        &clock);
    ProviderContainer& c = *container;
    // An empty listener keeps a subscription on the panel between pages, when no pushed view is
    // there to hold one. The steps rely on the panel state carrying over.
    ProviderSubscription keep = c.listen(phonePanelProvider, [] {});
    SipPhoneNotifier& sip = c.read(sipPhoneProvider);
    // The call is built up in the order a real one takes: registered, ringing, answered,
    // connected. The later events name the same call id, s1.
    phone->emitRegistration(SipRegistrationStatus::registered);
    phone->emitEvent(SipIncomingCall{QStringLiteral("s1"), QStringLiteral("Thida Win"),
                                     QStringLiteral("srv-3"), false});
    runTask(sip.answer());
    phone->emitEvent(SipCallConnected{QStringLiteral("s1")});
    // Moves the virtual clock on after the connection, so the call has a duration without any real
    // waiting, and the same one on each run.
    clock.advance(83'000);
    PhonePanelNotifier& panel = c.read(phonePanelProvider);
    const TransferTarget target{QStringLiteral("m-1"), QStringLiteral("Kyaw Zin Htet"),
                                QStringLiteral("0912345678")};
    // Drops the transfer left by the step before and opens a new one. The cancel is run to its end
    // first, so that it cannot take away the transfer just started.
    const auto restart = [&] {
        runTask(panel.cancelTransfer());
        panel.startTransfer();
    };

    const struct {
        TransferShot shot;
        const char* name;
    } shots[] = {{TransferShot::picker, "transfer_picker"},
                 {TransferShot::sheet, "transfer_options_sheet"},
                 {TransferShot::consult, "transfer_consult"},
                 {TransferShot::confirm, "transfer_confirm_blind"},
                 {TransferShot::merged, "transfer_merged"},
                 {TransferShot::finished, "transfer_finished"}};
    bool ok = true;
    for (const auto& entry : shots) {
        switch (entry.shot) {
        case TransferShot::picker:
            panel.startTransfer();
            break;
        // Nothing changes in the panel: the picker from the step before stays, and the sheet is
        // opened over it once the page is up.
        case TransferShot::sheet:
            break;
        case TransferShot::consult:
            runTask(panel.chooseTransfer(CallTransferMode::attended, target));
            break;
        // Stops after the choice, without completing the transfer, so the blind confirmation is
        // still on screen for the picture.
        case TransferShot::confirm:
            restart();
            runTask(panel.chooseTransfer(CallTransferMode::blind, target));
            break;
        // The confirm step left a blind transfer open, so an attended one is started from the
        // beginning and then completed.
        case TransferShot::merged:
            restart();
            runTask(panel.chooseTransfer(CallTransferMode::attended, target));
            runTask(panel.completeTransfer());
            break;
        // Ends the call after the merged step, which is what the finished transfer read below
        // comes from.
        case TransferShot::finished:
            phone->emitEvent(SipCallEnded{QStringLiteral("s1"), std::nullopt});
            break;
        }
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            auto* page = new QWidget;
            auto* row = new QHBoxLayout(page);
            row->setContentsMargins(0, 0, 0, 0);
            QWidget* body = nullptr;
            if (entry.shot == TransferShot::finished) {
                const std::optional<FinishedTransfer>& finished = panel.state().finished;
                // Without a finished transfer there is nothing to build the view from, so the run
                // ends here with false.
                if (!finished) {
                    return false;
                }
                body = new FinishedTransferView(c, *finished, page);
            } else {
                body = new CallTransferView(c, page);
            }
            auto* panelBox = new DoodlePanelBackground(body);
            // A fixed width between two equal stretches keeps the panel in the middle of the page,
            // however wide the window is.
            panelBox->setFixedWidth(480);
            row->addStretch(1);
            row->addWidget(panelBox);
            row->addStretch(1);
            navigator->push(new PageRoute(page));
            settleFor(200);
            // The sheet is opened only after the page has settled, and then gets its own time to
            // settle before the picture is taken.
            if (entry.shot == TransferShot::sheet) {
                showTransferOptionsSideSheet(c, body, target);
                settleFor(300);
            }
            // The save stands before the && so that it still runs after an earlier failure; one
            // failed picture does not stop the others.
            ok = save(window, QString::fromLatin1(entry.name) + look.suffix()) && ok;
            navigator->popUntilFirst();
            settleFor(50);
        }
    }
    ShotLook{AppThemeMode::light, false}.apply(app);
    // The subscription is closed before its container goes, and the container goes before the last
    // settling, so work queued by the teardown is handled before returning.
    keep.close();
    container.reset();
    settleFor(50);
    return ok;
}
