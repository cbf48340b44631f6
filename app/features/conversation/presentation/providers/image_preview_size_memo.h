#pragma once

#include <QHash>
#include <QSizeF>
#include <QString>

#include <optional>

// The sizes image previews were laid out at, so a view can reserve the right box before
// the image has loaded. Keyed by the image's canonical cache address, so addresses that
// differ only in their query (signed links) share one entry. Kept for the session.
class ImagePreviewSizeMemo {
public:
    // Stores only a finite size whose shorter side is at least 1.
    void record(const QSizeF& size, const QString& address);
    std::optional<QSizeF> sizeFor(const QString& address) const;

    qsizetype size() const { return sizes_.size(); }

    // The canonical cache address, or the address itself when it is not a URL.
    static QString keyOf(const QString& address);

private:
    QHash<QString, QSizeF> sizes_;
};
