#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"

#include <QList>
#include <QMargins>
#include <QSet>
#include <QString>
#include <QWidget>

class PositionedList;
class ProviderContainer;

// The key-note cards of one minute: a card is built only while its member is on screen (a
// minute can have hundreds of members). Which cut notes the user expanded is kept
// here, so a card scrolled away and back opens as it was.
class MemberKeyNoteList : public QWidget {
    Q_OBJECT
public:
    explicit MemberKeyNoteList(ProviderContainer& container, QWidget* parent = nullptr);
    ~MemberKeyNoteList() override;

    // Another minute starts at the top with nothing expanded; the same minute keeps both.
    void setMinute(const QString& minuteId, const QString& minuteTitle,
                   QList<MeetingMinuteMember> members);
    // Room around the cards (the bottom leaves room for a floating button over the list) and
    // the gap between two cards.
    void setMetrics(QMargins padding, int gap);

    PositionedList* list() const { return list_; }
    int builtCardCount() const;
    int memberCount() const { return int(members_.size()); }

private:
    QWidget* buildCard(int index, QWidget* recycled);

    ProviderContainer& container_;
    PositionedList* list_;
    QString minuteId_;
    QString minuteTitle_;
    QList<MeetingMinuteMember> members_;
    QSet<QString> expanded_;
    QMargins padding_{16, 16, 16, 16};
    int gap_ = 12;
};
