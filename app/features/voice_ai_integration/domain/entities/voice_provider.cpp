/*
 * Builds voice service entries from a provider key, deriving the display name and icon from it,
 * and supplies the two default entries that stand for services not yet set up.
 */
#include "features/voice_ai_integration/domain/entities/voice_provider.h"

#include "features/ai_api/domain/entities/ai_provider.h"

VoiceProvider VoiceProvider::fromKey(const QString& provider) {
    VoiceProvider entry;
    entry.provider = provider;
    entry.name = displayNameFor(provider);
    entry.icon = iconFor(provider);
    return entry;
}

QString VoiceProvider::displayNameFor(const QString& provider) {
    // Keys are compared exactly: "gemini" gives "Google Gemini", while "Gemini" would be shown as
    // it is, with the general icon.
    if (provider == QLatin1String(geminiKey)) {
        return QStringLiteral("Google Gemini");
    }
    if (provider == QLatin1String(velmoraTtsKey)) {
        return QStringLiteral("Velmora TTS");
    }
    return provider;
}

QString VoiceProvider::iconFor(const QString& provider) {
    if (provider == QLatin1String(geminiKey)) {
        return QStringLiteral("assets/svgs/gemini.svg");
    }
    if (provider == QLatin1String(velmoraTtsKey)) {
        return QStringLiteral("assets/svgs/tts_icon.svg");
    }
    return QStringLiteral("assets/svgs/voice_ai_integration_icon.svg");
}

QString VoiceProvider::maskedApiKey() const {
    return maskApiKey(apiKey);
}

const QList<VoiceProvider>& defaultVoiceProviders() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QList<VoiceProvider> defaults = [] {
        VoiceProvider own =
            VoiceProvider::fromKey(QString::fromLatin1(VoiceProvider::velmoraTtsKey));
        // fromKey leaves the connect mode at apiKey, so the built-in service is switched over
        // here.
        own.connectMode = VoiceConnectMode::builtinToggle;
        return QList<VoiceProvider>{
            VoiceProvider::fromKey(QString::fromLatin1(VoiceProvider::geminiKey)), own};
    }();
    return defaults;
}
