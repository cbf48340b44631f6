#pragma once

#include "common_widget/watermark/watermark_painter.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroFwd>

// The stamp's navigation glyphs as 64 × 64 images, in a fixed order. A glyph
// that cannot be drawn is logged and left out, so the list may be shorter.
QCoro::Task<QList<QImage>> rasterizeWatermarkIcons();

// Rasterises the glyphs once per provider container.
class WatermarkIconsNotifier : public AsyncNotifier<WatermarkIcons> {
protected:
    QCoro::Task<WatermarkIcons> build(Ref& ref) override;
};

// Watched by the chat page; while it loads or after it failed the page passes
// no glyphs and the stamp shows its texts only.
extern const AsyncNotifierProvider<WatermarkIconsNotifier> watermarkIconsProvider;
