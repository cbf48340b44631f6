#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RequestTicketAvatar;

// The tile and column both history lists of the ticket and task detail pages are made of.
namespace record_history {

// One run of a history sentence: plain (the on-surface colour) or in its own colour.
struct SentenceSpan {
    QString text;
    std::optional<QColor> color;
    bool operator==(const SentenceSpan&) const = default;
};

// A rounded panel: the actor's avatar (32) at the left; at the right the name (semibold) and
// the time (small, secondary) on one wrapping line, the sentence below them.
class HistoryTile : public QWidget {
    Q_OBJECT
public:
    HistoryTile(ProviderContainer& container, const QString& actorName,
                const std::optional<QString>& actorProfile, const QString& time,
                QList<SentenceSpan> sentence, QWidget* parent = nullptr);

    QString actorName() const;
    QString timeText() const;
    const QList<SentenceSpan>& sentence() const { return sentence_; }
    // The sentence as read, without its colours.
    QString sentenceText() const;
    QLabel* sentenceLabel() const { return sentenceLabel_; }
    RequestTicketAvatar* avatar() const { return avatar_; }

    static constexpr int kAvatarSize = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QList<SentenceSpan> sentence_;
    RequestTicketAvatar* avatar_;
    QLabel* name_;
    QLabel* time_;
    QLabel* sentenceLabel_;
};

// The tiles one below another at the column's width, 12 apart, no gap above the first.
class TileColumn : public QWidget {
    Q_OBJECT
public:
    explicit TileColumn(QWidget* parent = nullptr);
    // Takes the tile over.
    void addTile(HistoryTile* tile);
    const QList<HistoryTile*>& tiles() const { return tiles_; }

    static constexpr int kGap = 12;

private:
    QVBoxLayout* column_;
    QList<HistoryTile*> tiles_;
};

} // namespace record_history
