#pragma once

#include "l10n/text_group.h"

// The labels of app/features/voice_ai_integration, one member per key of
// l10n/keys/voice_ai_integration.inc: AppLocalizations::of(this)->voiceAiIntegrationTexts().key().
class VoiceAiIntegrationTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/voice_ai_integration.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit VoiceAiIntegrationTexts(const QString* texts) : TextGroup(texts) {
    }
};
