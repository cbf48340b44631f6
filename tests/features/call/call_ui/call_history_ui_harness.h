/*
 * Sets up a stage for call history tests in which the call log, the contact book and the audio
 * player run on fakes reached through `api` and its virtual clock. The provider overrides go to
 * the base constructor; the constructor body then builds a host widget with a navigator and points
 * the static toast settings at this harness. A test acts on providers or widgets, lets the results
 * arrive with `settle` or `settleUntil`, and then reads the recorded requests, toasts or routes.
 */
#pragma once

#include "call_state_harness.h"
#include "fake_audio_gateway.h"
#include "recording_toasts.h"

#include "core/audio/audio_player_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/contact_book/data/repositories/contact_book_repository_impl.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

// The call state on a scripted phone, with the history, the member book and the audio player
// on the fake backend and virtual time, and a navigator of `width` × 800 to open sheets on.
struct CallHistoryUiHarness : CallStateHarness {
    // The overrides capture `this` while the base is still being built. `audio` is initialised
    // after the base constructor returns, so the audio player must not be created before then.
    explicit CallHistoryUiHarness(int width = 1280)
        : CallStateHarness(
              {callLogRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<CallLogRepository> {
                       return std::make_shared<CallLogRepositoryImpl>(
                           std::make_shared<CallLogRemoteDatasource>(*api.service));
                   }),
               contactBookRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<ContactBookRepository> {
                       return std::make_shared<ContactBookRepositoryImpl>(
                           std::make_shared<ContactBookRemoteDatasource>(*api.service, api.time));
                   }),
               audioPlayerProvider.overrideWith(
                   [this] { return std::make_unique<AudioPlayerNotifier>(audio); })}) {
        keep = container.listen(phonePanelProvider, [] {});
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        host->resize(width, 800);
        scope = new AppLocalizationsScope(host.get());
        navigator = new Navigator(host.get());
        navigator->resize(width, 800);
        home = new QWidget;
        navigator->setHome(home);
        host->show();
    }
    // The widgets go first, while the toast settings still point at live objects. The static
    // pointers are then cleared, because `toasts` and the clock end with the harness.
    ~CallHistoryUiHarness() {
        host.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Lets posted events, deferred deletes and due timers run.
    void settle() {
        // One pass can post work for the next, so several are made. Qt's processEvents leaves
        // deferred deletes alone, hence the explicit send, and advancing by 0 does not move the
        // clock.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            api.time.advance(0);
        }
    }
    // Settles before each check and once more at the end, even after a timeout. The result tells
    // whether `done` held within the limit, so callers assert on it.
    bool settleUntil(const std::function<bool()>& done, int maxWaitMs = 5000) {
        const bool reached = spinUntil(
            [&] {
                settle();
                return done();
            },
            maxWaitMs);
        settle();
        return reached;
    }
    qsizetype requestsTo(const QString& path, const QByteArray& method = "GET") const {
        return api.backend.requestsTo(path, method).size();
    }
    // Opened sheets: the routes above the home page.
    int sheets() const { return navigator->depth() - 1; }

    std::shared_ptr<FakeAudioGateway> audio = std::make_shared<FakeAudioGateway>(api.time);
    RecordingToasts toasts;
    ProviderSubscription keep;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    AppLocalizationsScope* scope = nullptr;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};
