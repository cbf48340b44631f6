#include "google_calendar_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/calendar/domain/repositories/google_calendar_repository.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "features/calendar/presentation/widgets/google_calendar_disconnect_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>

#include <coroutine>

namespace {

// A linked account whose unlinking never answers, so the sheet can be shown while it runs.
class StillGoogleCalendar final : public GoogleCalendarRepository {
public:
    QCoro::Task<Result<GoogleCalendarConnection>> getStatus() override {
        co_return Success<GoogleCalendarConnection>{
            {true, QStringLiteral("aungminthu@shwepyitrading.example")}};
    }
    QCoro::Task<Result<QString>> getConnectUrl() override {
        co_return Failure{QStringLiteral("not here")};
    }
    QCoro::Task<Result<void>> disconnect() override {
        // Left waiting: the picture is of the spinner.
        co_await never_;
        co_return Success<void>{};
    }

private:
    // Never ready, and it drops the coroutine handle when suspended, so nothing can resume whoever
    // awaits it. The success after the await in disconnect is therefore not reached.
    struct Never {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    } never_;
};

} // namespace

bool saveGoogleCalendarShots(QWidget& window, MyApp& app,
                             const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    for (const bool unlinking : {false, true}) {
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // A new container each time, so an unlinking left hanging in one picture does not
            // carry over into the next.
            ProviderContainer container{{googleCalendarRepositoryProvider.overrideWithValue(
                std::shared_ptr<GoogleCalendarRepository>(
                    std::make_shared<StillGoogleCalendar>()))}};
            const ProviderSubscription linked = container.listen(googleCalendarProvider, [] {});
            // Lets the answer from getStatus reach the provider first, so the sheet opens over an
            // account already linked.
            settleUntil(
                [&] { return container.read(googleCalendarProvider).state().isConnected(); }, 2000);
            auto* page = new QWidget;
            page->setAutoFillBackground(true);
            navigator->push(new PageRoute(page));
            settleFor(100);
            QCoro::Task<void> opened = showGoogleCalendarDisconnectSheet(page, container);
            Q_UNUSED(opened);
            const bool shown = settleUntil(
                [navigator] {
                    return navigator->findChild<GoogleCalendarDisconnectSheet*>() != nullptr;
                },
                3000);
            if (unlinking) {
                // Starts the unlinking and moves on; awaiting it would never end.
                QCoro::Task<void> running = container.read(googleCalendarProvider).disconnect();
                Q_UNUSED(running);
            }
            settleFor(400);
            const QString name = QString::fromLatin1(
                unlinking ? "google_calendar_disconnecting" : "google_calendar_disconnect_sheet");
            ok = shown && save(window, name + look.suffix()) && ok;
            navigator->popUntilFirst();
            settleFor(100);
            // Deletes at once what was left to deleteLater, while the container still exists. A
            // sheet lingering under the Navigator could also be found by the next round's
            // findChild and taken for the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
