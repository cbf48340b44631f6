#pragma once

#include "framework/navigation/route.h"

#include <QColor>

class ModalBarrier;
class QSize;

// A route shown over a dimming barrier that blocks input to the routes below,
// which stay visible. Subclasses decide where the content goes.
class ModalRoute : public Route {
    Q_OBJECT
public:
    // Takes ownership of `content`.
    explicit ModalRoute(QWidget* content, const QString& name = {}, const QVariant& arguments = {});
    ~ModalRoute() override;

    bool isModal() const override { return true; }
    QWidget* content() const;

    // A dismissible route closes (asking its guard) on a barrier click or Escape.
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }
    bool isDismissible() const { return dismissible_; }

    void setBarrierColor(const QColor& color);
    const QColor& barrierColor() const { return barrierColor_; }

    // Asks the guard, then pops this route with a null result.
    void dismiss();

protected:
    QWidget* createView() override;
    void layoutView(const QRect& area, qreal progress) override;
    // Where the content sits inside `area` at transition `progress`.
    virtual QRect contentGeometry(const QRect& area, qreal progress) const = 0;
    // The content's size hint within its minimum and maximum size.
    QSize preferredContentSize() const;

private:
    friend class ModalBarrier;
    void barrierClicked();
    void contentResized();

    QPointer<QWidget> content_;
    QPointer<ModalBarrier> barrier_;
    QColor barrierColor_{0, 0, 0, 110};
    bool dismissible_ = true;
};
