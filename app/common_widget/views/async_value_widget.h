#pragma once

#include "framework/state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// Shows an asynchronous value: a view built from its data, a loading view or
// an error view. The defaults are a centred spinner and, for errors, the
// disconnected view (connection failures), else the list error view with "Retry"
// when a retry is set, else an error icon with the message.
//
//   auto* body = new AsyncValueWidget(this);
//   body->setOnRetry([&] { container.invalidate(chatProvider(slug)); });
//   container.listen(chatProvider(slug), body, [body](const AsyncValue<Chat>& v) {
//       body->setValue<Chat>(v, [](const Chat& chat) { return new ChatView(chat); });
//   }, true);
class AsyncValueWidget : public QWidget {
    Q_OBJECT
public:
    enum class Shown { none, loading, data, error };
    // What a loading value that still carries data stands for.
    enum class LoadingCause { refresh, reload };
    using LoadingBuilder = std::function<QWidget*()>;
    using ErrorBuilder = std::function<QWidget*(const AsyncError& error)>;

    explicit AsyncValueWidget(QWidget* parent = nullptr);

    void setLoadingBuilder(LoadingBuilder loading);
    void setErrorBuilder(ErrorBuilder error);
    // Keep the previous data (or error) on screen while a refresh runs.
    void setSkipLoadingOnRefresh(bool skip) { skipLoadingOnRefresh_ = skip; }
    // The same while a reload caused by a changed dependency runs (default true).
    void setSkipLoadingOnReload(bool skip) { skipLoadingOnReload_ = skip; }
    // Show the previous data instead of an error when there is some.
    void setSkipError(bool skip) { skipError_ = skip; }
    // The retry of the default error views.
    void setOnRetry(std::function<void()> onRetry) { onRetry_ = std::move(onRetry); }

    template <class T>
    void setValue(const AsyncValue<T>& value, const std::function<QWidget*(const T&)>& data,
                  LoadingCause cause = LoadingCause::refresh) {
        const auto showValue = [&] { showData([&] { return data(value.value()); }); };
        if (value.isLoading()) {
            const bool skip =
                cause == LoadingCause::refresh ? skipLoadingOnRefresh_ : skipLoadingOnReload_;
            if (skip && value.hasValue()) {
                showValue();
            } else if (skip && shown_ == Shown::error) {
                markRetrying();
            } else {
                showLoading();
            }
        } else if (value.hasError()) {
            if (skipError_ && value.hasValue()) {
                showValue();
            } else {
                showError(value.error());
            }
        } else {
            showValue();
        }
    }

    Shown shown() const { return shown_; }
    // The view shown now (null before the first value).
    QWidget* content() const { return content_; }

private:
    void showData(const std::function<QWidget*()>& build);
    void showLoading();
    void showError(const AsyncError& error);
    void markRetrying();
    void setContent(QWidget* content, Shown shown);
    QWidget* defaultError(const AsyncError& error);

    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    Shown shown_ = Shown::none;
    LoadingBuilder loading_;
    ErrorBuilder error_;
    bool skipLoadingOnRefresh_ = false;
    bool skipLoadingOnReload_ = true;
    bool skipError_ = false;
    std::function<void()> onRetry_;
};
