#pragma once

#include "call_state_harness.h"

#include "features/call/presentation/phone_panel_notifier.h"
#include "features/member/presentation/providers/member_lookup_providers.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"

#include <QWidget>

#include <memory>

// The call state on a scripted phone with the phone panel watched, and a host window with its
// own language scope for the widgets under test.
struct CallUiHarness : CallStateHarness {
    CallUiHarness() {
        keep = container.listen(phonePanelProvider, [] {});
        host->resize(800, 900);
        scope = new AppLocalizationsScope(host.get());
    }
    ~CallUiHarness() { host.reset(); }

    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    const PhonePanelState& view() { return panel().state(); }

    void useMyanmar() { scope->setLocale(AppLocale::myanmar()); }

    // Puts the widget into the host and shows it.
    template <class W> W* place(W* widget) {
        widget->setParent(host.get());
        widget->move(0, 0);
        widget->show();
        host->show();
        return widget;
    }

    // An incoming call "s1" (PBX call "srv-3") answered and connected.
    void connectIncoming(bool video = false, const QString& name = QStringLiteral("Caller")) {
        registered();
        ring("s1", "srv-3", video, name);
        runTask(notifier().answer());
        phone->emitEvent(SipCallConnected{"s1"});
        phone->take();
    }

    ProviderSubscription keep;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    AppLocalizationsScope* scope = nullptr;
};
