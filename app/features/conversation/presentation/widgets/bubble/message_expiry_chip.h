#pragma once

#include "features/conversation/domain/entities/expiring_message.h"

#include <QFrame>

#include <optional>

class ProviderContainer;

// The self-delete mark of a bubble: the "delete after seen" icon for a window of 1,
// otherwise a clock with the window, or with the time left once the message's clock
// runs. Only a running clock follows the expiry tick. The chip draws its icon and text
// itself, so a tick repaints this one widget; screen readers read the text as its name.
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

    // The text beside the clock ("2m", "59s"); empty for the "delete after seen" mark.
    QString text() const { return text_; }
    bool showsSeenBadge() const { return autoDeleteSeconds_ == 1; }
    bool followsTick() const { return ticking_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QFont textFont() const;
    // The text's box as a one-line label measures it.
    QSize measureText() const;

    ProviderContainer& container_;
    qint64 autoDeleteSeconds_;
    std::optional<ExpiringMessage> clock_;
    bool ticking_ = false;
    QColor background_;
    QColor accent_;
    QString text_;
    QSize textSize_;
};
