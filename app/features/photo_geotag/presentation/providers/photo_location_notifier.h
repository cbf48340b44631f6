#pragma once

#include "features/photo_geotag/domain/geo_stamp.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The GPS stamp of one photo, keyed by a local path or by the address of a remote file
// (fetched through the file cache, so a second look reads the cached copy). None for a
// missing file, a failed download or a photo without usable GPS tags.
class PhotoLocationNotifier : public AsyncNotifier<std::optional<GeoStamp>> {
public:
    static constexpr char logName[] = "PhotoLocationNotifier";

    explicit PhotoLocationNotifier(const QString& key) : key_(key) {}

    // Blocking: the stamp of a file on disk. Safe on any thread.
    static std::optional<GeoStamp> readStamp(const QString& path);

protected:
    QCoro::Task<std::optional<GeoStamp>> build(Ref& ref) override;

private:
    QString key_;
};
