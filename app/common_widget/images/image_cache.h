#pragma once

#include "framework/state/async_value.h"

#include <QByteArray>
#include <QObject>

#include <memory>

// One picture being fetched or fetched: loading, then the file's bytes or the
// failure message. Every holder of the same URL shares one entry (and one
// download); the entry lives as long as someone holds it.
class ImageCacheEntry : public QObject {
    Q_OBJECT
public:
    explicit ImageCacheEntry(QString url, QObject* parent = nullptr);
    ~ImageCacheEntry() override;

    const QString& url() const { return url_; }
    const AsyncValue<QByteArray>& state() const { return state_; }

    void setState(AsyncValue<QByteArray> state);

signals:
    void changed();

private:
    QString url_;
    AsyncValue<QByteArray> state_;
};

// Where the cached picture views get the file behind a full URL.
class ImageCache {
public:
    virtual ~ImageCache();
    // The shared entry of `url`; fetching starts on the first request.
    virtual std::shared_ptr<ImageCacheEntry> fetch(const QString& url) = 0;
};
