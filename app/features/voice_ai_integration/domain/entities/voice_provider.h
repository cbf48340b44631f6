#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class VoiceConnectMode {
    // A key tested and stored on the server.
    apiKey,
    // The app's own speech service, switched in the app.
    builtinToggle,
};

// One voice service: a server configuration or the app's own speech service. The key stays
// in memory and is shown only masked.
struct VoiceProvider {
    static constexpr char geminiKey[] = "gemini";
    static constexpr char velmoraTtsKey[] = "velmora_tts";

    std::optional<QString> id;
    QString provider;
    QString name;
    QString icon;
    std::optional<QString> apiKey;
    std::optional<QString> keyAlias;
    bool isSetup = false;
    VoiceConnectMode connectMode = VoiceConnectMode::apiKey;

    // Name and icon from the provider key, a server configuration's connect mode.
    static VoiceProvider fromKey(const QString& provider);
    static QString displayNameFor(const QString& provider);
    static QString iconFor(const QString& provider);

    QString maskedApiKey() const;

    bool operator==(const VoiceProvider&) const = default;
};

// Google Gemini and the app's own "Velmora TTS", neither set up.
const QList<VoiceProvider>& defaultVoiceProviders();
