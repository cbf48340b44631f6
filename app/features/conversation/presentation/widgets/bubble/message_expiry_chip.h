#pragma once

#include "features/conversation/domain/entities/expiring_message.h"

#include <QFrame>

#include <optional>

class CommonSvg;
class ProviderContainer;
class QLabel;

// The self-delete mark of a bubble: the "delete after seen" icon for a window of 1,
// otherwise a clock with the window, or with the time left once the message's clock
// runs. Only a running clock follows the expiry tick.
class MessageExpiryChip : public QFrame {
    Q_OBJECT
public:
    MessageExpiryChip(ProviderContainer& container, qint64 autoDeleteSeconds,
                      std::optional<ExpiringMessage> clock, QWidget* parent = nullptr);

    void setClock(std::optional<ExpiringMessage> clock);

    // Whole seconds shown for the window, or for the clock's time left at `now` rounded
    // up; a fired clock shows the window.
    static qint64 shownSeconds(qint64 autoDeleteSeconds,
                               const std::optional<ExpiringMessage>& clock, const QDateTime& now);

    // The label beside the clock ("2m", "59s"); empty for the "delete after seen" mark.
    QString text() const;
    bool showsSeenBadge() const { return autoDeleteSeconds_ == 1; }
    bool followsTick() const { return ticking_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    qint64 autoDeleteSeconds_;
    std::optional<ExpiringMessage> clock_;
    bool ticking_ = false;
    QColor background_;
    CommonSvg* icon_ = nullptr;
    QLabel* label_ = nullptr;
};
