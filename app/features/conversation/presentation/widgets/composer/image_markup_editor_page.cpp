#include "features/conversation/presentation/widgets/composer/image_markup_editor_page.h"

QCoro::Task<ImageMarkupResult> ImageMarkupEditorPage::push(ImageMarkupRequest request) {
    ImageMarkupResult result;
    for (const ImageEditItem& item : request.items) {
        result.images.append(EditedImage{item.localPath, item.fileName, item.size, sourceOf(item)});
    }
    co_return result;
}

FileSource ImageMarkupEditorPage::sourceOf(const ImageEditItem& item) {
    if (item.source == QLatin1String("camera")) {
        return FileSource::camera;
    }
    if (item.source == QLatin1String("file")) {
        return FileSource::file;
    }
    if (item.source == QLatin1String("document")) {
        return FileSource::document;
    }
    return FileSource::gallery;
}

QString ImageMarkupEditorPage::sourceName(FileSource source) {
    switch (source) {
    case FileSource::camera:
        return QStringLiteral("camera");
    case FileSource::file:
        return QStringLiteral("file");
    case FileSource::document:
        return QStringLiteral("document");
    case FileSource::gallery:
        break;
    }
    return QStringLiteral("gallery");
}
