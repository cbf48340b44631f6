#pragma once

#include "framework/state/notifier.h"

#include <QHash>
#include <QString>

// The session's map from upload id to the image source that draws it: an `imageUrl` of the
// server, the address an upload returned, or a PNG this session's editor wrote. Template
// bodies hold only the upload id, so this is what lets their images be shown. Entries are
// never removed while the session lasts; a later entry for the same id wins.
class SignatureUploadCache : public Notifier<QHash<QString, QString>> {
public:
    void put(const QString& uploadId, const QString& source);
    // An empty map changes nothing.
    void putAll(const QHash<QString, QString>& entries);

protected:
    QHash<QString, QString> build(Ref&) override { return {}; }
};
