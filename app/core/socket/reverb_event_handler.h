#pragma once

#include <QJsonValue>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// A callback bound to one socket event, in one of two forms:
//   (const QJsonValue& data): the event's data, the decoded JSON value, or the text itself
//       when the data is a text that is not JSON;
//   (const QJsonValue& data, const std::optional<QString>& senderUserId): the same data and
//       the frame's `user_id`, which a Pusher server adds to a client event it relays on a
//       presence channel (a number is given as its decimal text; none when absent). Only
//       the server writes that field, so it tells who really sent a whisper.
//
// Handlers compare by identity: copies of one handler are equal, two handlers made from
// the same lambda are not. That identity is what unbind() removes.
class ReverbEventHandler {
public:
    using Function = std::function<void(const QJsonValue&, const std::optional<QString>&)>;
    // What a handler's preparation made of the data, typed by the handler itself.
    using Prepared = std::shared_ptr<void>;
    using PrepareFunction = std::function<Prepared(const QJsonValue&)>;

    // A handler whose heavy reading of the data may run off the UI thread. For a frame the
    // service parses in the background, `prepare` runs there on the decoded data and
    // `consume` gets the data and its result on the UI thread, in the frame's turn; for any
    // other frame both run on the UI thread one after the other. `prepare` may touch
    // nothing but the data it is given.
    template <class T>
    static ReverbEventHandler prepared(std::function<T(const QJsonValue&)> prepare,
                                       std::function<void(const QJsonValue&, T)> consume) {
        ReverbEventHandler handler;
        handler.prepare_ = std::make_shared<const PrepareFunction>(
            [prepare = std::move(prepare)](const QJsonValue& data) -> Prepared {
                return std::make_shared<T>(prepare(data));
            });
        handler.consume_ = std::make_shared<const std::function<void(const QJsonValue&, Prepared)>>(
            [consume = std::move(consume)](const QJsonValue& data, Prepared made) {
                consume(data, *std::static_pointer_cast<T>(made));
            });
        handler.function_ = std::make_shared<const Function>(
            [prepare = handler.prepare_,
             consume = handler.consume_](const QJsonValue& data, const std::optional<QString>&) {
                (*consume)(data, (*prepare)(data));
            });
        return handler;
    }

    ReverbEventHandler() = default;
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, ReverbEventHandler> &&
             (std::is_invocable_v<F&, const QJsonValue&> ||
              std::is_invocable_v<F&, const QJsonValue&, const std::optional<QString>&>))
        ReverbEventHandler(
            F&& callback) // NOLINT: implicit on purpose, handlers are written as lambdas
        : function_(std::make_shared<const Function>(wrap(std::forward<F>(callback)))) {}

    void operator()(const QJsonValue& data) const { (*function_)(data, std::nullopt); }
    void operator()(const QJsonValue& data, const std::optional<QString>& senderUserId) const {
        (*function_)(data, senderUserId);
    }
    explicit operator bool() const { return function_ != nullptr; }
    bool operator==(const ReverbEventHandler& other) const { return function_ == other.function_; }

    // The preparation of a prepared() handler (none otherwise); it owns nothing of the UI,
    // so it may be copied to and run on a pool thread.
    const std::shared_ptr<const PrepareFunction>& preparation() const { return prepare_; }
    // Hands a result of preparation() to the handler.
    void consume(const QJsonValue& data, Prepared made) const {
        (*consume_)(data, std::move(made));
    }

private:
    template <class F> static Function wrap(F&& callback) {
        if constexpr (std::is_invocable_v<F&, const QJsonValue&, const std::optional<QString>&>) {
            return Function(std::forward<F>(callback));
        } else {
            return [callback = std::forward<F>(callback)](const QJsonValue& data,
                                                          const std::optional<QString>&) mutable {
                callback(data);
            };
        }
    }

    std::shared_ptr<const Function> function_;
    std::shared_ptr<const PrepareFunction> prepare_;
    std::shared_ptr<const std::function<void(const QJsonValue&, Prepared)>> consume_;
};

// Event name -> handler, kept in the order written.
using ReverbHandlerMap = std::vector<std::pair<QString, ReverbEventHandler>>;
