#pragma once

#include "features/notification/domain/entities/notification_item.h"

#include <QList>
#include <QString>

#include <optional>

struct NotificationListStateChanges;

// What the client knows of the user's notifications: the loaded pages, newest first, the
// paging position and the unread count of the badge.
struct NotificationListState {
    bool isLoading = false;
    bool isLoadingMore = false;
    bool isMarkingAllRead = false;
    QList<NotificationItem> items;
    // The last failed load, mark-read or mark-all-read.
    std::optional<QString> error;
    // The last failed further page; paging stops until it is retried.
    std::optional<QString> loadMoreError;
    int currentPage = 0;
    int lastPage = 1;
    // The backend's total plus the notifications received since.
    int total = 0;
    bool hasMore = false;
    int unreadCount = 0;

    // A clear flag wins over a value given with it.
    NotificationListState copyWith(const NotificationListStateChanges& changes) const;

    friend bool operator==(const NotificationListState&, const NotificationListState&) = default;
};

struct NotificationListStateChanges {
    std::optional<bool> isLoading;
    std::optional<bool> isLoadingMore;
    std::optional<bool> isMarkingAllRead;
    std::optional<QList<NotificationItem>> items;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;
    std::optional<int> currentPage;
    std::optional<int> lastPage;
    std::optional<int> total;
    std::optional<bool> hasMore;
    std::optional<int> unreadCount;
    bool clearError = false;
    bool clearLoadMoreError = false;
};

inline NotificationListState
NotificationListState::copyWith(const NotificationListStateChanges& c) const {
    NotificationListState next = *this;
    const auto take = [](auto& field, const auto& change) {
        if (change) {
            field = *change;
        }
    };
    take(next.isLoading, c.isLoading);
    take(next.isLoadingMore, c.isLoadingMore);
    take(next.isMarkingAllRead, c.isMarkingAllRead);
    take(next.items, c.items);
    if (c.error) {
        next.error = c.error;
    }
    if (c.loadMoreError) {
        next.loadMoreError = c.loadMoreError;
    }
    take(next.currentPage, c.currentPage);
    take(next.lastPage, c.lastPage);
    take(next.total, c.total);
    take(next.hasMore, c.hasMore);
    take(next.unreadCount, c.unreadCount);
    if (c.clearError) {
        next.error.reset();
    }
    if (c.clearLoadMoreError) {
        next.loadMoreError.reset();
    }
    return next;
}
