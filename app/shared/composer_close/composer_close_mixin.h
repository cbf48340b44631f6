#pragma once

#include "shared/composer_close/close_prompt_texts.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The close guard of an editor that can lose typed work. Every way of closing
// the editor (its close control, a refused pop of its route) goes through
// handleClose(), which asks the editor through the hooks below and either
// ignores the request, closes, asks "save or discard", or asks whether to
// close anyway when the content cannot be saved yet.
//
// The editor widget derives from it (list the QWidget base first, so the
// guard is torn down before the widget's children) and passes itself as the
// host. Hooks are read when handleClose() needs them, never cached; after every
// await nothing of the host is touched unless it is still alive.
class ComposerCloseMixin {
public:
    explicit ComposerCloseMixin(QWidget* host);
    virtual ~ComposerCloseMixin();
    ComposerCloseMixin(const ComposerCloseMixin&) = delete;
    ComposerCloseMixin& operator=(const ComposerCloseMixin&) = delete;

    // The single entry for closing.
    QCoro::Task<void> handleClose();
    // Starts handleClose() without awaiting it.
    void requestClose();
    // For the editor's close control (a header's close icon, an app bar's back
    // button): requestClose(), and nothing once the editor is gone.
    std::function<void()> closeAction();

    // Shows a prompt through `show` unless one is already open, in which case
    // it completes with nothing at once. The open flag is cleared however the
    // prompt ends, a failure of `show` included (which then propagates).
    template <class T>
    QCoro::Task<std::optional<T>>
    runGuardedPrompt(std::function<QCoro::Task<std::optional<T>>()> show);

    // True exactly while a prompt started by runGuardedPrompt() is on screen.
    bool isClosePromptOpen() const { return closePromptOpen_; }
    QWidget* host() const { return life_->host; }

protected:
    // A save, submit or delete of this editor is running.
    virtual bool isMutating() const { return false; }
    // The content could be saved at all (as a rule: it is not empty).
    virtual bool canSave() const = 0;
    // The content differs from what the editor opened with.
    virtual bool hasChanges() const { return canSave(); }
    // The content can be saved now (complete, valid, uploads finished).
    virtual bool canCommit() const { return canSave(); }
    // Texts of the save-or-discard prompt.
    virtual ClosePromptTexts closePrompt() const = 0;
    // Texts of the cannot-save prompt; none closes at once instead.
    virtual std::optional<ClosePromptTexts> blockedClosePrompt() const { return std::nullopt; }
    // Saves the content; the host closes the editor itself when the save succeeds.
    virtual QCoro::Task<void> onSave() = 0;
    // Keeps the unsaved content as a local draft (or clears the draft when empty).
    virtual void persistDraftBeforeClose() {}
    // The user refused to save.
    virtual void onCloseDeclined() { persistDraftBeforeClose(); }
    // Closes the editor without saving: pops the host's route with no result.
    virtual void closeWithoutSaving();

private:
    friend class ComposerRouteGuard;

    // Shared with running coroutines, which outlive neither check.
    struct Life {
        QPointer<QWidget> host;
        bool alive = true;
        bool mounted() const { return alive && host; }
    };

    QCoro::Task<void> handleBlockedClose();
    QCoro::Task<std::optional<bool>> askWithConfirmDialog(const ClosePromptTexts& texts);

    std::shared_ptr<Life> life_;
    bool closePromptOpen_ = false;
};

template <class T>
QCoro::Task<std::optional<T>>
ComposerCloseMixin::runGuardedPrompt(std::function<QCoro::Task<std::optional<T>>()> show) {
    if (closePromptOpen_) {
        co_return std::nullopt;
    }
    const std::shared_ptr<Life> life = life_;
    closePromptOpen_ = true;
    std::optional<T> answer;
    std::exception_ptr failure;
    try {
        auto pending = show();
        answer = co_await pending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (life->alive) {
        closePromptOpen_ = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return answer;
}
