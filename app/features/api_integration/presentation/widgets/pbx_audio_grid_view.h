#pragma once

#include "features/api_integration/domain/entities/call_sound.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppLoadingIndicator;

// One tile of the audio library: an uploaded sound or a pending local file.
struct PbxAudioCard {
    // The sound's name or the pending file's path; also the preview key.
    QString key;
    // The pending file's path; none for an uploaded sound (downloaded on demand).
    std::optional<QString> localPath;
    QString title;
    std::optional<QString> subtitle;
    std::optional<PbxAudioFormat> format;
    bool canRemove = false;
    bool removing = false;
    bool playing = false;
    bool loading = false;
    std::optional<double> progress;

    bool operator==(const PbxAudioCard&) const = default;
};

// The library's tiles as one painted view: one column, two from 520 px, 8 px gaps, 58 px
// tiles. Play and remove are found by geometry; screen readers see each tile as a list
// item named by its title with "Play" and "Remove" as its actions.
class PbxAudioGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 58;
    static constexpr int kGap = 8;
    static constexpr int kTwoColumnsFrom = 520;
    static constexpr QRgb kWavColor = 0xFF4BBFEB;
    static constexpr QRgb kMp3Color = 0xFFE8457C;

    enum class Hit { none, play, remove };

    explicit PbxAudioGridView(QWidget* parent = nullptr);

    void setCards(QList<PbxAudioCard> cards);
    const QList<PbxAudioCard>& cards() const { return cards_; }
    void setOnPlay(std::function<void(const PbxAudioCard&)> onPlay) { onPlay_ = std::move(onPlay); }
    void setOnRemove(std::function<void(const PbxAudioCard&)> onRemove) {
        onRemove_ = std::move(onRemove);
    }

    static int columnsFor(int width) { return width >= kTwoColumnsFrom ? 2 : 1; }
    int columns() const { return columnsFor(width()); }
    QRect tileRect(int index) const;
    QRect playRect(int index) const;
    QRect removeRect(int index) const;
    // The tile and the part of it under `point`.
    std::pair<int, Hit> hitAt(const QPoint& point) const;
    // Runs what a click on that part of the tile does; a remove without an action does nothing.
    void activate(int index, Hit hit);
    // Every tile is on screen (the page scrolls, not the grid).
    std::pair<int, int> visibleRows() const { return {0, int(cards_.size())}; }
    int focusedIndex() const { return focused_; }
    QString actionName(Hit hit) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeSpinners();
    void paintTile(QPainter& painter, int index) const;

    QList<PbxAudioCard> cards_;
    std::function<void(const PbxAudioCard&)> onPlay_;
    std::function<void(const PbxAudioCard&)> onRemove_;
    QList<QPointer<AppLoadingIndicator>> spinners_;
    // Which tiles carry spinners, and where: progress ticks leave them spinning.
    QString spinnersFor_;
    int focused_ = 0;
};
