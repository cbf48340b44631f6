#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

// The reactions under a bubble: one chip per emoji (with its count above 1), wrapped, at
// the end for own messages; hovering a chip shows who reacted.
class MessageReactionChips : public QWidget {
    Q_OBJECT
public:
    MessageReactionChips(QList<std::pair<QString, int>> reactions,
                         std::function<void(QString emoji)> onTap, bool isMe,
                         QHash<QString, QStringList> reactionUsers, QWidget* parent = nullptr);

    // The text each chip shows, in order.
    QStringList chipTexts() const;
    // The tooltip of the emoji's chip: its reactors joined by ", ".
    QString namesFor(const QString& emoji) const;

private:
    QList<std::pair<QString, int>> reactions_;
    QHash<QString, QStringList> users_;
};
