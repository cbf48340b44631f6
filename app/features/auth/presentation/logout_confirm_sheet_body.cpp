/*
 * Builds a sheet with a message and two or three ways out, each of which ends in close() with its
 * own result. close() passes that result to the enclosing Navigator's pop(), so the code that
 * opened the sheet acts on the answer; nothing here logs out or saves. Captions are set in
 * retranslate(), at construction and on a language change, while the message stays as the caller
 * passed it.
 */
#include "features/auth/presentation/logout_confirm_sheet_body.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/auth_texts.h"

#include "framework/navigation/navigator.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LogoutConfirmSheetBody::LogoutConfirmSheetBody(QString message, bool hasDraft, QWidget* parent)
    : QWidget(parent), title_(new QLabel), message_(new QLabel(message)),
      cross_(new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18),
                               [this] { close(QVariant()); })),
      logout_(new CommonButton) {
    setObjectName(QStringLiteral("logoutConfirmSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 20);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(cross_);
    layout->addLayout(top);

    applyTextStyle(title_, appTextTheme(title_).sheetHeadline);
    title_->setWordWrap(true);
    layout->addWidget(title_);
    layout->addSpacing(5);
    message_->setWordWrap(true);
    layout->addWidget(message_);

    auto* picture = new CommonSvg(QStringLiteral("assets/svgs/logout_dialog_icon.svg"));
    picture->setHeight(200);
    // Stretches on both sides of the picture take up spare height and push the buttons to the
    // bottom.
    layout->addStretch();
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Without a draft saveRecording_ stays null, so saveRecordingButton() returns null and
    // retranslate() has to check for it.
    if (hasDraft) {
        saveRecording_ = new CommonOutlinedButton;
        saveRecording_->setButtonHeight(45);
        saveRecording_->setBorderWidth(1.5);
        saveRecording_->setOnPressed([this] { close(false); });
        layout->addWidget(saveRecording_);
        layout->addSpacing(12);
    }
    logout_->setButtonHeight(45);
    logout_->setBgColor(QColor::fromRgba(0xFF1D2AA6));
    logout_->setTextColor(Qt::white);
    logout_->setOnPressed([this] { close(true); });
    layout->addWidget(logout_);
    retranslate();
}

// Hides QWidget::close() inside this class: the calls here pop the sheet instead of closing the
// widget. Without an enclosing Navigator nothing happens.
void LogoutConfirmSheetBody::close(const QVariant& result) {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(result);
    }
}

void LogoutConfirmSheetBody::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void LogoutConfirmSheetBody::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.authTexts().logout_confirm_title());
    // The cross has no caption, so screen readers depend on this name.
    cross_->setAccessibleName(texts.close());
    logout_->setText(texts.logout());
    if (saveRecording_) {
        saveRecording_->setText(texts.authTexts().save_recording_first());
    }
}
