#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppLoadingIndicator;
class ProviderContainer;
class QLabel;
class CommonInkWell;
struct GoogleCalendarState;

// Asks before the Google Calendar link is removed. It closes itself with "Google Calendar
// disconnected" once the link is gone and stays open, with a toast, when unlinking fails.
class GoogleCalendarDisconnectSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kDanger = 0xFFF44336;

    explicit GoogleCalendarDisconnectSheet(ProviderContainer& container, QWidget* parent = nullptr);

    CommonInkWell* disconnectButton() const { return disconnect_; }
    AppLoadingIndicator* spinner() const { return spinner_; }
    QWidget* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void react(const GoogleCalendarState& state);
    void retranslate();

    ProviderContainer& container_;
    QLabel* heading_ = nullptr;
    QLabel* body_ = nullptr;
    CommonInkWell* disconnect_ = nullptr;
    QLabel* disconnectLabel_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
    QWidget* close_ = nullptr;
    bool wasConnected_ = false;
    std::optional<QString> shownError_;
    bool closing_ = false;
};

// 420 px from the right on desktop sizes, a bottom sheet of 34 % of the height below;
// completes when the sheet closes.
QCoro::Task<void> showGoogleCalendarDisconnectSheet(QWidget* context, ProviderContainer& container);
