#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

// Why an asynchronous value failed: a message fit for the log or the user, and
// the exception when there was one.
struct AsyncError {
    QString message;
    std::exception_ptr exception;

    bool operator==(const AsyncError& other) const {
        return message == other.message && exception == other.exception;
    }
};

// The state of an asynchronous value: loading, data or error. Loading and
// error may still carry the previous value (a reload, or a failed reload), so
// a screen can keep showing it: check hasValue().
//
//   state.when([](const Chat& chat) { ... },
//              [] { ... },                          // loading
//              [](const AsyncError& error) { ... });
template <class T> class AsyncValue {
public:
    // Loading, without a value.
    AsyncValue() = default;
    AsyncValue(const AsyncValue& other) = default;
    AsyncValue(AsyncValue&& other) = default;
    // Written out so that T need not be assignable (records with const members).
    AsyncValue& operator=(const AsyncValue& other) {
        if (this != &other) {
            phase_ = other.phase_;
            error_ = other.error_;
            value_.reset();
            if (other.value_) {
                value_.emplace(*other.value_);
            }
        }
        return *this;
    }
    AsyncValue& operator=(AsyncValue&& other) {
        if (this != &other) {
            phase_ = other.phase_;
            error_ = std::move(other.error_);
            value_.reset();
            if (other.value_) {
                value_.emplace(std::move(*other.value_));
            }
        }
        return *this;
    }

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue result;
        result.phase_ = Phase::Data;
        result.value_.emplace(std::move(value));
        return result;
    }
    static AsyncValue error(QString message, std::exception_ptr exception = {}) {
        AsyncValue result;
        result.phase_ = Phase::Error;
        result.error_ = AsyncError{std::move(message), std::move(exception)};
        return result;
    }

    bool isLoading() const { return phase_ == Phase::Loading; }
    bool hasError() const { return phase_ == Phase::Error; }
    bool hasValue() const { return value_.has_value(); }

    // The data, or the previous data while loading or after an error; requires hasValue().
    // A temporary value hands its data out as a value: a reference into it would be gone at
    // the end of the statement (a range-for over `watch(p).value()` included).
    const T& value() const& {
        Q_ASSERT(value_.has_value());
        return *value_;
    }
    T value() && {
        Q_ASSERT(value_.has_value());
        return std::move(*value_);
    }
    const T* valueOrNull() const& { return value_ ? &*value_ : nullptr; }
    const T* valueOrNull() const&& = delete;
    // Requires hasError().
    const AsyncError& error() const& {
        Q_ASSERT(error_.has_value());
        return *error_;
    }
    AsyncError error() && {
        Q_ASSERT(error_.has_value());
        return std::move(*error_);
    }

    // Loading again, keeping the current value.
    AsyncValue toLoading() const {
        AsyncValue result = *this;
        result.phase_ = Phase::Loading;
        result.error_.reset();
        return result;
    }
    // Failed, keeping the current value.
    AsyncValue toError(QString message, std::exception_ptr exception = {}) const {
        AsyncValue result = *this;
        result.phase_ = Phase::Error;
        result.error_ = AsyncError{std::move(message), std::move(exception)};
        return result;
    }

    // Calls the callback of the current phase; all three return the same type.
    template <class Data, class Loading, class Error>
    decltype(auto) when(Data&& data, Loading&& loading, Error&& error) const {
        if (phase_ == Phase::Loading) {
            return std::forward<Loading>(loading)();
        }
        if (phase_ == Phase::Error) {
            return std::forward<Error>(error)(*error_);
        }
        return std::forward<Data>(data)(*value_);
    }

    bool operator==(const AsyncValue& other) const requires std::equality_comparable<T> {
        return phase_ == other.phase_ && value_ == other.value_ && error_ == other.error_;
    }

private:
    enum class Phase : unsigned char { Loading, Data, Error };

    Phase phase_ = Phase::Loading;
    std::optional<T> value_;
    std::optional<AsyncError> error_;
};
