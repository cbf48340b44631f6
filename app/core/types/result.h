#pragma once

#include "core/types/api_message_exception.h"

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The outcome of every backend call: the data, or a message for the user.
template <typename T = void> struct Success { T data; };

template <> struct Success<void> {};

struct Failure {
    // Shown to the user unchanged (or translated when it is a server error key).
    QString message;
    // The exception behind the failure, when there was one.
    std::exception_ptr exception = nullptr;
};

template <typename T = void> class Result {
public:
    Result(Success<T> success) : value_(std::move(success)) {}
    Result(Failure failure) : value_(std::move(failure)) {}

    bool isSuccess() const { return std::holds_alternative<Success<T>>(value_); }
    bool isFailure() const { return !isSuccess(); }

    // Calls onSuccess with the data (or with nothing for Result<void>) or
    // onFailure with the message, and returns what it returns.
    template <typename OnFailure, typename OnSuccess>
    auto fold(OnFailure&& onFailure, OnSuccess&& onSuccess) const {
        if (const auto* s = std::get_if<Success<T>>(&value_)) {
            if constexpr (std::is_void_v<T>) {
                return onSuccess();
            } else {
                return onSuccess(s->data);
            }
        }
        return onFailure(std::get<Failure>(value_).message);
    }

    // The data of a Success, otherwise null. It points into this Result, so a temporary
    // Result has none to give: name the Result first (`*fetch().data()` would read a value
    // gone at the end of the statement, a range-for over it included).
    template <typename U = T>
    requires(!std::is_void_v<U>) const U* data() const& {
        if (const auto* s = std::get_if<Success<T>>(&value_)) {
            return &s->data;
        }
        return nullptr;
    }
    template <typename U = T>
    requires(!std::is_void_v<U>) const U* data() const&& = delete;

    // The data of a Success, otherwise `fallback`: a copy, which a temporary Result may give.
    template <typename U = T>
    requires(!std::is_void_v<U>) U dataOr(std::type_identity_t<U> fallback)
    const {
        if (const auto* s = std::get_if<Success<T>>(&value_)) {
            return s->data;
        }
        return fallback;
    }

    // The message of a Failure, otherwise nothing. A copy (messages are shared, not copied),
    // so it outlives a temporary Result.
    std::optional<QString> error() const {
        if (const auto* f = std::get_if<Failure>(&value_)) {
            return f->message;
        }
        return std::nullopt;
    }

    // The data of a Success; a Failure is thrown as an ApiMessageException with its message,
    // so that a loading provider ends in an error the common error view shows.
    template <typename U = T>
    requires(!std::is_void_v<U>) U valueOrThrow()
    const {
        if (const auto* s = std::get_if<Success<T>>(&value_)) {
            return s->data;
        }
        throw ApiMessageException(std::get<Failure>(value_).message);
    }

    const Failure* failure() const& { return std::get_if<Failure>(&value_); }
    const Success<T>* success() const& { return std::get_if<Success<T>>(&value_); }
    const Failure* failure() const&& = delete;
    const Success<T>* success() const&& = delete;

private:
    std::variant<Success<T>, Failure> value_;
};
