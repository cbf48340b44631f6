#include "features/knowledge/domain/entities/knowledge.h"

QList<UploadedFile> Knowledge::imageAttachments() const {
    QList<UploadedFile> images;
    for (const UploadedFile& file : attachments) {
        if (file.type == FileType::image) {
            images.append(file);
        }
    }
    return images;
}

QList<UploadedFile> Knowledge::fileAttachments() const {
    QList<UploadedFile> files;
    for (const UploadedFile& file : attachments) {
        if (file.type != FileType::image) {
            files.append(file);
        }
    }
    return files;
}
