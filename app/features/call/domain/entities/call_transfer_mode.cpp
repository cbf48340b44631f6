/*
 * Picks a transfer mode's title and hint from the localizations passed in, so the caller decides
 * the language.
 */
#include "features/call/domain/entities/call_transfer_mode.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"

// Every mode but attended gets the blind text, here and in the hint; a third mode would need its
// own case in both.
QString CallTransferModeApi::localizedTitle(CallTransferMode mode, const AppLocalizations& texts) {
    return mode == CallTransferMode::attended ? texts.callTexts().call_transfer_attended_title()
                                              : texts.callTexts().call_transfer_blind_title();
}

QString CallTransferModeApi::localizedHint(CallTransferMode mode, const AppLocalizations& texts) {
    return mode == CallTransferMode::attended ? texts.callTexts().call_transfer_attended_hint()
                                              : texts.callTexts().call_transfer_blind_hint();
}
