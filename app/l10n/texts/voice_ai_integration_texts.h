#pragma once

#include "l10n/text_group.h"

// The labels of app/features/voice_ai_integration, one member per key of
// l10n/keys/voice_ai_integration.inc: AppLocalizations::of(this)->voiceAiIntegrationTexts().key().
class VoiceAiIntegrationTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/voice_ai_integration.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit VoiceAiIntegrationTexts(const QString* texts) : TextGroup(texts) {
    }
};
