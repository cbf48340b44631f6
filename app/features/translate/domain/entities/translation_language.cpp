/*
 * Gives a language its search test, flag path and log form; matching is a case-insensitive
 * substring test, so " MY " finds the code "my".
 */
#include "features/translate/domain/entities/translation_language.h"

#include "core/session/route_builder_extension.h"

bool TranslationLanguage::matches(const QString& query) const {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return true;
    }
    return name.toLower().contains(needle) || code.toLower().contains(needle);
}

QString TranslationLanguage::flagAsset() const {
    return MySvgs::flagForLanguageCode(code);
}

QDebug operator<<(QDebug debug, const TranslationLanguage& language) {
    // Restores the caller's stream settings on return, so nospace() does not run on into the rest
    // of the log line.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TranslationLanguage(code: " << language.code << ", name: " << language.name
                    << ')';
    return debug;
}
