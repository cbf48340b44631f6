#pragma once

#include <QJsonValue>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A callback bound to one socket event. It receives the event's data: the decoded JSON
// value, or the text itself when the data is a text that is not JSON.
//
// Handlers compare by identity: copies of one handler are equal, two handlers made from
// the same lambda are not. That identity is what unbind() removes.
class ReverbEventHandler {
public:
    using Function = std::function<void(const QJsonValue&)>;

    ReverbEventHandler() = default;
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, ReverbEventHandler> &&
             std::is_invocable_v<F&, const QJsonValue&>)
        ReverbEventHandler(
            F&& callback) // NOLINT: implicit on purpose, handlers are written as lambdas
        : function_(std::make_shared<const Function>(std::forward<F>(callback))) {}

    void operator()(const QJsonValue& data) const { (*function_)(data); }
    explicit operator bool() const { return function_ != nullptr; }
    bool operator==(const ReverbEventHandler& other) const { return function_ == other.function_; }

private:
    std::shared_ptr<const Function> function_;
};

// Event name -> handler, kept in the order written.
using ReverbHandlerMap = std::vector<std::pair<QString, ReverbEventHandler>>;
