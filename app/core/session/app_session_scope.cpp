/*
 * Owns the provider container that the views are built on and swaps it when the session is reset.
 * The constructor creates the container, which starts restoring the session, and publishes the
 * scope through sessionScopeKey. The first show queues the boot hooks, and push registration waits
 * there until the session is signed in. Application state changes go to the current container and
 * to a stored foreground flag.
 */
#include "core/session/app_session_scope.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/lifecycle/session_boot_hooks.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"

#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void storeForeground(bool foreground) {
    if (const auto prefs = SharedPrefUtils::instance()) {
        auto write =
            prefs->saveString(QStringLiteral("app_foreground"),
                              foreground ? QStringLiteral("true") : QStringLiteral("false"));
        // Not awaited: nothing reads it back.
        Q_UNUSED(write);
    }
}

} // namespace

AppSessionScope::AppSessionScope(QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), timeSource_(timeSource) {
    setObjectName(QStringLiteral("appSessionScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    container_ = createContainer();
    sessionScopeKey.attach(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &AppSessionScope::onApplicationStateChanged);
    storeForeground(true);
}

AppSessionScope::~AppSessionScope() {
    // Comes first because the state handler uses container_, which is released below.
    disconnect(qGuiApp, nullptr, this, nullptr);
    // Children may still hold subscriptions: delete them before the container.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The watch is a plain QObject, so deleting the child widgets does not cover it; it has to go
    // while the container it listens to still exists.
    delete pushWatch_;
    container_.reset();
}

std::unique_ptr<ProviderContainer> AppSessionScope::createContainer() {
    auto container = std::make_unique<ProviderContainer>(timeSource_);
    container->read(sessionProvider).restoreSession();
    return container;
}

void AppSessionScope::setChild(QWidget* child) {
    layout()->addWidget(child);
}

void AppSessionScope::resetSession() {
    // The wait belongs to the old container, so it ends with the swap.
    delete pushWatch_;
    pushWatch_ = nullptr;
    std::shared_ptr<ProviderContainer> old(container_.release());
    container_ = createContainer();
    // container_ is already replaced here, so a receiver that calls container() gets the new one
    // too.
    emit containerChanged(container_.get());
    // Views rebuild against the new container first; the old one goes after.
    QTimer::singleShot(0, this, [old]() mutable { old.reset(); });
}

void AppSessionScope::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget is shown again after each hide; the flag lets the boot hooks run once per scope.
    if (!firstFrameScheduled_) {
        firstFrameScheduled_ = true;
        QTimer::singleShot(0, this, &AppSessionScope::afterFirstFrame);
    }
}

void AppSessionScope::afterFirstFrame() {
    SessionBootHooks& hooks = SessionBootHooks::instance();
    hooks.requestNotificationPermission();
    registerPushOnceAuthenticated();
    hooks.startFirstContainerSweeps(*container_);
}

void AppSessionScope::registerPushOnceAuthenticated() {
    if (container_->read(sessionProvider).state().isAuthenticated()) {
        SessionBootHooks::instance().registerPush(*container_);
        return;
    }
    // The token comes from the keychain and may arrive after the first frame.
    delete pushWatch_;
    pushWatch_ = new QObject(this);
    ProviderContainer* watched = container_.get();
    container_->listen(sessionProvider, pushWatch_, [this, watched] {
        // Ignores a change from a container that has been replaced, one that comes after the wait
        // has ended, and one that does not sign the session in.
        if (container_.get() != watched || !pushWatch_ ||
            !watched->read(sessionProvider).state().isAuthenticated()) {
            return;
        }
        // This callback runs with pushWatch_ as its context, so deletion is deferred until it has
        // returned. Clearing the pointer at once stops a further change from registering push
        // twice.
        pushWatch_->deleteLater();
        pushWatch_ = nullptr;
        SessionBootHooks::instance().registerPush(*watched);
    });
}

void AppSessionScope::onApplicationStateChanged(Qt::ApplicationState state) {
    // Only the active state counts as foreground; inactive, hidden and suspended all store false.
    const bool resumed = state == Qt::ApplicationActive;
    container_->read(appResumedProvider).set(resumed);
    storeForeground(resumed);
    if (resumed) {
        SessionBootHooks::instance().sweepAgedMessagesIfDue(*container_);
    }
}
