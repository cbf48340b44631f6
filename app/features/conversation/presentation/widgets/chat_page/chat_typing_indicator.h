#pragma once

#include "features/conversation/presentation/providers/message_state.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppLocalizations;
class ProviderContainer;
class QLabel;
class TypingDotsSequence;

// The conversation's typing row: one typing member's avatar and name over the dots, or the
// first three avatars stacked beside "Ann, Bo +1 are typing". It watches the typing users
// itself, so typing never rebuilds the page.
class ChatTypingIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal avatarRadius = 10.5;
    static constexpr int avatarShift = 12;

    ChatTypingIndicator(ProviderContainer& container, const QString& slug,
                        QWidget* parent = nullptr);

    // The single member's name, or the summary of several.
    QString summaryText() const;
    // "Ann, Bo +1 are typing": the first two names, the number of the others.
    static QString summaryLabel(const AppLocalizations& texts, const QList<TypingUser>& users);
    // Hidden whatever the typing users (a banned conversation, a selection).
    void setSuppressed(bool suppressed);
    // The avatars shown (at most three), for tests.
    int avatarCount() const;

    // One height whoever types, so the page that places the row by its hint need not
    // place it again when typing starts.
    QSize sizeHint() const override;
    // Whether the row shows now (someone types and it is not suppressed).
    bool isShown() const { return shown_; }

signals:
    // The row appeared or went: the page makes room for it under the newest message.
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const QList<TypingUser>& users);
    void updateShown();
    void rebuild();
    QWidget* avatar(const TypingUser& user, QWidget* parent);
    QWidget* avatarStack(const QList<TypingUser>& users);

    ProviderContainer& container_;
    QList<TypingUser> users_;
    bool suppressed_ = false;
    bool shown_ = false;
    QWidget* content_ = nullptr;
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
