#pragma once

#include "features/conversation/domain/entities/expiring_message.h"

#include <QLabel>

#include <optional>

class ProviderContainer;

// The self-delete mark of a bubble: "once seen" for a window of 1 second, otherwise the
// window, or the countdown once the message's clock runs (refreshed by the expiry tick).
class MessageExpiryChip : public QLabel {
    Q_OBJECT
public:
    MessageExpiryChip(ProviderContainer& container, qint64 windowSeconds,
                      std::optional<ExpiringMessage> clock, QWidget* parent = nullptr);

    void setClock(std::optional<ExpiringMessage> clock);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    qint64 window_;
    std::optional<ExpiringMessage> clock_;
    bool ticking_ = false;
};
