/*
 * Wraps a child widget and shows a modal dialog over it while the queue of pending forced items
 * has something to show. Queue changes arrive in onQueue(), which opens the dialog, or closes it
 * once the queue is empty. Loading is requested once after construction and again when the company
 * id changes, while a separate socket listener follows the signed-in user. dialogOpen_ ties these
 * together: it is set before the dialog is shown and blocks a second one.
 */
#include "features/conversation/presentation/offered/pending_forced_observer.h"

#include "core/socket/families/cached_list_socket_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_modal_parts.h"
#include "features/conversation/presentation/core_memory/widgets/pending_forced_dialog.h"

#include "framework/state/provider_container.h"

#include <QMetaObject>
#include <QTimer>
#include <QVBoxLayout>

PendingForcedObserver::PendingForcedObserver(ProviderContainer& container, QWidget* child,
                                             QWidget* parent)
    : QWidget(parent), container_(container), child_(child) {
    setObjectName(QStringLiteral("pendingForcedObserver"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child_);
    // Keeps the queue for the session even when nothing else reads it.
    container_.listen(pendingForcedNotifierProvider, this,
                      [this](const PendingForcedState&) { onQueue(); });
    const std::optional<Company>& company = container_.read(currentCompanyProvider);
    // Remembered so that the listener below reloads only for a different id; a company update that
    // keeps its id loads nothing.
    companyId_ = company ? company->id : std::nullopt;
    container_.listen(currentCompanyProvider, this, [this](const std::optional<Company>& next) {
        const std::optional<QString> id = next ? next->id : std::nullopt;
        if (id == companyId_) {
            return;
        }
        companyId_ = id;
        QCoro::Task<void> loading = container_.read(pendingForcedNotifierProvider).loadIfNeeded();
        Q_UNUSED(loading);
    });
    container_.listen(sessionProvider, this, [this] { watchFamily(); });
    watchFamily();
    QPointer<PendingForcedObserver> self(this);
    // The first load starts from the event loop, after the constructor has returned.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            QCoro::Task<void> loading =
                self->container_.read(pendingForcedNotifierProvider).loadIfNeeded();
            Q_UNUSED(loading);
        }
    });
}

void PendingForcedObserver::watchFamily() {
    const QString userId = container_.read(sessionProvider).state().userId();
    // With the user unchanged there is nothing to do if a watch exists or nobody is signed in.
    // Going from "u1" to an empty id passes this check, drops the watch and stops at the next one.
    if (userId == familyUserId_ && (familyWatch_ || userId.isEmpty())) {
        return;
    }
    delete familyWatch_;
    familyWatch_ = nullptr;
    familyUserId_ = userId;
    if (userId.isEmpty()) {
        return;
    }
    familyWatch_ = new QObject(this);
    // The callback is empty because the listener only keeps the provider in use; familyWatch_ is
    // its context, so replacing that object replaces the subscription.
    container_.listen(coreMemorySocketProvider(userId), familyWatch_, [] {});
}

void PendingForcedObserver::onQueue() {
    const PendingForcedState& state = container_.read(pendingForcedNotifierProvider).state();
    if (dialogOpen_ && !state.hasPending()) {
        // Cleared before closing, so a nested onQueue() call does not close the dialog twice.
        dialogOpen_ = false;
        if (dialog_) {
            closeAnnouncementModal(dialog_);
        }
        return;
    }
    if (dialogOpen_) {
        return;
    }
    // During a load nothing opens; the state change that ends the load calls onQueue() again.
    if (state.hasPending() && !state.loading) {
        openDialog();
    }
}

void PendingForcedObserver::openDialog() {
    dialogOpen_ = true;
    // The observer and container are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would be gone with the lambda when openDialog() returns.
    auto run = [](QPointer<PendingForcedObserver> self,
                  ProviderContainer* container) -> QCoro::Task<void> {
        QPointer<PendingForcedDialog> opened;
        // The task is kept and awaited later, so dialog_ can be recorded while the dialog is still
        // showing.
        QCoro::Task<void> showing = PendingForcedDialog::show(self, *container, &opened);
        if (self) {
            self->dialog_ = opened;
        }
        co_await std::move(showing);
        // The modal also closes while the shell is being torn down: only a queued call, which
        // a destroyed observer never receives, may touch it.
        if (QObject* context = self.data()) {
            QMetaObject::invokeMethod(
                context,
                [self] {
                    if (self) {
                        self->dialogOpen_ = false;
                        self->dialog_ = nullptr;
                    }
                },
                Qt::QueuedConnection);
        }
    };
    QCoro::Task<void> showing = run(QPointer<PendingForcedObserver>(this), &container_);
    Q_UNUSED(showing);
}

PendingForcedDialog* PendingForcedObserver::dialog() const {
    return dialog_;
}
