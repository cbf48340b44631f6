#include "features/ai_api/domain/entities/ai_provider.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"

#include <QHash>

namespace {

struct AiProviderCatalogueRow {
    const char* icon;
    const char* name;
    const char* url;
};

const QHash<QString, AiProviderCatalogueRow>& aiProviderCatalogue() {
    static const QHash<QString, AiProviderCatalogueRow> table{
        {QStringLiteral("chatgpt"),
         {"assets/svgs/chatGPT.svg", "ChatGPT", "https://platform.openai.com/api-keys"}},
        {QStringLiteral("gemini"),
         {"assets/svgs/gemini.svg", "Google Gemini", "https://aistudio.google.com/app/apikey"}},
        {QStringLiteral("claude"),
         {"assets/svgs/claude.svg", "Claude", "https://console.anthropic.com/settings/keys"}},
        {QStringLiteral("deepseek"),
         {"assets/svgs/deep_seek_icon.svg", "DeepSeek", "https://platform.deepseek.com/api_keys"}},
        {QStringLiteral("mimo"),
         {"assets/svgs/ai_mimo_icon.svg", "Mimo", "https://platform.xiaomimimo.com/"}},
        {QStringLiteral("openrouter"),
         {"assets/svgs/openrouter_icon.svg", "OpenRouter", "https://openrouter.ai/keys"}},
        {QStringLiteral("nvidia"),
         {"assets/svgs/nvidia_icon.svg", "Nvidia", "https://build.nvidia.com/"}},
        {QStringLiteral("superai"), {"assets/svgs/superai_icon.svg", "Super AI", ""}},
        {QStringLiteral("ollama"), {"assets/svgs/tolvinex.svg", "Tolvinex", ""}},
    };
    return table;
}

const AiProviderCatalogueRow* aiProviderRow(const QString& key) {
    const auto& table = aiProviderCatalogue();
    const auto found = table.constFind(key);
    return found == table.constEnd() ? nullptr : &found.value();
}

} // namespace

AiProvider AiProvider::fromKey(const QString& providerKey) {
    AiProvider entry;
    entry.provider = providerKey;
    entry.name = displayName(providerKey);
    entry.icon = svgIconForProvider(providerKey);
    entry.url = providerUrl(providerKey);
    return entry;
}

QString AiProvider::displayName(const QString& providerKey) {
    const AiProviderCatalogueRow* row = aiProviderRow(providerKey);
    return row ? QString::fromLatin1(row->name) : providerKey;
}

QString AiProvider::svgIconForProvider(const QString& providerKey) {
    const AiProviderCatalogueRow* row = aiProviderRow(providerKey);
    return row ? QString::fromLatin1(row->icon) : QStringLiteral("assets/svgs/ai_api.svg");
}

QString AiProvider::providerUrl(const QString& providerKey) {
    const AiProviderCatalogueRow* row = aiProviderRow(providerKey);
    return row ? QString::fromLatin1(row->url) : QString();
}

QString maskApiKey(const std::optional<QString>& apiKey) {
    if (!apiKey || apiKey->isEmpty()) {
        return QString();
    }
    const QChar bullet(0x2022);
    if (apiKey->size() <= 8) {
        return QString(8, bullet);
    }
    return QString(22, bullet) + apiKey->right(5);
}

QString AiProvider::maskedApiKey() const {
    return maskApiKey(apiKey);
}

const QList<AiProvider>& defaultAiProviders() {
    static const QList<AiProvider> defaults = [] {
        QList<AiProvider> list;
        for (const char* key : {"chatgpt", "gemini", "claude", "deepseek", "mimo", "openrouter",
                                "nvidia", "superai"}) {
            list.append(AiProvider::fromKey(QString::fromLatin1(key)));
        }
        return list;
    }();
    return defaults;
}

namespace AiProviderLabels {

QString localizedName(const AppLocalizations&, const QString& providerKey) {
    // Brand names read the same in both languages.
    if (providerKey == QLatin1String("mimo")) {
        return QStringLiteral("Xiaomi MIMO");
    }
    return AiProvider::displayName(providerKey);
}

QString modelsHeading(const AppLocalizations& texts, const QString& providerKey) {
    return localizedName(texts, providerKey) + texts.aiApiTexts().ai_models_suffix();
}

QRgb brandColor(const QString& providerKey) {
    static const QHash<QString, QRgb> colors{
        {QStringLiteral("chatgpt"), 0xFF67A090}, {QStringLiteral("gemini"), 0xFF448DD7},
        {QStringLiteral("claude"), 0xFFD97757},  {QStringLiteral("deepseek"), 0xFF4D6BFE},
        {QStringLiteral("mimo"), 0xFF655E5A},
    };
    return colors.value(providerKey, 0xFF2437E0);
}

} // namespace AiProviderLabels
