/*
 * Cuts a byte stream into lines and gathers their fields until an empty line completes an event.
 * feed() keeps an unfinished line in `line_` between calls, handleLine() turns a decoding error
 * into the `failed_` flag, and completeEvent() gives the collected data out. Call feed() with the
 * reads in order, then finish() once to flush what is left.
 */
#include "base_repositories/api/server_sent_event_framer.h"

#include <cstring>

namespace {

// Field names compared in place: these run once per line.
bool sseLineStarts(QByteArrayView line, const char (&field)[6]) {
    return line.size() >= 5 && line[0] == field[0] && line[1] == field[1] && line[2] == field[2] &&
           line[3] == field[3] && line[4] == field[4];
}

bool sseLineStartsWithEvent(QByteArrayView line) {
    return line.size() >= 6 && line[0] == 'e' && line[1] == 'v' && line[2] == 'e' &&
           line[3] == 'n' && line[4] == 't' && line[5] == ':';
}

} // namespace

void ServerSentEventFramer::feed(QByteArrayView bytes, QList<ServerSentEvent>& out) {
    if (failed_) {
        return;
    }
    const char* chars = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // The last read ended in CR, so an LF opening this one belongs to the same line end. Taken as
    // a line of its own it would be empty and complete the event too early. An empty read leaves
    // the flag up.
    if (afterCr_ && size > 0) {
        afterCr_ = false;
        if (chars[0] == '\n') {
            i = 1;
        }
    }
    // Lines end at LF almost always: the next CR is searched for once and again only after
    // it has been passed.
    qsizetype crAt = -1;
    while (i < size && !failed_) {
        if (crAt < i) {
            const auto* cr =
                static_cast<const char*>(std::memchr(chars + i, '\r', size_t(size - i)));
            crAt = cr ? cr - chars : size;
        }
        // The LF search stops at the next CR, so `end` is whichever comes first, or `size` when
        // neither is there.
        const auto* lf = static_cast<const char*>(std::memchr(chars + i, '\n', size_t(crAt - i)));
        const qsizetype end = lf ? lf - chars : crAt;
        if (end == size) {
            line_.append(chars + i, end - i);
            break;
        }
        // A line that lies whole in this read is handled in place, without a copy.
        if (line_.isEmpty()) {
            handleLine(QByteArrayView(chars + i, end - i), out);
        } else {
            line_.append(chars + i, end - i);
            handleLine(line_, out);
            line_.resize(0);
        }
        qsizetype next = end + 1;
        if (chars[end] == '\r') {
            if (next == size) {
                afterCr_ = true;
            } else if (chars[next] == '\n') {
                ++next;
            }
        }
        i = next;
    }
}

void ServerSentEventFramer::finish(QList<ServerSentEvent>& out) {
    if (failed_) {
        return;
    }
    if (!line_.isEmpty()) {
        const QByteArray last = line_;
        line_.resize(0);
        handleLine(last, out);
    }
    // A malformed last line must not release the event it belongs to.
    if (!failed_) {
        completeEvent(out);
    }
}

void ServerSentEventFramer::requireUtf8(QByteArrayView bytes) {
    if (!bytes.isValidUtf8()) {
        throw ServerSentEventDecodeError();
    }
}

void ServerSentEventFramer::handleLine(QByteArrayView line, QList<ServerSentEvent>& out) {
    try {
        handleValidLine(line, out);
    } catch (const ServerSentEventDecodeError&) {
        failed_ = true;
    }
}

void ServerSentEventFramer::handleValidLine(QByteArrayView line, QList<ServerSentEvent>& out) {
    if (line.isEmpty()) {
        completeEvent(out);
    } else if (sseLineStarts(line, "data:")) {
        QByteArrayView value = line.sliced(5);
        // One space at most is removed: two spaces after the colon leave one in the value.
        if (value.startsWith(' ')) {
            value = value.sliced(1);
        }
        requireUtf8(value);
        // The lines "data: a" and "data: b" give a and b with one line feed between them and none
        // at the end.
        if (!data_.isEmpty()) {
            data_.append('\n');
        }
        data_.append(value);
    } else if (sseLineStartsWithEvent(line)) {
        const QByteArrayView value = line.sliced(6);
        requireUtf8(value);
        // Unlike data, a name loses the white space on both sides.
        const QByteArrayView name = value.trimmed();
        if (name.size() != lastNameBytes_.size() || name != lastNameBytes_) {
            lastNameBytes_ = name.toByteArray();
            lastName_ = QString::fromUtf8(name);
        }
        name_ = lastName_;
    } else {
        // Comments and other fields are dropped, but they must still be UTF-8.
        requireUtf8(line);
    }
}

void ServerSentEventFramer::completeEvent(QList<ServerSentEvent>& out) {
    if (!data_.isEmpty()) {
        out.append(ServerSentEvent{name_, std::move(data_)});
        data_ = QByteArray();
    }
    // Dropped even when there was no data, or the name would pass to the next event.
    name_.reset();
}
