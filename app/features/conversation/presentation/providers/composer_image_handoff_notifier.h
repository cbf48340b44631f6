#pragma once

#include "features/image_markup/domain/entities/image_edit_item.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QList>
#include <QString>

#include <optional>

// Carries images the user chose to edit in the image viewer over to the composer of the
// same conversation, which takes them (and acknowledges) when it sees them.
class ComposerImageHandoffNotifier : public Notifier<std::optional<QList<ImageEditItem>>> {
public:
    explicit ComposerImageHandoffNotifier(const QString&) {}

    // An empty list hands nothing over.
    void submit(const QList<ImageEditItem>& images) {
        if (!images.isEmpty()) {
            setState(images);
        }
    }
    void acknowledge() { setState(std::nullopt); }

protected:
    std::optional<QList<ImageEditItem>> build(Ref&) override { return std::nullopt; }
};

extern const NotifierProviderFamily<ComposerImageHandoffNotifier, QString>
    composerImageHandoffProvider;
