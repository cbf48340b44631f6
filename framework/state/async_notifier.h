#pragma once

#include "async_value.h"
#include "notifier_base.h"
#include "provider_element.h"
#include "ref.h"

#include <QCoroTask>

#include <concepts>
#include <cstdint>
#include <memory>

template <class N> class NotifierProviderCore;
template <class N> class AsyncNotifierProviderElement;

// A notifier whose state is loaded asynchronously; its state is AsyncValue<T>:
//
//   class ChatNotifier : public AsyncNotifier<Chat> {
//   public:
//       explicit ChatNotifier(QString slug) : slug_(std::move(slug)) {}
//   protected:
//       QCoro::Task<Chat> build(Ref& ref) override {
//           auto repository = ref.watch(chatRepositoryProvider);  // before the first co_await
//           co_return co_await repository->fetch(slug_);
//       }
//   private:
//       QString slug_;
//   };
//   inline const AsyncNotifierProviderFamily<ChatNotifier, QString> chatProvider;
//
// The container runs build() on the UI thread: the state is loading (keeping
// the previous value on a rebuild) until the task finishes, then data, or an
// error carrying the exception's what() and the exception. A build that
// finishes without suspending yields data at once. When a newer build starts,
// or the provider is disposed, the older build's result is dropped; the
// notifier object stays alive until its running builds have finished, and any
// use of the Ref by a build that outlived its provider throws
// ProviderDisposedError, which ends it. Bind waits to the build's lifetime,
// e.g. co_await delay(ref.timeSource(), ms, ref.lifetime()), so that a rebuild
// or disposal ends them at once instead of when they complete.
template <class T> class AsyncNotifier : public NotifierBase {
public:
    using ValueType = T;
    using StateType = AsyncValue<T>;
    template <class N> using ProviderElementType = AsyncNotifierProviderElement<N>;

    const AsyncValue<T>& state() const { return state_; }

protected:
    virtual QCoro::Task<T> build(Ref& ref) = 0;

    // Replaces the state; not reported when T has operator== and it is unchanged.
    void setState(AsyncValue<T> next) {
        if constexpr (std::equality_comparable<T>) {
            if (state_ == next) {
                return;
            }
        }
        state_ = std::move(next);
        notifyStateChanged();
    }
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }
    // Keep the current value, if any.
    void setLoading() { setState(state_.toLoading()); }
    void setError(QString message, std::exception_ptr exception = {}) {
        setState(state_.toError(std::move(message), std::move(exception)));
    }

private:
    template <class> friend class AsyncNotifierProviderElement;

    AsyncValue<T> state_;
};

// Holds an AsyncNotifier in a container and drives its builds.
template <class N> class AsyncNotifierProviderElement final : public ProviderElement {
public:
    using Value = typename N::ValueType;

    explicit AsyncNotifierProviderElement(const NotifierProviderCore<N>& core) : core_(core) {}

    N& notifier() const { return *notifier_; }

private:
    bool performBuild(Ref& ref, bool firstBuild) override {
        if (!notifier_) {
            notifier_ = std::shared_ptr<N>(core_.create(familyArg()));
            static_cast<NotifierBase&>(*notifier_).element_ = this;
        }
        AsyncNotifier<Value>& notifier = *notifier_;
        std::optional<AsyncValue<Value>> before;
        if constexpr (std::equality_comparable<Value>) {
            if (!firstBuild) {
                before = notifier.state_;
            }
        }
        notifier.state_ = notifier.state_.toLoading();
        const std::uint64_t generation = ++generation_;
        try {
            drive(std::static_pointer_cast<AsyncNotifierProviderElement>(shared_from_this()),
                  notifier_, generation, notifier.build(ref));
        } catch (...) {
            // build() threw before making a task (it is not a coroutine).
            notifier.state_ = failed(notifier.state_, std::current_exception());
        }
        if constexpr (std::equality_comparable<Value>) {
            return !before || !(*before == notifier.state_);
        }
        return true;
    }
    const void* observedValue() const override { return &notifier_->state(); }
    void destroyValue() override {
        if (notifier_) {
            static_cast<NotifierBase&>(*notifier_).endLifetime();
        }
        notifier_.reset();
    }

    static AsyncValue<Value> failed(const AsyncValue<Value>& current, std::exception_ptr error) {
        QString message = QStringLiteral("unknown error");
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            message = QString::fromUtf8(exception.what());
        } catch (...) {
        }
        return current.toError(std::move(message), std::move(error));
    }

    // Holds the element and the notifier until the build finishes, so a build
    // that outlives its provider resumes into live objects and ends quietly.
    static QCoro::Task<void> drive(std::shared_ptr<AsyncNotifierProviderElement> self,
                                   std::shared_ptr<N> notifier, std::uint64_t generation,
                                   QCoro::Task<Value> build) {
        std::optional<Value> value;
        std::exception_ptr error;
        try {
            // Named first: GCC 12 mishandles a co_await inside a call's argument.
            Value built = co_await build;
            value.emplace(std::move(built));
        } catch (...) {
            error = std::current_exception();
        }
        if (self->isDisposed() || self->generation_ != generation) {
            co_return;
        }
        AsyncNotifier<Value>& base = *notifier;
        AsyncValue<Value> next =
            value ? AsyncValue<Value>::data(std::move(*value)) : failed(base.state_, error);
        if (self->isBuilding()) {
            // Finished without suspending: this is the build's own result.
            base.state_ = std::move(next);
        } else {
            base.setState(std::move(next));
        }
    }

    const NotifierProviderCore<N>& core_;
    std::shared_ptr<N> notifier_;
    std::uint64_t generation_ = 0;
};
