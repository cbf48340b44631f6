#pragma once

#include "framework/state/async_value.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class ImageCache;
class TimeSource;

// Where the picture of one image embed comes from. The server writes template bodies and
// image addresses, so its texts are never opened as local files: only a PNG this session's
// editor wrote (reached through the upload cache, inside the private temporary folder) is
// read from disk; an upload id the cache does not know is broken; anything else is a server
// address under the content host.
struct SignatureImageTarget {
    enum class Kind { broken, localFile, network };
    Kind kind = Kind::broken;
    QString location;

    bool operator==(const SignatureImageTarget&) const = default;
};

SignatureImageTarget resolveSignatureImage(const QString& source,
                                           const QHash<QString, QString>& uploadCache);

// One decoded picture: loading, then the image (at most 660 pixels wide) or a failure.
class SignatureImageEntry : public QObject {
    Q_OBJECT
public:
    explicit SignatureImageEntry(QObject* parent = nullptr) : QObject(parent) {}

    const AsyncValue<QImage>& state() const { return state_; }
    void setState(AsyncValue<QImage> state);

signals:
    void changed();

private:
    AsyncValue<QImage> state_;
};

// The decoded pictures of template images for the session, one entry per target, shared by
// every editor, preview and capture. Network pictures come through the picture cache (and so
// through the file cache).
class SignatureImageStore {
public:
    static constexpr char logName[] = "SignatureImageStore";
    // Pictures are decoded to this width, never enlarged.
    static constexpr int decodeWidth = 660;

    explicit SignatureImageStore(std::shared_ptr<ImageCache> network);
    ~SignatureImageStore();

    std::shared_ptr<SignatureImageEntry> entry(const SignatureImageTarget& target);
    // Waits until the entry is loaded or failed, for at most `timeoutMs`; false when it failed
    // or ran out of time.
    static QCoro::Task<bool> whenLoaded(std::shared_ptr<SignatureImageEntry> entry,
                                        TimeSource& time, std::int64_t timeoutMs);

    // Local files read so far (tests check that server texts never reach the disk).
    int localFileReads() const { return localFileReads_; }

    // The image decoded as the embeds draw it.
    static QImage decode(const QByteArray& bytes);

private:
    void loadLocal(std::shared_ptr<SignatureImageEntry> entry, QString path);
    void loadNetwork(std::shared_ptr<SignatureImageEntry> entry, QString url);

    std::shared_ptr<ImageCache> network_;
    QHash<QString, std::shared_ptr<SignatureImageEntry>> entries_;
    int localFileReads_ = 0;
};
