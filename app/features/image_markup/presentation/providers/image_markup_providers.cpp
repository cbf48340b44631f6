/*
 * Defines three provider families, keyed by editor key or image path and all auto-disposed, so
 * their state lasts only while something still listens to it.
 */
#include "features/image_markup/presentation/providers/image_markup_providers.h"

const NotifierProviderFamily<ImageEditNotifier, ImageMarkupEditorKey>
    imageEditNotifierProvider({.name = "imageEditNotifier", .autoDispose = true});

const AsyncNotifierProviderFamily<ImageDisplaySizeNotifier, QString>
    imageDisplaySizeProvider({.name = "imageDisplaySize", .autoDispose = true});

const NotifierProviderFamily<ValueNotifier<int>, ImageMarkupEditorKey>
    markupStickerPackProvider({.name = "markupStickerPack", .autoDispose = true});
