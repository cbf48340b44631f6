#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class AppLoadingIndicator;
class CommonSvg;
class QLabel;

// One row of a reader's pop-up menu: a 20 × 20 box with the icon, or a spinner while the
// row's action runs, then the label on one line.
class ReaderMenuRow : public QWidget {
    Q_OBJECT
public:
    ReaderMenuRow(const QString& iconPath, const QString& label, bool busy = false,
                  QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void elide();

    QString label_;
    bool busy_ = false;
    CommonSvg* icon_;
    AppLoadingIndicator* spinner_;
    QLabel* text_;
};

// The look of a reader's pop-up menus: the theme's menu background, and corners of radius 8
// with a border in the theme's menu border colour.
struct ReaderMenuSurface {
    QColor background;
    QColor border;
    qreal cornerRadius = 8;
};

ReaderMenuSurface readerMenuSurface(const QWidget* context);
