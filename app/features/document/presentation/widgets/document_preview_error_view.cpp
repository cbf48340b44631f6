/*
 * Builds a centred column with an icon, a title and, when given, a detail text and a retry button.
 * The constructor decides which rows exist; after that retranslate only fills in texts and restyle
 * only sets colours and fonts. Both run once at construction and again from changeEvent, and
 * restyle also follows the theme controller.
 */
#include "features/document/presentation/widgets/document_preview_error_view.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DocumentPreviewErrorView::DocumentPreviewErrorView(QString detail, std::function<void()> onRetry,
                                                   QWidget* parent)
    : QWidget(parent), detail_(std::move(detail)), onRetry_(std::move(onRetry)) {
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    icon_ =
        new CommonSvg(QStringLiteral("assets/icons/lucide/file-text.svg"), 40, 40, QColor(), this);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    // The detail is fixed at construction, so without one the label stays null and its spacing is
    // left out as well.
    if (!detail_.isEmpty()) {
        layout->addSpacing(6);
        detailLabel_ = new QLabel(detail_, this);
        detailLabel_->setAlignment(Qt::AlignCenter);
        detailLabel_->setWordWrap(true);
        layout->addWidget(detailLabel_, 0, Qt::AlignHCenter);
    }
    if (onRetry_) {
        layout->addSpacing(20);
        // Created without text; retranslate at the end of the constructor sets it.
        retry_ = new CommonButton(QString(), this);
        retry_->setButtonWidth(160);
        retry_->setButtonHeight(50);
        retry_->setOnPressed([this] { onRetry_(); });
        layout->addWidget(retry_, 0, Qt::AlignHCenter);
    }
    restyle();
    // With this view as the context object, the connection ends when the view is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
    retranslate();
}

QString DocumentPreviewErrorView::title() const {
    return title_->text();
}

void DocumentPreviewErrorView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.documentTexts().could_not_preview_this_file());
    // A screen reader gets title and detail as one name, for example "Could not preview this file.
    // Bad header".
    setAccessibleName(detail_.isEmpty() ? title_->text()
                                        : title_->text() + QStringLiteral(". ") + detail_);
    if (retry_) {
        retry_->setText(texts.retry());
    }
}

void DocumentPreviewErrorView::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    icon_->setColor(theme.colors.mutedText);
    title_->setFont(AppTheme::font(theme, AppTextStyle{15, 500, 1.3}));
    if (detailLabel_) {
        detailLabel_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.4}));
        // A copy of the label's palette is changed, so its other colours stay as they are.
        QPalette palette = detailLabel_->palette();
        palette.setColor(QPalette::WindowText, theme.colors.mutedText);
        detailLabel_->setPalette(palette);
    }
}

void DocumentPreviewErrorView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        // restyle sets a palette on the child label only, so it does not send this widget another
        // PaletteChange and cannot loop.
        restyle();
    }
    QWidget::changeEvent(event);
}
