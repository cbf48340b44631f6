#pragma once

#include "features/conversation/presentation/utils/message_list.h"

#include "framework/async/time_source.h"

#include <QWidget>

#include <functional>

class ProviderContainer;

// One message row of the chat page: the bubble, and behind it the flash of a message that
// a jump landed on and the keyboard's focus ring. To screen readers a list item named by
// its message.
class ChatPageMessageRow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t flashMs = 1100;

    ChatPageMessageRow(ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatPageMessageRow() override;

    // What the row shows; a fill with the same message, avatar flag and context generation
    // as the last one is skipped.
    struct Shown {
        MessageList::Item message;
        bool showAvatar = false;
        int contextGeneration = 0;
        bool operator==(const Shown&) const = default;
    };
    const Shown& shown() const { return shown_; }
    bool needsFill(const Shown& next) const { return !bubble_ || !(next == shown_); }
    void setBubble(QWidget* bubble) { bubble_ = bubble; }
    QWidget* bubble() const { return bubble_; }
    void markShown(Shown shown) { shown_ = std::move(shown); }

    // What screen readers hear for the row: the text, sender and time of its message.
    QString spokenText() const;
    // Tab and Shift+Tab from the row or a control inside it: the host moves the focus out
    // of the list (the message list is one Tab stop).
    void setFocusLeave(std::function<bool(bool next)> leave) { focusLeave_ = std::move(leave); }

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // The flash's strength at `t` (0 to 1 of its 1,100 ms): up with an ease-out over the
    // first 16 %, held for 30 %, down with an ease-in over the last 54 %.
    static double flashIntensity(double t);
    double currentFlashIntensity() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stopFlash();

    ProviderContainer& container_;
    QWidget* bubble_ = nullptr;
    Shown shown_;
    bool highlighted_ = false;
    std::function<bool(bool next)> focusLeave_;
    std::int64_t flashStartMs_ = 0;
    TimeSource::TimerId flashTicker_ = 0;
};
