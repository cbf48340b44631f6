/*
 * Shows a list failure in one of two builds, chosen once in the constructor and kept for the
 * widget's life. A connection failure in the full form is handed whole to a DisconnectedView;
 * otherwise a label and a retry button are built here. A null label_ marks the first build, and
 * text() and retranslate() both test for it. The message is stored as received and turned into
 * readable text by retranslate(), at construction and at each language change.
 */
#include "common_widget/views/list_error_view.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ListErrorView::ListErrorView(const QString& message, std::function<void()> onRetry, bool compact,
                             QWidget* parent)
    : QWidget(parent), message_(message), compact_(compact) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The compact flag is tested first, so a compact view keeps its label even for a message that
    // matches.
    if (!compact && DisconnectedView::matches(message)) {
        disconnected_ = true;
        auto* view = new DisconnectedView(std::move(onRetry), false, this);
        // Borrows the inner view's button so retryButton() works in both builds. The return below
        // matters: onRetry has been moved from, and label_ must stay null.
        retry_ = view->retryButton();
        layout->addWidget(view);
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    layout->setSpacing(compact ? 8 : 12);
    if (!compact) {
        layout->setAlignment(Qt::AlignCenter);
        layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), 40,
                                        40, theme.colorScheme.error, this),
                          0, Qt::AlignHCenter);
    }
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setFont(AppTheme::font(theme, AppTextStyle{compact ? 12 : 14, 400, 1.3}));
    applyTextColor(label_, AppTextColorRole::error);
    layout->addWidget(label_);
    // Starts without text because retranslate() at the end fills in both the label and the button.
    retry_ = new CommonButton(QString(), this);
    retry_->setButtonWidth(compact ? 120 : 140);
    retry_->setButtonHeight(compact ? 36 : 40);
    retry_->setOnPressed([onRetry = std::move(onRetry)] {
        // Calling an empty std::function throws, so without a handler a press does nothing.
        if (onRetry) {
            onRetry();
        }
    });
    // An empty alignment gives the button its whole layout cell; the full form centres it instead.
    layout->addWidget(retry_, 0, compact ? Qt::Alignment() : Qt::AlignHCenter);
    retranslate();
}

QString ListErrorView::text() const {
    return label_ ? label_->text() : QString();
}

void ListErrorView::retranslate() {
    if (!label_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Resolves from the stored message, not from the label's current text, which is already in the
    // previous language.
    label_->setText(AppLocalizationsExt::resolve_api_error(texts, message_));
    retry_->setText(texts.retry());
}

void ListErrorView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
