/*
 * Answers at once with the requested items in order; an empty request therefore looks like a
 * cancelled editor.
 */
#include "features/conversation/presentation/widgets/composer/image_markup_editor_page.h"

QCoro::Task<ImageMarkupResult> ImageMarkupEditorPage::push(ImageMarkupRequest request) {
    ImageMarkupResult result;
    for (const ImageEditItem& item : request.items) {
        result.images.append(EditedImage{item.path, item.name, item.size, item.source});
    }
    co_return result;
}
