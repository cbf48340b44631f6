#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QString>
#include <QWidget>

class AsyncValueWidget;
class ProviderContainer;
class QLabel;
class QPushButton;

// The members of a minute who have not submitted their key note: an error view with Retry,
// "All key notes submitted", or one row per member.
class MeetingMinuteDraftListSideSheet : public QWidget {
    Q_OBJECT
public:
    MeetingMinuteDraftListSideSheet(ProviderContainer& container, QString minuteId,
                                    QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QPushButton* closeButton() const { return close_; }
    AsyncValueWidget* body() const { return body_; }
    // The rows shown now (none while loading, failed or empty).
    QList<QWidget*> memberRows() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildList(const QList<struct MeetingMinuteMember>& members);
    QWidget* buildError(const struct AsyncError& error);
    void retranslate();

    ProviderContainer& container_;
    QString minuteId_;
    QLabel* title_ = nullptr;
    QPushButton* close_ = nullptr;
    AsyncValueWidget* body_ = nullptr;
};

// Opens the drafts sheet from the right; completes when it closes.
QCoro::Task<void> showMeetingMinuteDraftListSheet(QWidget* context, ProviderContainer& container,
                                                  QString minuteId);

// "Drafts": the pending-report icon with a red badge counting the members who have not
// submitted their key note (none at 0, while loading or failed); opens the drafts sheet.
class DraftsHeaderButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QRgb badgeColor = 0xFFEF4444;

    DraftsHeaderButton(ProviderContainer& container, QString minuteId, QWidget* parent = nullptr);

    int count() const { return count_; }
    // The badge's text, empty when none is shown.
    QString badgeText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ProviderContainer& container_;
    QString minuteId_;
    int count_ = 0;
};
