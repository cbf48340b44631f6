#pragma once

#include "contact_book_fixture.h"
#include "recording_toasts.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

// The contact book's screens over the real providers and the fake backend (every contact
// request held until the test answers it), on a navigator of `width` × 800, with recorded
// toasts and the given permissions. Direct chats are allowed with everyone but oneself.
struct ContactUiHarness {
    explicit ContactUiHarness(int width = 1280, QSet<QString> permissions = {},
                              std::vector<ProviderOverride> extra = {})
        : f(withUi(std::move(permissions), std::move(extra))) {
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&f.h.time);
        host->resize(width, 800);
        scope = new AppLocalizationsScope(host.get());
        navigator = new Navigator(host.get());
        navigator->resize(width, 800);
        home = new QWidget;
        navigator->setHome(home);
        host->show();
    }
    ~ContactUiHarness() {
        host.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    static std::vector<ProviderOverride> withUi(QSet<QString> permissions,
                                                std::vector<ProviderOverride> extra) {
        extra.push_back(
            currentPermissionsProvider.overrideWith([permissions](Ref&) { return permissions; }));
        extra.push_back(
            canStartDirectChatProvider.overrideWith([](Ref&, const QString&) { return true; }));
        return extra;
    }

    // Lets posted events, deferred deletes and due timers run.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            f.h.time.advance(0);
        }
    }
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
    void advance(int ms) {
        f.h.time.advance(ms);
        settle();
    }
    void answer(const QString& path, int status, const QJsonValue& body,
                const QByteArray& method = "GET") {
        f.answer(path, status, body, method);
        settle();
    }
    int sent(const QString& path, const QByteArray& method = "GET") const {
        return int(f.h.backend.requestsTo(path, method).size());
    }
    // The requests to `path` once `expected` of them have reached the backend (or after
    // 2 s): a request leaves over loopback, so it may arrive some turns after it was sent.
    int sentOnceArrived(const QString& path, int expected, const QByteArray& method = "GET") {
        settleUntil([&] { return sent(path, method) >= expected; }, 2000);
        return sent(path, method);
    }
    // The held requests to `path`, once one has arrived (or after 2 s).
    int waitHeld(const QString& path, const QByteArray& method = "GET") {
        spinUntil([&] { return f.held(path, method) > 0; }, 2000);
        settle();
        return f.held(path, method);
    }
    int sheets() const { return navigator->depth() - 1; }
    template <class T> T* top() const { return navigator->findChild<T*>(); }
    // The confirmation dialog on screen, or null.
    CommonConfirmDialog* dialog() const { return navigator->findChild<CommonConfirmDialog*>(); }
    // Answers the dialog on screen; false when none shows.
    bool answerDialog(bool confirm) {
        settleUntil([this] { return dialog() != nullptr; }, 2000);
        CommonConfirmDialog* shown = dialog();
        if (!shown) {
            return false;
        }
        if (confirm) {
            shown->confirmButton()->click();
        } else {
            shown->cancelButton()->click();
        }
        settle();
        return true;
    }

    ContactBookFixture f;
    RecordingToasts toasts;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    AppLocalizationsScope* scope = nullptr;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};
