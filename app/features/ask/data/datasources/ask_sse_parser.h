#pragma once

#include "features/ask/domain/entities/ask_stream_chunk.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ask {

// Reads one framed event of the company assistant's answer stream.
class AskSseParser {
public:
    // None for empty data, data that is not a JSON object, a missing or unknown event name.
    // A member of the wrong type throws JsonShapeError: the stream fails.
    static std::optional<AskStreamChunk> parseEvent(const std::optional<QString>& event,
                                                    const QByteArray& data);
};

} // namespace ask
