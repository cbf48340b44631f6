/*
 * Decides what a close request does: it is dropped while a prompt or a mutation runs, closes at
 * once when there is nothing to save, and otherwise asks. handleClose() picks the branch and
 * passes content that cannot be committed to handleBlockedClose(); both ask through
 * askWithConfirmDialog(). The coroutines share Life with the guard, which tells them after an
 * await whether members may still be used.
 */
#include "shared/composer_close/composer_close_mixin.h"

#include "common_widget/dialogs/common_confirm_dialog.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

ComposerCloseMixin::ComposerCloseMixin(QWidget* host) : life_(std::make_shared<Life>()) {
    life_->host = host;
}

ComposerCloseMixin::~ComposerCloseMixin() {
    // A coroutine still waiting on a prompt holds its own reference to Life, so it reads this flag
    // after the guard itself is gone.
    life_->alive = false;
}

QCoro::Task<void> ComposerCloseMixin::handleClose() {
    if (closePromptOpen_ || isMutating()) {
        // Dropped, not queued: the user can close again once it is over.
        co_return;
    }
    if (!(canSave() && hasChanges())) {
        persistDraftBeforeClose();
        closeWithoutSaving();
        co_return;
    }
    if (!canCommit()) {
        auto blocked = handleBlockedClose();
        co_await blocked;
        co_return;
    }
    const std::shared_ptr<Life> life = life_;
    auto asked = askWithConfirmDialog(closePrompt());
    const std::optional<bool> answer = co_await asked;
    // Life is tested first because `this` may be destroyed by now; an empty answer leaves the
    // editor open.
    if (!life->mounted() || !answer) {
        co_return;
    }
    if (*answer) {
        // Closing after a successful save is the host's; a failed save leaves it open.
        auto saving = onSave();
        co_await saving;
        co_return;
    }
    onCloseDeclined();
    closeWithoutSaving();
}

QCoro::Task<void> ComposerCloseMixin::handleBlockedClose() {
    const std::optional<ClosePromptTexts> texts = blockedClosePrompt();
    if (!texts) {
        persistDraftBeforeClose();
        closeWithoutSaving();
        co_return;
    }
    const std::shared_ptr<Life> life = life_;
    auto asked = askWithConfirmDialog(*texts);
    const std::optional<bool> answer = co_await asked;
    // Both an empty answer and false mean staying.
    if (!life->mounted() || answer != true) {
        co_return;
    }
    persistDraftBeforeClose();
    closeWithoutSaving();
}

QCoro::Task<std::optional<bool>>
ComposerCloseMixin::askWithConfirmDialog(const ClosePromptTexts& texts) {
    CommonConfirmDialogOptions options;
    options.title = texts.title;
    options.message = texts.message;
    options.confirmText = texts.confirmLabel;
    options.cancelText = texts.cancelLabel;
    return runGuardedPrompt<bool>([context = life_->host, options]() {
        return showCommonConfirmDialogOrNull(context, options);
    });
}

void ComposerCloseMixin::requestClose() {
    // Nobody awaits it: the task runs on by itself until the prompt is answered.
    handleClose();
}

std::function<void()> ComposerCloseMixin::closeAction() {
    // The weak reference is locked before `this` is used, so the action may outlive the editor.
    return [life = std::weak_ptr<Life>(life_), this] {
        const std::shared_ptr<Life> held = life.lock();
        if (held && held->mounted()) {
            requestClose();
        }
    };
}

void ComposerCloseMixin::closeWithoutSaving() {
    Route* route = Route::of(life_->host);
    if (route && route->navigator()) {
        route->navigator()->removeRoute(route);
    }
}
