#include "base_repositories/api/server_sent_event_framer.h"

#include <cstring>

void ServerSentEventFramer::feed(QByteArrayView bytes, QList<ServerSentEvent>& out) {
    if (failed_) {
        return;
    }
    const char* chars = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    if (afterCr_ && size > 0) {
        afterCr_ = false;
        if (chars[0] == '\n') {
            i = 1;
        }
    }
    while (i < size && !failed_) {
        qsizetype end = i;
        while (end < size && chars[end] != '\n' && chars[end] != '\r') {
            ++end;
        }
        if (end == size) {
            line_.append(chars + i, end - i);
            break;
        }
        if (line_.isEmpty()) {
            handleLine(QByteArrayView(chars + i, end - i), out);
        } else {
            line_.append(chars + i, end - i);
            handleLine(line_, out);
            line_.resize(0);
        }
        if (chars[end] == '\r') {
            if (end + 1 == size) {
                afterCr_ = true;
            } else if (chars[end + 1] == '\n') {
                ++end;
            }
        }
        i = end + 1;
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
    if (!failed_) {
        completeEvent(out);
    }
}

QString ServerSentEventFramer::decode(QByteArrayView bytes) {
    QString text = decoder_(bytes);
    if (decoder_.hasError()) {
        throw ServerSentEventDecodeError();
    }
    return text;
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
    } else if (line.startsWith("data:")) {
        QByteArrayView value = line.sliced(5);
        if (value.startsWith(' ')) {
            value = value.sliced(1);
        }
        if (!data_.isEmpty()) {
            data_.append(QLatin1Char('\n'));
        }
        data_.append(decode(value));
    } else if (line.startsWith("event:")) {
        name_ = decode(line.sliced(6)).trimmed();
    } else {
        // Comments and other fields are dropped, but they must still be UTF-8.
        decode(line);
    }
}

void ServerSentEventFramer::completeEvent(QList<ServerSentEvent>& out) {
    if (!data_.isEmpty()) {
        out.append(ServerSentEvent{name_, data_});
    }
    data_.resize(0);
    name_.reset();
}
