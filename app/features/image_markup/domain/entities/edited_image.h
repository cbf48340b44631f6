#pragma once

#include "features/attachment/domain/entities/file_source.h"

#include <QString>

// One image as the markup editor hands it back: the file to send (the source itself when
// untouched), its name, size in bytes and where it came from.
struct EditedImage {
    QString path;
    QString name;
    qint64 size = 0;
    FileSource source = FileSource::gallery;

    bool operator==(const EditedImage&) const = default;
};
