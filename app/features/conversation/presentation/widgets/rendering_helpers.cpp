/*
 * Derives small answers about confidentiality and saved files from wider provider state, so that
 * views following them are spared unrelated changes. The watermark name combines the
 * conversation's confidentiality with the signed-in user's trimmed name; the plain functions read
 * the same providers once, without subscribing.
 */
#include "features/conversation/presentation/widgets/rendering_helpers.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

namespace {

// Only the name matters to the watermark, so other user changes do not reach it.
const Provider<QString> signedInUserNameProvider(
    [](Ref& ref) {
        const auto& user = ref.watch(currentUserProvider);
        // Two levels can be empty: no value yet, or a value without a user. Both give an empty
        // name.
        const auto* value = user.valueOrNull();
        return value && *value ? (*value)->name.trimmed() : QString();
    },
    {.name = "signedInUserName", .autoDispose = true});

} // namespace

const ProviderFamily<std::optional<QString>, QString> confidentialWatermarkNameProvider(
    [](Ref& ref, const QString& slug) -> std::optional<QString> {
        // The order limits what is watched: an empty slug watches nothing, and a conversation that
        // is not confidential never watches the user's name.
        if (slug.isEmpty() || !ref.watch(isConversationConfidentialProvider(slug))) {
            return std::nullopt;
        }
        QString name = ref.watch(signedInUserNameProvider);
        // The name arrives trimmed, so one made only of spaces also means no watermark instead of
        // a blank one.
        if (name.isEmpty()) {
            return std::nullopt;
        }
        return name;
    },
    {.name = "confidentialWatermarkName", .autoDispose = true});

std::optional<QString> confidentialWatermarkName(ProviderContainer& container,
                                                 const std::optional<QString>& slug) {
    if (!slug || slug->isEmpty()) {
        return std::nullopt;
    }
    return container.read(confidentialWatermarkNameProvider(*slug));
}

bool confidentialSpotlightLockAvailable(ProviderContainer& container,
                                        const std::optional<QString>& slug) {
    if (!slug || slug->isEmpty()) {
        return false;
    }
    return container.read(isConversationConfidentialProvider(*slug));
}

const ProviderFamily<bool, QString> hasSavedCopyProvider(
    [](Ref& ref, const QString& attachmentId) {
        // The whole download state is watched, but only the presence of a saved path is passed on.
        return ref.watch(fileDownloadProvider(attachmentId)).savedPath.has_value();
    },
    {.name = "hasSavedCopy", .autoDispose = true});

bool hasSavedCopy(ProviderContainer& container, const Attachment& attachment) {
    return container.read(hasSavedCopyProvider(attachment.id));
}
