#pragma once

#include "shared/theme/app_theme.h"

#include <QByteArray>
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class AsyncValueWidget;
class ElidedLabel;
struct AppThemeData;

// How a board draws its lane headers.
struct BoardLaneHeaderLook {
    int height = 32;
    int dot = 8;
    AppTextStyle title{14, 600};
    int badgeHeight = 20;
    AppTextStyle badge{12, 600};
    // The badge in the lane's colour with white digits; else a neutral disc.
    bool colouredBadge = true;
};

// A lane's header: the lane's dot, its title (one line, elided) and, once the count is
// known, a round badge with it.
class BoardLaneHeader : public QWidget {
    Q_OBJECT
public:
    BoardLaneHeader(QColor colour, std::function<QString(const AppLocalizations&)> title,
                    BoardLaneHeaderLook look = {}, QWidget* parent = nullptr);

    void setCount(std::optional<qint64> count);
    std::optional<qint64> count() const { return count_; }
    QString title() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    int badgeWidth() const;

    QColor colour_;
    std::function<QString(const AppLocalizations&)> titleOf_;
    BoardLaneHeaderLook look_;
    ElidedLabel* title_;
    std::optional<qint64> count_;
};

// A lane without cards: "No data here" inside a dashed outline in the lane's colour.
class BoardEmptyLane : public QWidget {
    Q_OBJECT
public:
    explicit BoardEmptyLane(QColor colour, AppTextStyle text = {14, 500},
                            QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor colour_;
    AppTextStyle style_;
};

// How a board places a lane's box under its header.
struct BoardLaneBoxLook {
    int headerGap = 8;
    int padding = 8;
    qreal border = 1.5;
    qreal radius = 8;
};

// One board column: the header over a rounded box in the lane's wash holding the lane's
// value (the body). The box takes drops of the board's MIME type: the dragged record's id is
// read from it, the lane's `accepts` decides, and while an accepted record hovers the box's
// border takes the lane's ink. Anything else (another type, an id no lane lists) is refused.
class BoardLaneBox : public QWidget {
    Q_OBJECT
public:
    BoardLaneBox(BoardLaneHeader* header, QByteArray mimeType, BoardLaneBoxLook look = {},
                 QWidget* parent = nullptr);

    BoardLaneHeader* header() const { return header_; }
    AsyncValueWidget* body() const { return body_; }
    // True while a drag this lane accepts is held over it.
    bool isDropHighlighted() const { return dropHover_; }
    // Drops the record of `id` here; true when the lane took it.
    bool dropId(const QString& id);

protected:
    // Whether the lane takes the record of `id` (false for an id it does not know).
    virtual bool acceptsId(const QString& id) const = 0;
    // The accepted record of `id` was dropped here.
    virtual void takeId(const QString& id) = 0;
    virtual QColor wash(const AppThemeData& theme) const = 0;
    virtual QColor ink(const AppThemeData& theme) const = 0;
    void setDropHover(bool hover);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::optional<QString> draggedId(const QMimeData* mime) const;

    BoardLaneHeader* header_;
    AsyncValueWidget* body_;
    QByteArray mimeType_;
    BoardLaneBoxLook look_;
    bool dropHover_ = false;
};
