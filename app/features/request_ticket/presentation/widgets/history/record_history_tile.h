#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ProviderContainer;
class RequestTicketAvatarImages;

// The tile and column both history lists of the ticket and task detail pages are made of.
namespace record_history {

// One run of a history sentence: plain (the on-surface colour) or in its own colour.
struct SentenceSpan {
    QString text;
    std::optional<QColor> color;
    bool operator==(const SentenceSpan&) const = default;
};

// A rounded panel: the actor's avatar (32) at the left; at the right the name (semibold) and
// the time (small, secondary) on one wrapping line, the sentence below them. Painted, with its
// text laid out once per width: a history of hundreds of entries stays cheap to lay out.
class HistoryTile : public QWidget {
    Q_OBJECT
public:
    HistoryTile(ProviderContainer& container, const QString& actorName,
                const std::optional<QString>& actorProfile, const QString& time,
                QList<SentenceSpan> sentence, QWidget* parent = nullptr);
    ~HistoryTile() override;

    const QString& actorName() const { return name_; }
    const QString& timeText() const { return time_; }
    const QList<SentenceSpan>& sentence() const { return sentence_; }
    // The sentence as read, without its colours.
    QString sentenceText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kAvatarSize = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Laid;
    const Laid& laidFor(int width) const;

    ProviderContainer& container_;
    QString name_;
    std::optional<QString> profile_;
    QString time_;
    QList<SentenceSpan> sentence_;
    RequestTicketAvatarImages* images_ = nullptr;
    mutable std::unique_ptr<Laid> laid_;
};

// The tiles one below another, each as wide as the column, 12 apart, no gap above the first.
// It places them itself: a box layout of a few hundred tiles costs more than the tiles.
class TileColumn : public QWidget {
    Q_OBJECT
public:
    explicit TileColumn(QWidget* parent = nullptr);
    // Takes the tile over.
    void addTile(HistoryTile* tile);
    const QList<HistoryTile*>& tiles() const { return tiles_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kGap = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<HistoryTile*> tiles_;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

} // namespace record_history
