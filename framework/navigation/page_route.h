#pragma once

#include "framework/navigation/route.h"

// A full page: once it has arrived it covers the routes below, which stay
// alive (hidden) until they are popped. Slides in from the right.
class PageRoute : public Route {
    Q_OBJECT
public:
    // Takes ownership of `page`.
    explicit PageRoute(QWidget* page, const QString& name = {}, const QVariant& arguments = {});
    ~PageRoute() override;

    QWidget* page() const;

protected:
    QWidget* createView() override;
    void layoutView(const QRect& area, qreal progress) override;

private:
    QPointer<QWidget> page_;
};
