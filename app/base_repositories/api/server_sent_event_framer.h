#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// One framed server-sent event: its name (none without an "event:" line) and its data lines
// joined by line feeds, as UTF-8 that has been checked. Events whose data is empty are never
// framed.
struct ServerSentEvent {
    std::optional<QString> name;
    QByteArray data;

    bool operator==(const ServerSentEvent&) const = default;
};

// The body of an event stream is not UTF-8.
class ServerSentEventDecodeError : public std::runtime_error {
public:
    ServerSentEventDecodeError() : std::runtime_error("the event stream is not valid UTF-8") {}
};

// The one framing of server-sent events: UTF-8 decoded as bytes arrive (a character split
// across reads is joined, malformed input throws), lines ended by LF, CR LF or a lone CR (a
// CR LF split across reads is one line end), comments ignored, "event:" and "data:" fields
// matched case-sensitively, any other field ignored. No ids, no retry, no default name.
// Malformed text stops the framing where it stands: the events completed before it are
// still given, then failed() is true and nothing more is read.
class ServerSentEventFramer {
public:
    // Appends the events completed by `bytes` to `out`.
    void feed(QByteArrayView bytes, QList<ServerSentEvent>& out);
    // The body ended: a last line without its end and a last event without its empty line
    // are completed; a character cut off at the end is malformed text.
    void finish(QList<ServerSentEvent>& out);
    bool failed() const { return failed_; }

private:
    void handleLine(QByteArrayView line, QList<ServerSentEvent>& out);
    void handleValidLine(QByteArrayView line, QList<ServerSentEvent>& out);
    void completeEvent(QList<ServerSentEvent>& out);
    static void requireUtf8(QByteArrayView bytes);

    // Line ends are ASCII and never inside a UTF-8 sequence, so each line is checked on its
    // own: however the body is cut into reads, the same lines and errors come out.
    QByteArray line_;
    QByteArray data_;
    std::optional<QString> name_;
    // The last name read, so a stream of same-named events decodes it once.
    QByteArray lastNameBytes_;
    QString lastName_;
    bool afterCr_ = false;
    bool failed_ = false;
};
