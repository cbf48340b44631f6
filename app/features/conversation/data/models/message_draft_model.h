#pragma once

#include "features/conversation/domain/entities/message_draft.h"

class QJsonObject;

struct MessageDraftModel : MessageDraft {
    // A "data" object is read instead. Throws JsonShapeError when a key holds a value of
    // another kind than text (lists and dates are read leniently).
    static MessageDraftModel fromJson(const QJsonObject& json);
    MessageDraft toEntity() const { return *this; }
};
