#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

enum class ToastKind { error, success, info };

struct ToastHandle {
    int id = 0;
    bool operator==(const ToastHandle&) const = default;
};

// One line of a toast: its text, pixel size, weight and colour.
struct ToastText {
    QString text;
    int size = 14;
    int weight = 400;
    QColor color;
};

// What a toast looks like and whom it tells about clicks.
struct ToastRequest {
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignRight;
    QColor background;
    int cornerRadius = 5;
    QColor borderColor;
    int borderWidth = 1;
    ToastText title;
    std::optional<ToastText> description;
    QColor foreground;
    QColor primary;
    // An asset path drawn 24 x 24 in the primary colour; empty: the standard
    // icon of the kind.
    QString iconAsset;
    ToastKind kind = ToastKind::info;
    std::function<void(ToastHandle)> onTap;
    std::function<void(ToastHandle)> onClosedByUser;
};

// Shows toasts above the application's screens, without a widget to start
// from. A toast stays until dismissed: by its owner or by the user.
class ToastOverlayService {
public:
    virtual ~ToastOverlayService() = default;

    virtual ToastHandle show(const ToastRequest& request) = 0;
    // Removes the toast at once, without an exit animation; unknown handles
    // are ignored.
    virtual void dismiss(ToastHandle handle) = 0;
    // The toast is still shown.
    virtual bool contains(ToastHandle handle) const = 0;
};
