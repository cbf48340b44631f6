#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QSvgRenderer;

// How a picture is scaled into its box.
enum class CommonSvgFit { contain, cover, fill };

// Draws a vector icon or illustration from the assets ("assets/svgs/x.svg")
// or from an address beginning with "http", optionally tinted in one colour.
// An empty path draws nothing and takes no space.
class CommonSvg : public QWidget {
    Q_OBJECT
public:
    explicit CommonSvg(const QString& iconPath = QString(), QWidget* parent = nullptr);
    // Convenience: a fixed-size icon tinted in `color` (invalid = own colours).
    CommonSvg(const QString& iconPath, qreal width, qreal height, const QColor& color = QColor(),
              QWidget* parent = nullptr);
    ~CommonSvg() override;

    QString iconPath() const { return iconPath_; }
    void setIconPath(const QString& iconPath);
    // Unset: the picture's own size in that direction.
    void setWidth(std::optional<qreal> width);
    void setHeight(std::optional<qreal> height);
    void setSize(qreal width, qreal height);
    void setFit(CommonSvgFit fit);
    // Invalid: no tint given.
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    // Without a colour, tint with the theme's title colour.
    void setUseThemeColor(bool useThemeColor);

    // The tint in effect: the colour, else the title colour when asked, else none.
    QColor effectiveColor() const;
    // True once a picture (asset or downloaded) is ready to draw.
    bool hasPicture() const;
    // True while a network picture is being fetched.
    bool isLoading() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Draws `iconPath`'s picture (asset or an already fetched network picture)
    // into `rect` of a painter, for painted views that hold no widgets.
    static void paint(QPainter& painter, const QRectF& rect, const QString& iconPath,
                      const QColor& tint = QColor(), CommonSvgFit fit = CommonSvgFit::contain);

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void load();
    void fetch(const QString& url);

    QString iconPath_;
    std::optional<qreal> width_;
    std::optional<qreal> height_;
    CommonSvgFit fit_ = CommonSvgFit::contain;
    QColor color_;
    bool useThemeColor_ = false;
    std::shared_ptr<QSvgRenderer> renderer_;
};
