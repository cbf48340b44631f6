#pragma once

#include "features/notification/domain/entities/notification_item.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Navigator;
class PopupEntrance;
class ProviderContainer;

// Around the whole application: the app and, above it in the bottom-left corner, the card of
// the notification that just arrived. Tapping a card marks it read and opens what it is
// about; its close button only marks it read.
class NotificationPopupOverlayHost : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "NotificationPopupOverlayHost";
    static constexpr int kInset = 20;
    static constexpr int kMaxWidth = 420;

    // Opens a tapped notification from the root navigator.
    using OpenHandler = std::function<void(Navigator& navigator, ProviderContainer& container,
                                           const NotificationItem& item)>;

    NotificationPopupOverlayHost(ProviderContainer* container, QWidget* child,
                                 QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Follows the session's container across resets.
    void setContainer(ProviderContainer* container);
    // What a tap opens; without one a tap only marks read (and says so in the log).
    void setOpenHandler(OpenHandler handler);

    // The card's width for a window `windowWidth` wide: 40 less, within 0 ... 420.
    static int anchorWidth(int windowWidth);
    // The placed card (its entrance); null while none shows.
    PopupEntrance* anchor() const;
    std::optional<NotificationItem> shownItem() const { return shown_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showItem(const std::optional<NotificationItem>& item);
    void place();
    void close(const QString& id);
    void openDetail(const NotificationItem& item);

    QWidget* child_;
    ProviderContainer* container_ = nullptr;
    QObject* subscription_ = nullptr;
    OpenHandler openHandler_;
    QPointer<PopupEntrance> anchor_;
    std::optional<NotificationItem> shown_;
};
