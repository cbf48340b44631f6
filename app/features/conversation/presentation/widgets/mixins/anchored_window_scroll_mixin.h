#pragma once

#include <QCoroTask>

#include <optional>

class ItemScrollController;
class MessageNotifier;
class ProviderContainer;
class QObject;
struct ListScrollNotification;
struct LastSeen;
struct MessageState;

// Pages a jumped window of messages as the user scrolls a reversed list (older pages near
// its top, newer pages only once a fling toward the newest ends) and brings the list back
// to the newest messages.
class AnchoredWindowScroll {
public:
    virtual ~AnchoredWindowScroll();

    // Rows within this many of an end of the window load the next page.
    static constexpr int windowEdgeRows = 5;

    void resetWindowPaging();
    void pageWindowOnScroll(int topIndex, int bottomIndex, MessageNotifier& notifier,
                            const MessageState& state);
    void runQueuedNewerPage(const ListScrollNotification& notification);
    void handleAnchoredWindowOpened(const MessageState& next, const MessageState* previous);
    QCoro::Task<void> exitJumpToLatest();

protected:
    explicit AnchoredWindowScroll(ProviderContainer& container);

    virtual int windowDisplayItemCount() const = 0;
    virtual ItemScrollController& windowScrollController() = 0;
    virtual int windowAnchorIndex(const LastSeen& marker) const = 0;
    virtual MessageNotifier* windowNotifier() const = 0;
    // Display index 0 over 400 ms.
    virtual void windowScrollToNewest() = 0;
    // The page; null once it is gone.
    virtual QObject* windowContext() const = 0;

private:
    ProviderContainer& windowContainer_;
    bool olderPageRequested_ = false;
    bool newerPageRequested_ = false;
    bool newerPageQueued_ = false;
    std::optional<int> lastFirstVisibleIndex_;
};
