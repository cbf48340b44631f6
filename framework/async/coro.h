#pragma once

#include "async_export.h"
#include "time_source.h"

#include <QCoroTask>
#include <QPointer>

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>

class QNetworkReply;

// Coroutine helpers on top of QCoro that take their time from a TimeSource, so
// they run under VirtualTimeSource in tests. Awaiting coroutines resume
// synchronously inside the timer callback or signal emission that completes them.

// Thrown into a coroutine suspended in delay() when the delay's context is
// destroyed first: the coroutine unwinds instead of running on into a dead owner.
class ASYNC_EXPORT ContextDestroyedError : public std::exception {
public:
    const char* what() const noexcept override;
};

// Resumes after `ms` of `timeSource` time. With a `context`, the wait ends with
// ContextDestroyedError as soon as the context is destroyed.
ASYNC_EXPORT QCoro::Task<void> delay(TimeSource& timeSource, std::int64_t ms,
                                     const QObject* context = nullptr);

// Waits until `reply` has finished and returns it (null stays null).
ASYNC_EXPORT QCoro::Task<QNetworkReply*> awaitReply(QNetworkReply* reply);
// As above, but aborts the reply when it has not finished after `timeoutMs` of
// `timeSource` time; the reply then ends with OperationCanceledError and
// replyTimedOut() is true for it.
ASYNC_EXPORT QCoro::Task<QNetworkReply*> awaitReply(QNetworkReply* reply, TimeSource& timeSource,
                                                    std::int64_t timeoutMs);
ASYNC_EXPORT bool replyTimedOut(const QNetworkReply* reply);

namespace asyncdetail {

// Qt's trailing QPrivateSignal tag is not a signal argument.
template <class T, class = void> inline constexpr bool isPrivateSignalTag = false;
template <class T>
inline constexpr bool
    isPrivateSignalTag<T, std::enable_if_t<std::is_class_v<class T::QPrivateSignal>>> = true;

template <class... Ts> struct TypeList {};

template <class Kept, class... Rest> struct DropPrivateTag;
template <class... Kept> struct DropPrivateTag<TypeList<Kept...>> {
    using type = TypeList<Kept...>;
};
template <class... Kept, class Last> struct DropPrivateTag<TypeList<Kept...>, Last> {
    using type =
        std::conditional_t<isPrivateSignalTag<Last>, TypeList<Kept...>, TypeList<Kept..., Last>>;
};
template <class... Kept, class First, class Second, class... Rest>
struct DropPrivateTag<TypeList<Kept...>, First, Second, Rest...> {
    using type = typename DropPrivateTag<TypeList<Kept..., First>, Second, Rest...>::type;
};

// Nothing -> std::tuple<>, one argument -> that argument, more -> a tuple.
template <class List> struct SignalValue;
template <class... Ts> struct SignalValue<TypeList<Ts...>> { using type = std::tuple<Ts...>; };
template <class T> struct SignalValue<TypeList<T>> { using type = T; };

template <class... Args>
using SignalArgs = typename DropPrivateTag<TypeList<>, std::remove_cvref_t<Args>...>::type;

class ASYNC_EXPORT SignalWait {
public:
    ~SignalWait();
    // Arms the time-out and the sender's destruction; both end the wait empty.
    void arm(QObject* sender, TimeSource& timeSource, std::int64_t timeoutMs);
    // Ends the wait once; resumes the waiter if it is already suspended.
    void finish();
    bool isFinished() const { return finished_; }

    std::coroutine_handle<> waiter;
    QMetaObject::Connection signalConnection;

private:
    QMetaObject::Connection destroyedConnection_;
    TimeSource* timeSource_ = nullptr;
    TimeSource::TimerId timer_ = 0;
    bool finished_ = false;
};

template <class Value> struct SignalWaitOf : SignalWait { std::optional<Value> result; };

template <class Value, class... Kept>
auto makeSignalSlot(std::shared_ptr<SignalWaitOf<Value>> wait, TypeList<Kept...>) {
    return [wait](const Kept&... args) {
        if (wait->result) {
            return;
        }
        if constexpr (sizeof...(Kept) == 1) {
            wait->result.emplace(args...);
        } else {
            wait->result.emplace(std::tuple<Kept...>(args...));
        }
        wait->finish();
    };
}

template <class Value> struct SignalAwaiter {
    std::shared_ptr<SignalWaitOf<Value>> wait;
    bool await_ready() const noexcept { return wait->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) { wait->waiter = handle; }
    std::optional<Value> await_resume() { return std::move(wait->result); }
};

ASYNC_EXPORT bool spinEventLoopUntil(const std::function<bool()>& done, int maxWaitMs);

} // namespace asyncdetail

// Awaits the next emission of `signal` from `sender` for at most `timeoutMs` of
// `timeSource` time (a negative time-out waits forever). Returns the signal's
// arguments (nothing: std::tuple<>, one: its value, more: a std::tuple), or
// std::nullopt on time-out or when the sender is destroyed first. The wait is
// armed when the call is made, so an emission between the call and the
// co_await is not lost.
template <class Object, class Sender, class... Args>
requires std::derived_from<Object, Sender> && std::derived_from<Sender, QObject>
auto waitForSignal(Object* sender, void (Sender::*signal)(Args...), TimeSource& timeSource,
                   std::int64_t timeoutMs)
    -> QCoro::Task<
        std::optional<typename asyncdetail::SignalValue<asyncdetail::SignalArgs<Args...>>::type>> {
    using Value = typename asyncdetail::SignalValue<asyncdetail::SignalArgs<Args...>>::type;
    auto wait = std::make_shared<asyncdetail::SignalWaitOf<Value>>();
    if (!sender) {
        co_return std::nullopt;
    }
    wait->signalConnection = QObject::connect(
        sender, signal, asyncdetail::makeSignalSlot(wait, asyncdetail::SignalArgs<Args...>{}));
    wait->arm(sender, timeSource, timeoutMs);
    // A named awaiter: GCC 12 mishandles temporaries with destructors in co_await.
    asyncdetail::SignalAwaiter<Value> awaiter{wait};
    co_return co_await awaiter;
}

// Holds the outcome of a task that runs on its own, so a test can advance
// virtual time and then look at it.
template <class T> class TaskResult {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    explicit TaskResult(QCoro::Task<T> task) : state_(std::make_shared<State>()) {
        drive(std::move(task), state_);
    }

    bool isDone() const { return state_->done; }
    bool hasFailed() const { return state_->error != nullptr; }
    // The value (std::monostate for void tasks); rethrows what the task threw.
    // Requires isDone().
    Value& get() {
        Q_ASSERT(state_->done);
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        return *state_->value;
    }

private:
    struct State {
        bool done = false;
        std::optional<Value> value;
        std::exception_ptr error;
    };

    static QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<State> state) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                state->value.emplace();
            } else {
                // Named first: GCC 12 mishandles a co_await inside a call's argument.
                T value = co_await task;
                state->value.emplace(std::move(value));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> state_;
};

// Runs the event loop until `task` finishes and returns its value (std::monostate
// for void tasks), rethrowing what it threw; std::nullopt when it has not
// finished after `maxWaitMs` of real time. For tests and tools on real time;
// under virtual time use TaskResult and advance the clock.
template <class T>
std::optional<typename TaskResult<T>::Value> runTask(QCoro::Task<T> task, int maxWaitMs = 5000) {
    TaskResult<T> result(std::move(task));
    if (!asyncdetail::spinEventLoopUntil([&result] { return result.isDone(); }, maxWaitMs)) {
        return std::nullopt;
    }
    return std::move(result.get());
}
