#pragma once

#include "utils/layout/zoom_drawer_controller.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVariantAnimation;

// The sliding drawer of the narrow layout: the menu lies underneath and the
// main screen slides right to uncover it. While open, a tap on the uncovered
// main screen or Escape closes it.
class AppZoomDrawer : public QWidget, public DrawerState {
    Q_OBJECT
public:
    // Takes ownership of both screens.
    AppZoomDrawer(QWidget* menuScreen, QWidget* mainScreen, QWidget* parent = nullptr);
    ~AppZoomDrawer() override;

    // The nearest drawer that contains `widget`, or null.
    static AppZoomDrawer* of(const QWidget* widget);

    // Binds this drawer to `controller` (unbinding from the previous one).
    void setController(std::shared_ptr<ZoomDrawerController> controller);
    ZoomDrawerController* controller() const { return controller_.get(); }

    DrawerStatus status() const override { return status_; }
    bool open() override;
    bool close() override;
    QString typeName() const override { return QStringLiteral("AppZoomDrawer"); }

    QWidget* menuScreen() const { return menu_; }
    QWidget* mainScreen() const { return main_; }

    // 0 closed, 1 open. Setting it stops a running slide and settles the status.
    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    // 0 moves at once.
    void setSlideDuration(int ms) { durationMs_ = ms; }
    // How far the main screen moves when open.
    int slideWidth() const;
    // Slide by this share of the drawer's width, without the usual cap (unset: the default).
    void setSlideFraction(std::optional<qreal> fraction);

    static constexpr int kSlideMs = 250;

signals:
    void statusChanged(DrawerStatus status);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool slideTo(qreal target);
    void setStatus(DrawerStatus status);
    void place();

    QWidget* menu_;
    QWidget* main_;
    QWidget* scrim_;
    QVariantAnimation* animation_;
    std::shared_ptr<ZoomDrawerController> controller_;
    DrawerStatus status_ = DrawerStatus::closed;
    qreal progress_ = 0;
    int durationMs_ = kSlideMs;
    std::optional<qreal> slideFraction_;
};
