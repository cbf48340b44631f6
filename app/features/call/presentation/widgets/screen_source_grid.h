#pragma once

#include "features/call/domain/entities/screen_source.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// The screens and windows as painted tiles, at most 180 wide and 1.2 times as wide as high,
// 12 apart: the thumbnail (decoded off the UI thread at most 320 px wide, the previous picture
// kept while a new one decodes; the share icon when there is none) and the name. A tap selects.
class ScreenSourceGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal maxTileWidth = 180;
    static constexpr qreal tileGap = 12;

    explicit ScreenSourceGrid(std::function<void(const QString& id)> onSelect,
                              QWidget* parent = nullptr);

    void setSources(const QList<ScreenSource>& sources);
    void setSelected(const std::optional<QString>& id);

    // The tile of each source in this widget's coordinates, for a width.
    QList<QRectF> tileRects(qreal width) const;
    // Whether a decoded picture stands for the source (else the placeholder shows).
    bool hasPicture(const QString& id) const;
    std::optional<QString> selected() const { return selected_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void pictureDecoded(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void decode(const ScreenSource& source);

    std::function<void(const QString&)> onSelect_;
    QList<ScreenSource> sources_;
    std::optional<QString> selected_;
    QHash<QString, QImage> pictures_;
    // The bytes each picture (or its decode under way) was made from.
    QHash<QString, QByteArray> decodedFrom_;
};
