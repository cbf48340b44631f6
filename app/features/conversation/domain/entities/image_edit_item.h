#pragma once

#include <QString>

// One image of the image markup editor, as the viewer hands it to a composer. Only the
// record for now: the editor that fills the editing fields comes with the image viewer.
struct ImageEditItem {
    QString localPath;
    QString fileName;
    qint64 size = 0;
    QString source;

    bool operator==(const ImageEditItem&) const = default;
};
