#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

struct Attachment;

// A video's first frame (JPEG) and its length as the player knew it then. The empty
// poster has neither.
struct VideoPoster {
    std::optional<QByteArray> bytes;
    std::optional<std::chrono::microseconds> duration;

    qint64 byteCount() const { return bytes ? bytes->size() : 0; }
    bool operator==(const VideoPoster&) const = default;
};

// What a player may be given for a video attachment: the local path of a message still
// being sent, else an http(s) address (a stored path under the content host). Empty when
// the attachment names anything else (another scheme, a local path from the server, a
// stored path without a content host): such a source is never opened.
QString videoSourceOf(const Attachment& attachment);

// The poster of one source: from the session's cache, else captured by a muted player of
// its own (one capture at a time; the empty poster when it fails or stalls).
class VideoPosterNotifier : public AsyncNotifier<VideoPoster> {
public:
    static constexpr const char* logName = "VideoPosterNotifier";

    explicit VideoPosterNotifier(QString source) : source_(std::move(source)) {}

protected:
    QCoro::Task<VideoPoster> build(Ref& ref) override;

private:
    QString source_;
};

// Keyed by videoSourceOf(attachment); an empty key is the empty poster at once.
extern const AsyncNotifierProviderFamily<VideoPosterNotifier, QString> videoPosterProvider;
