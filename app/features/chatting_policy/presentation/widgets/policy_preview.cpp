/*
 * Turns one flag into the matching illustration and screenshot position and hands both, with the
 * fixed picture size, to the base class.
 */
#include "features/chatting_policy/presentation/widgets/policy_preview.h"

PolicyPreview::PolicyPreview(bool isPrivacy, QString shotPath, QWidget* parent)
    : ScreenshotPreview(QSizeF(kWidth, kHeight), shotRectFor(isPrivacy), std::move(shotPath),
                        isPrivacy
                            ? QStringLiteral("assets/svgs/privacy_policy_illustration.svg")
                            : QStringLiteral("assets/svgs/transparency_policy_illustration.svg"),
                        parent),
      isPrivacy_(isPrivacy) {
}

// Static because the constructor calls it for the base class's arguments, when isPrivacy_ is not
// set yet. The two frames differ slightly, so each has its own numbers.
PolicyPreview::ShotRect PolicyPreview::shotRectFor(bool isPrivacy) {
    if (isPrivacy) {
        return {17.5, 65.5, 459.5, 297.625, 10.5};
    }
    return {14.5, 62.5, 465.5, 303.625, 13.5};
}
