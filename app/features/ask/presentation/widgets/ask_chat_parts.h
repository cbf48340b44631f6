#pragma once

#include "features/ask/presentation/providers/message_list.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class ItemPositionsListener;
class ItemScrollController;
class PositionedList;
class ProviderContainer;
class QLabel;

namespace ask {

class ChatMessage;

// The parts both assistant chats show: the greeting, the message list, the thinking row
// and the error banner.

// The first word of the trimmed name; empty when there is none.
QString askGreetingFirstName(const QString& userName);
// "Hi, Su!", or "Hi there!" without a name.
QString askGreetingTitle(const AppLocalizations& texts, const QString& userName);
// The thinking row's text: a progress key through its table, other messages as they are;
// a trailing "..." and white space removed, since animated dots follow.
QString askThinkingText(const AppLocalizations& texts, const QString& message);

// The greeting, centred; with a composer, a scrollable column at most 650 px wide holding
// the greeting and the composer stretched to its width.
class AskGreeting : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = 650;

    // Takes over `composer` when given.
    AskGreeting(ProviderContainer& container, QWidget* composer = nullptr,
                QWidget* parent = nullptr);

    QString title() const;
    QWidget* composer() const { return composer_; }
    // The column holding greeting and composer (the greeting itself without a composer).
    QWidget* column() const { return column_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void restyle();

    ProviderContainer& container_;
    QWidget* composer_;
    QWidget* column_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};

// The assistant's row while it works: its avatar bobbing, the text in a moving colour wave
// and animated dots; indented 60 px on each side from 600 px of window width up.
class AskThinkingRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIndent = 60;
    static constexpr int kIndentFromWidth = 600;

    // `message`: the indicator's message (a progress key or a phrase).
    AskThinkingRow(ProviderContainer& container, const QString& message,
                   const std::optional<QString>& avatarUrl, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QString avatar() const { return avatar_; }
    bool isIndented() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QString text_;
    QString avatar_;
};

// A strip in a faint tint of the error colour: the warning icon, the error and "Dismiss".
class AskErrorBanner : public QWidget {
    Q_OBJECT
public:
    AskErrorBanner(const QString& error, std::function<void()> onDismiss,
                   QWidget* parent = nullptr);

    QString error() const;
    QWidget* dismissButton() const { return dismiss_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QWidget* dismiss_ = nullptr;
};

// The messages of one chat, newest at the bottom, built only for the rows on screen. Each
// row is keyed by its message id: a change of the list refills only the rows whose message
// (or streaming flag) changed.
class AskMessageList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreWithinPx = 200;
    static constexpr int kScrollToNewestMs = 300;

    using RetryAction = std::function<QCoro::Task<void>(const ChatMessage&)>;

    explicit AskMessageList(ProviderContainer& container, QWidget* parent = nullptr);
    ~AskMessageList() override;

    // `streamingMessageId`: the answer being typed out, when there is one.
    void setMessages(const MessageList& messages, bool isLoading,
                     std::optional<QString> streamingMessageId = std::nullopt);
    void setRetryAction(RetryAction retry) { retry_ = std::move(retry); }
    // Called when a scroll ends within 200 px of the oldest end; the host decides whether a
    // further page is due.
    void setOnNearOldestEnd(std::function<void()> onNear) { onNearOldest_ = std::move(onNear); }

    // After the next frame: animates to the newest message in 300 ms.
    void scrollToNewestSoon();

    PositionedList* list() const { return list_; }
    int messageCount() const { return int(messages_.size()); }
    bool showsLoadingRow() const { return isLoading_; }
    // Bubbles made since this list was built: a refill that keeps a row does not count.
    int bubblesBuilt() const { return bubblesBuilt_; }
    // Pixels of content beyond the top of the viewport (none while the oldest row is not
    // laid out).
    std::optional<int> pixelsBeyondOldest() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Looks;
    QWidget* buildRow(int index, QWidget* recycled);
    // The view's low surface behind the rows, so the list copies moved rows on screen.
    void restyle();
    void onScroll();

    ProviderContainer& container_;
    PositionedList* list_;
    ItemScrollController* scroll_;
    MessageList messages_;
    bool isLoading_ = false;
    std::optional<QString> streamingId_;
    RetryAction retry_;
    std::function<void()> onNearOldest_;
    int bubblesBuilt_ = 0;
};

} // namespace ask
