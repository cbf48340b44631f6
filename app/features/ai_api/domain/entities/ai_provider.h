#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

#include <optional>

class AppLocalizations;

// One AI provider configuration: the server's stored key state for a provider, with the
// name, icon and key-console address that the device derives from the provider key.
struct AiProvider {
    std::optional<QString> id;
    QString provider;
    QString name;
    QString icon;
    QString url;
    std::optional<QString> apiKey;
    std::optional<QString> keyAlias;
    std::optional<QString> botBehaviorId;
    bool isSetup = false;
    bool supportsVision = false;
    bool enabled = true;
    std::optional<qint64> maxFiles;
    std::optional<qint64> maxFileSize;
    std::optional<QStringList> allowedExtensions;

    // An entry of the catalogue that was never configured.
    static AiProvider fromKey(const QString& providerKey);

    static QString displayName(const QString& providerKey);
    static QString svgIconForProvider(const QString& providerKey);
    // May be empty.
    static QString providerUrl(const QString& providerKey);

    // Connected means a key is held, whatever the other flags say.
    bool isConnected() const { return apiKey.has_value(); }
    // Never the key itself: eight bullets, or twenty-two bullets and its last five characters.
    QString maskedApiKey() const;

    bool operator==(const AiProvider&) const = default;
};

// The providers shown before the server has answered, in their fixed order.
const QList<AiProvider>& defaultAiProviders();

// How a stored key is shown: empty without one, eight bullets up to eight characters, else
// twenty-two bullets and its last five characters.
QString maskApiKey(const std::optional<QString>& apiKey);

namespace AiProviderLabels {

QString localizedName(const AppLocalizations& texts, const QString& providerKey);
// "ChatGPT models" in English.
QString modelsHeading(const AppLocalizations& texts, const QString& providerKey);
QRgb brandColor(const QString& providerKey);

} // namespace AiProviderLabels
