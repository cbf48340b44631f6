#pragma once

#include "features/image_markup/domain/entities/image_edit_item.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/presentation/providers/image_edit_notifier.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// One open editor in its own container, kept alive by a listener as the page would.
class EditorHarness {
public:
    explicit EditorHarness(ImageMarkupServices services = {});
    ~EditorHarness();

    ImageEditNotifier& notifier();
    const ImageEditState& state() { return notifier().state(); }
    ProviderContainer& container() { return *container_; }
    VirtualTimeSource& time() { return time_; }
    // Every published state, in order.
    int publishedCount() const { return *published_; }
    // Lets the editor go, as closing the page does.
    void close();

    static const ImageMarkupEditorKey key;
    // The editor's "now", in milliseconds since the epoch.
    static qint64 nowMs();

private:
    VirtualTimeSource time_;
    std::unique_ptr<ProviderContainer> container_;
    std::shared_ptr<int> published_ = std::make_shared<int>(0);
    std::optional<ProviderSubscription> subscription_;
};

// Runs the event loop (pool threads finish meanwhile) until `done`, for at most 5 s.
void spinEventsUntil(const std::function<bool()>& done);

ImageEditItem markupItem(const QString& name, const QString& path = {});
// A solid image written to `path` in the format its extension names.
void writeSolidImage(const QString& path, QSize size, QColor color);
// A small real WebP sticker (100 × 50) at `path`.
void writeStickerImage(const QString& path);
