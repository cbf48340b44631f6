#pragma once

#include <QWidget>

class QPainter;

// "Draft" in bold orange on a pale orange pill.
class KnowledgeDraftChip : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeDraftChip(QWidget* parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;

    static constexpr QRgb kOrange = 0xFFFF9800;
    // The chip's look for painted views: its size for a text and a base font, and the
    // chip drawn in a rect of that size.
    static QFont chipFont(const QFont& base);
    static QSize chipSize(const QString& text, const QFont& base);
    static void paint(QPainter& painter, const QRectF& rect, const QString& text,
                      const QFont& base);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
