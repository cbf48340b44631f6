#pragma once

#include "common_widget/mention_picker_state/mention_picker_notifier.h"

#include "framework/async/time_source.h"
#include "framework/state/ref.h"

#include <QCoroTask>

#include <cstdint>
#include <exception>
#include <optional>

// A picker whose candidates come from a local cache that it keeps current: while the picker
// is in use it asks, at most once per 30 s, whether the cache is stale, and when no reply
// comes within 5 s the subclass refreshes over HTTP. The subclass sends the check
// (`runCheck`) and says what the missed reply does (`onFallbackDue`).
template <class T> class CheckedMentionPickerNotifier : public MentionPickerNotifier<T> {
public:
    static constexpr std::int64_t checkIntervalMs = 30000;
    static constexpr std::int64_t fallbackMs = 5000;

    using MentionPickerNotifier<T>::MentionPickerNotifier;
    ~CheckedMentionPickerNotifier() override { cancelCheckFallback(); }

    // True when the last load had no cache to read and went to the server.
    bool lastLoadWasCold() const { return coldLoad_; }
    bool fallbackArmed() const {
        return fallbackTimer_ != 0 && time_ && time_->isActive(fallbackTimer_);
    }

protected:
    // Called first in the subclass's build.
    void startChecking(Ref& ref) {
        time_ = &ref.timeSource();
        ref.onDispose([this] { cancelCheckFallback(); });
    }

    // Runs `runCheck` unless one runs, its fallback is pending or one went out less than
    // 30 s ago.
    QCoro::Task<void> requestCheck() {
        if (checkInFlight_ || fallbackArmed()) {
            co_return;
        }
        if (lastCheckAtMs_ && time_->elapsedMs() - *lastCheckAtMs_ < checkIntervalMs) {
            co_return;
        }
        checkInFlight_ = true;
        const LifetimeToken alive = this->guard();
        std::exception_ptr thrown;
        try {
            QCoro::Task<void> checking = runCheck();
            co_await checking;
        } catch (...) {
            thrown = std::current_exception();
        }
        if (alive) {
            checkInFlight_ = false;
        }
        if (thrown) {
            std::rethrow_exception(thrown);
        }
    }

    virtual QCoro::Task<void> runCheck() = 0;
    // The reply did not come in time; called only while the notifier lives.
    virtual void onFallbackDue() = 0;

    // The start of the 30 s spacing: called when the check is about to go out.
    void markCheckSent() { lastCheckAtMs_ = time_->elapsedMs(); }

    void armCheckFallback() {
        cancelCheckFallback();
        const LifetimeToken alive = this->guard();
        fallbackTimer_ = time_->singleShot(fallbackMs, nullptr, [this, alive] {
            if (!alive) {
                return;
            }
            fallbackTimer_ = 0;
            onFallbackDue();
        });
    }

    void cancelCheckFallback() {
        if (fallbackTimer_ != 0 && time_) {
            time_->cancel(fallbackTimer_);
        }
        fallbackTimer_ = 0;
    }

    // Reloads the picker from the updated cache when it has candidates or is loading them.
    QCoro::Task<void> repaintIfLoaded() {
        if (!this->hasLoadedOrLoading()) {
            // The next opening loads from the cache anyway.
            co_return;
        }
        // The check this reload asks for is refused by the 30 s rule.
        QCoro::Task<void> refreshing = this->refresh();
        co_await refreshing;
    }

    // Runs on by itself: each step checks the notifier's lifetime after it waited.
    static void startInBackground(QCoro::Task<void> task) { Q_UNUSED(task); }

    bool coldLoad_ = false;

private:
    TimeSource* time_ = nullptr;
    TimeSource::TimerId fallbackTimer_ = 0;
    std::optional<std::int64_t> lastCheckAtMs_;
    bool checkInFlight_ = false;
};
