/*
 * Prints a translation for debugging by its language code alone, leaving out the translated text.
 */
#include "features/translate/domain/entities/text_translation.h"

QDebug operator<<(QDebug debug, const TextTranslation& translation) {
    // Restores the caller's spacing after nospace().
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TextTranslation(languageCode: " << translation.languageCode << ')';
    return debug;
}
