#pragma once

#include "framework/state/async_value.h"

#include <QWidget>

#include <functional>

class CommonButton;

// A failed load of the role form: the no-connection view for a connection fault, else the
// resolved message ("Failed to load" when it has none) and, when a retry is given, "Retry".
class RoleFormErrorWidget : public QWidget {
    Q_OBJECT
public:
    RoleFormErrorWidget(const AsyncError& error, std::function<void()> onRetry,
                        bool isRetrying = false, QWidget* parent = nullptr);

    QString message() const { return message_; }
    CommonButton* retryButton() const { return retry_; }

    // No retry for a refusal: asking again cannot change the answer.
    static std::function<void()> retryUnlessDenied(const AsyncError& error,
                                                   std::function<void()> onRetry);

private:
    QString message_;
    CommonButton* retry_ = nullptr;
};
