#pragma once

#include <QWidget>

// The read-only tag pill of announcement cards and details.
class AnnouncementTagChip : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementTagChip(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    QSize sizeHint() const override;

    // The same pill for painted cards: its size for `base` (the font it stands in), and drawn
    // into `box`.
    static QSize sizeFor(const QString& name, const QFont& base);
    static void paint(QPainter& painter, const QRectF& box, const QString& name, const QFont& base,
                      const QColor& rim, const QColor& ink);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
};
