#pragma once

#include <QWidget>

class QPainter;

// A department's initials in white on the avatar colour of its name: a rounded square
// (header tiles) or a circle (the breadcrumb).
class DepartmentInitialsTile : public QWidget {
    Q_OBJECT
public:
    enum class Shape { roundedSquare, circle };

    DepartmentInitialsTile(const QString& name, const QString& initials, int side, Shape shape,
                           int fontPixels, QWidget* parent = nullptr);

    void setDepartment(const QString& name, const QString& initials);
    QString initials() const { return initials_; }

    // The same drawing on any painter (the chart's cards paint theirs).
    static void paintTile(QPainter& painter, const QRectF& box, const QString& name,
                          const QString& initials, qreal cornerRadius, int fontPixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString initials_;
    Shape shape_;
    int fontPixels_;
};
