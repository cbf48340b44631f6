#pragma once

#include "features/conversation/presentation/providers/message_state.h"

#include <QList>
#include <QString>
#include <QWidget>

class ProviderContainer;
class QLabel;
class TypingDotsSequence;

// The conversation's typing row: the typing member's name (or how many type) and the dots.
// It watches the typing users itself, so typing never rebuilds the page.
class ChatTypingIndicator : public QWidget {
    Q_OBJECT
public:
    ChatTypingIndicator(ProviderContainer& container, const QString& slug,
                        QWidget* parent = nullptr);

    QString summaryText() const;
    // Hidden whatever the typing users (a banned conversation, a selection).
    void setSuppressed(bool suppressed);

private:
    void apply(const QList<TypingUser>& users);

    ProviderContainer& container_;
    QList<TypingUser> users_;
    bool suppressed_ = false;
    QLabel* label_ = nullptr;
    TypingDotsSequence* dots_ = nullptr;
};

// Three dots appearing one by one over a repeating 900 ms cycle.
class TypingDotsSequence : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t cycleMs = 900;

    TypingDotsSequence(ProviderContainer& container, const QColor& dotColor, qreal dotSize,
                       QWidget* parent = nullptr);
    ~TypingDotsSequence() override;

    // Dots shown at a point of the cycle (0 to 1).
    static int visibleDotCount(double cycleValue);
    int visibleDots() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ProviderContainer& container_;
    QColor dotColor_;
    qreal dotSize_;
    std::int64_t startedMs_ = 0;
    std::uint64_t ticker_ = 0;
};
