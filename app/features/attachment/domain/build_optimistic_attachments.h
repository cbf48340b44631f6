#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>

struct UploadedFile;

// The attachments of a message still being sent, one per uploaded file, in order.
QList<Attachment> buildOptimisticAttachments(const QList<UploadedFile>& files);
