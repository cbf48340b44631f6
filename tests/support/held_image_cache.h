#pragma once

#include "common_widget/images/image_cache.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// Hands out entries that stay loading until the test gives them bytes.
class HeldImageCache final : public ImageCache {
public:
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        std::shared_ptr<ImageCacheEntry>& entry = entries[url];
        if (!entry) {
            entry = std::make_shared<ImageCacheEntry>(url);
        }
        return entry;
    }
    QHash<QString, std::shared_ptr<ImageCacheEntry>> entries;
};

// Counts the paints of the widgets it is installed on.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
