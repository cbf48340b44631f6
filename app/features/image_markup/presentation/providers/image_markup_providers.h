#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/presentation/providers/image_display_size_notifier.h"
#include "features/image_markup/presentation/providers/image_edit_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

// One editor per key, disposed (with its decoded stickers) when nothing watches it.
extern const NotifierProviderFamily<ImageEditNotifier, ImageMarkupEditorKey>
    imageEditNotifierProvider;

// An image file's shown pixel size by its path, disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<ImageDisplaySizeNotifier, QString>
    imageDisplaySizeProvider;

// The sticker picker's chosen pack (0 at first), by editor key; the page keeps it for the
// editor's life, so closing and reopening the picker keeps the tab.
extern const NotifierProviderFamily<ValueNotifier<int>, ImageMarkupEditorKey>
    markupStickerPackProvider;
