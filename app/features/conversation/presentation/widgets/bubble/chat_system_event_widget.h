#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class AppLocalizations;
class ProviderContainer;

// The look of a system event's icon: by its type, else by what its text says.
enum class SystemEventStyle {
    invite,
    join,
    created,
    videoCall,
    voiceCall,
    missedCall,
    missedVideoCall,
    bot,
    generic,
};

// One system message as a centred chip (an icon circle and the event's text) over its time,
// painted by the row itself. "Mine" (the signed-in user sent it) is read once when the row is
// made.
class ChatSystemEventWidget : public QWidget {
    Q_OBJECT
public:
    ChatSystemEventWidget(ProviderContainer& container, const ChatMessage& message,
                          QWidget* parent = nullptr);

    // Invites and joins: by the system type when there is one, else by the text.
    static bool isInviteOrJoinEvent(const ChatMessage& message);

    static SystemEventStyle parseStyle(const ChatMessage& message);
    // The chip's text as `userId` (empty: no signed-in user) sees the event.
    static QString resolveDisplayText(const AppLocalizations& texts, const ChatMessage& message,
                                      const QString& userId);
    // The glyph of a style; calls show outgoing or incoming by side.
    static QString iconPathFor(SystemEventStyle style, bool mine);
    // 12-hour clock: "12:05 AM", "1:40 PM".
    static QString formatTime(const QTime& time);

    QString text() const;
    QString timeText() const;
    SystemEventStyle style() const { return style_; }
    QString iconPath() const { return iconPath_; }

    // Where the chip's text and the time lie, in the row.
    QRect textRect() const;
    QRect timeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The parts' sizes, from the text, the fonts and the language; placed at paint by width.
    struct Measure {
        QFont textFont;
        QFont timeFont;
        QSize text;
        QSize time;
        QSize chip;
    };
    const Measure& measure() const;
    QRect chipRect() const;
    void remeasure();

    ChatMessage message_;
    QString userId_;
    SystemEventStyle style_ = SystemEventStyle::generic;
    QString iconPath_;
    QString text_;
    QString time_;
    mutable std::optional<Measure> measure_;
};
