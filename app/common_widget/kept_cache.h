#pragma once

#include "shared/theme/theme_controller.h"

#include <QCache>
#include <QObject>

#include <algorithm>
#include <utility>

// What a kind of widget keeps of earlier work (a drawn picture, a text's measures) for the
// next one that needs the same: bounded by a total cost (bytes or entries, as the kind
// chooses), the least recently used going first. What is kept was made for one theme, so a
// theme change drops it all; a kind whose values are drawn at a device pixel ratio says so
// with useRatio, and a new ratio drops what was drawn at the old one.
// One instance per kind, on the UI thread.
template <typename Key, typename T> class KeptCache {
public:
    explicit KeptCache(qsizetype maxCost) : kept_(maxCost) {
        themeWatch_ = QObject::connect(&ThemeController::instance(), &ThemeController::themeChanged,
                                       [this] { clear(); });
    }
    ~KeptCache() { QObject::disconnect(themeWatch_); }
    KeptCache(const KeptCache&) = delete;
    KeptCache& operator=(const KeptCache&) = delete;

    // The ratio the values about to be looked up or kept are drawn at.
    void useRatio(qreal ratio) {
        if (ratio != ratio_) {
            clear();
            ratio_ = ratio;
        }
    }

    // The value kept for `key`, now the most recently used; null when none is.
    const T* find(const Key& key) const { return kept_.object(key); }

    // Keeps `value` for `key`, in place of any kept before, and returns it, valid until the
    // next keep or clear. A value costing more than the whole bound is kept alone.
    const T& keep(const Key& key, T value, qsizetype cost = 1) {
        cost = std::clamp<qsizetype>(cost, 0, kept_.maxCost());
        kept_.insert(key, new T(std::move(value)), cost);
        return *kept_.object(key);
    }

    void clear() { kept_.clear(); }

    qsizetype size() const { return kept_.size(); }
    qsizetype totalCost() const { return kept_.totalCost(); }
    qsizetype maxCost() const { return kept_.maxCost(); }

private:
    QCache<Key, T> kept_;
    qreal ratio_ = 0;
    QMetaObject::Connection themeWatch_;
};
