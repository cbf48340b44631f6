/*
 * Reads the last seen marker from JSON and turns a parsed message page into its domain entity. The
 * marker is all or nothing: without both an id and a readable time there is none, and toEntity()
 * then leaves the page's own marker unset.
 */
#include "features/conversation/data/models/message_list_response.h"

#include "core/types/json_fields.h"

std::optional<LastSeenModel> LastSeenModel::fromJson(const QJsonObject& json) {
    const QJsonValue id = json.value(QLatin1String("message_id"));
    const QJsonValue time = json.value(QLatin1String("message_created_at"));
    if (json_fields::isMissing(id) || !time.isString()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> parsed = json_fields::parseIsoDateTime(time.toString());
    if (!parsed) {
        return std::nullopt;
    }
    LastSeenModel model;
    model.messageId = json_fields::textOf(id);
    model.messageTime = *parsed;
    return model;
}

PageMeta MessageListResponse::singlePageMeta() {
    PageMeta meta;
    // Page 1 of 1 tells a pager there is nothing further to load. The zeros below do not count the
    // rows, so total stays 0 even when messages came.
    meta.currentPage = 1;
    meta.lastPage = 1;
    meta.perPage = 0;
    meta.total = 0;
    return meta;
}

PaginatedMessages MessageListResponse::toEntity() const {
    PaginatedMessages page;
    page.messages.reserve(messages.size());
    for (const ChatMessageModel& message : messages) {
        page.messages.append(message);
    }
    page.meta = meta;
    if (lastSeen) {
        page.lastSeen = lastSeen->toEntity();
    }
    return page;
}
