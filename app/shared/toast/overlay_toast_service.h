#pragma once

#include "shared/toast/toast_overlay_service.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class ToastCard;

// Shows toasts in the overlay of the application's navigator, above every
// route. Before the navigator exists a toast floats as a small window of its
// own over the active window.
class OverlayToastService final : public QObject, public ToastOverlayService {
    Q_OBJECT
public:
    OverlayToastService();
    ~OverlayToastService() override;

    ToastHandle show(const ToastRequest& request) override;
    void dismiss(ToastHandle handle) override;
    bool contains(ToastHandle handle) const override;

    // The widget of a shown toast (tests and screenshots look at it).
    ToastCard* cardOf(ToastHandle handle) const;

    static constexpr int kMargin = 16;

private:
    void place(ToastCard* card);
    void closeByUser(ToastHandle handle);

    QHash<int, QPointer<ToastCard>> cards_;
    int nextId_ = 1;
};
