#pragma once

#include "common_widget/admin/screenshot_preview.h"

// A picture of a chat page as each transparency mode shows it: the screenshot in the
// window of the mode's illustration, at most 498 px wide, 498 : 389.
class PolicyPreview : public ScreenshotPreview {
    Q_OBJECT
public:
    static constexpr double kWidth = 498;
    static constexpr double kHeight = 389;

    explicit PolicyPreview(
        bool isPrivacy,
        QString shotPath = QStringLiteral("assets/images/transparency_policy_preview.png"),
        QWidget* parent = nullptr);

    // The screenshot's place in units of the 498-wide picture.
    static ShotRect shotRectFor(bool isPrivacy);

    bool isPrivacy() const { return isPrivacy_; }

private:
    bool isPrivacy_;
};
