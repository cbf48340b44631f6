#pragma once

#include "features/conversation/presentation/providers/composer_key.h"

#include <QWidget>

class ProviderContainer;

// The card above the composer's input row for the first link in the text: site, title,
// description and thumbnail, with a close button. Hidden while there is no link, while
// its page is loading, and when the lookup failed or found nothing to show.
class ComposeLinkPreview : public QWidget {
    Q_OBJECT
public:
    ComposeLinkPreview(ProviderContainer& container, ComposerKey key, QWidget* parent = nullptr);
    ~ComposeLinkPreview() override;

private:
    ProviderContainer& container_;
    ComposerKey key_;
};
