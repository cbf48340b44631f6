/*
 * Defines the auto-disposed provider family through which images reach a composer, one notifier
 * per string key.
 */
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"

const NotifierProviderFamily<ComposerImageHandoffNotifier, QString>
    composerImageHandoffProvider({.name = "composerImageHandoff", .autoDispose = true});
