#include "features/conversation/presentation/widgets/composer/compose_link_preview.h"

ComposeLinkPreview::ComposeLinkPreview(ProviderContainer& container, ComposerKey key,
                                       QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    hide();
}

ComposeLinkPreview::~ComposeLinkPreview() = default;
