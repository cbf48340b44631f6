/*
 * Sets up what the phone widget tests share: a signed-in user and company, a one-member roster,
 * recorded toasts and a shown window with a navigator and an empty home page. Tests add widgets
 * with `place()`, start or end calls with the helpers, and read state through the short accessors.
 * Posted events and virtual time advance only when something runs them, which is why most helpers
 * end in `settle()`.
 */
#pragma once

#include "call_state_harness.h"
#include "recording_toasts.h"

#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/member/presentation/member_providers.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The roster as a script, served at once.
class ScriptedPhoneRoster final : public CompanySelectMembersNotifier {
public:
    explicit ScriptedPhoneRoster(QList<CompanyMember> members) : members_(std::move(members)) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        // There is no await, so the roster is ready as soon as the task runs and no test has to
        // wait for it. The member list is copied and stays in place for a later build.
        const QList<CompanyMember> members = members_;
        co_return members;
    }

private:
    QList<CompanyMember> members_;
};

// "u-me" signed in to a company with a PBX, on a scripted phone and the fake backend with
// virtual time; a window (desktop size unless resized) whose navigator's home page is
// `home`, and the toasts recorded.
struct PhoneUiHarness : CallStateHarness {
    // The overrides are handed to the base class because they must exist before its constructor
    // runs. `extra` lets a derived harness or a single test add its own.
    explicit PhoneUiHarness(std::vector<ProviderOverride> extra = {})
        : CallStateHarness(withExtra({companySelectMembersProvider.overrideWith([] {
                                         CompanyMember kyaw;
                                         kyaw.id = QStringLiteral("u-1");
                                         kyaw.name = QStringLiteral("Kyaw Kyaw");
                                         kyaw.phone = QStringLiteral("0912345678");
                                         kyaw.active = true;
                                         return std::make_unique<ScriptedPhoneRoster>(
                                             QList<CompanyMember>{kyaw});
                                     })},
                                     std::move(extra))) {
        // The toast service and clock are set globally and point into this object, so the
        // destructor has to take them back.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        SessionNotifier& session = container.read(sessionProvider);
        User user;
        user.id = QStringLiteral("u-me");
        session.updateUser(user);
        Company company;
        company.id = QStringLiteral("c1");
        company.name = QStringLiteral("Company c1");
        company.isWazoConfigured = true;
        session.updateCurrentCompany(company);
        // Listens with an empty callback for as long as the harness lives, so the panel's provider
        // always has a listener, even in a test with no panel mounted.
        keep = container.listen(phonePanelProvider, [] {});
        api.backend.onJson("GET", "/calls/presences", 200, QJsonObject{{"data", QJsonArray{}}});
        // Pushed and popped pages are in place at once, without an animation to wait for.
        Navigator::setAnimationsEnabled(false);
        host->resize(1280, 800);
        scope = new AppLocalizationsScope(host.get());
        navigator = new Navigator(host.get());
        // No layout ties the navigator to the window, so its size is set by hand here and again in
        // `resize()`.
        navigator->resize(host->size());
        home = new QWidget;
        auto* column = new QVBoxLayout(home);
        // No margins or spacing, so a placed widget can use the full width of the page.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        navigator->setHome(home);
        host->show();
    }
    ~PhoneUiHarness() {
        // The window goes first, while the container is still alive, because widgets such as the
        // panels take themselves off the count a turn later. The settle runs that work, and only
        // then are the global toast pointers cleared, before the members they point to are
        // destroyed.
        host.reset();
        settle();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    const PhonePanelState& view() { return panel().state(); }
    int mounted() { return container.read(phonePanelMountCountProvider).state(); }
    const CallWindowState& window() { return container.read(callWindowProvider).state(); }

    void useMyanmar() { scope->setLocale(AppLocale::myanmar()); }
    void resize(QSize size) {
        host->resize(size);
        navigator->resize(size);
        settle();
    }
    // Adds `widget` to the home page; the layout shows it unless it hid itself.
    template <class W> W* place(W* widget) {
        // The layout makes `widget` a child of the home page, which then owns it; a test may still
        // delete it earlier.
        home->layout()->addWidget(widget);
        settle();
        return widget;
    }

    // Posted events (the panels' counting, deferred deletes) and due timers run.
    void settle() {
        // Several rounds, because handling one event can post another. Deferred deletes are sent
        // explicitly, as `processEvents()` does not deliver them outside a running event loop.
        // Advancing by 0 fires timers already due without moving the clock, so a settle never uses
        // up part of a debounce.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            api.time.advance(0);
        }
    }

    // An incoming call "s1" (PBX call "srv-3") answered and connected.
    void connectIncoming(bool video = false, const QString& name = QStringLiteral("Caller")) {
        // The line has to be registered before the call rings, and the call answered before it is
        // reported as connected.
        registered();
        ring("s1", "srv-3", video, name);
        runTask(notifier().answer());
        phone->emitEvent(SipCallConnected{"s1"});
        // Discards the phone operations recorded so far, so a test that reads them next sees only
        // its own.
        phone->take();
        settle();
    }
    // A ringing incoming call "s1".
    void ringIn(const QString& name = QStringLiteral("Caller")) {
        registered();
        ring("s1", "srv-3", false, name);
        settle();
    }
    // The phone ends the call "s1".
    void endFromPeer() {
        phone->emitEvent(SipCallEnded{"s1", std::nullopt});
        settle();
    }

    ProviderSubscription keep;
    RecordingToasts toasts;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    // Plain pointers into the window's widget tree; only `host` is deleted by the harness, and
    // none of these may be used after that.
    AppLocalizationsScope* scope = nullptr;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};
