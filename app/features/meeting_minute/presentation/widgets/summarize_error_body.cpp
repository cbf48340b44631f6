/*
 * Builds a vertically centred column of icon, message and retry link, then hands clicks on the
 * link to the callback given at construction. The widget keeps no error state: the owner decides
 * when it is visible and what a retry does. Both texts are set in one place, which runs at the end
 * of construction and again on each language change.
 */
#include "features/meeting_minute/presentation/widgets/summarize_error_body.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr QRgb kSummarizeErrorIconColor = 0xFFE53935;
}

SummarizeErrorBody::SummarizeErrorBody(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), message_(new QLabel(this)), retry_(new QPushButton(this)) {
    setObjectName(QStringLiteral("summarizeErrorBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    // This stretch and the one after the button share the spare height equally, which keeps the
    // group in the middle.
    layout->addStretch(1);
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), this);
    icon->setSize(40, 40);
    icon->setColor(QColor::fromRgba(kSummarizeErrorIconColor));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    message_->setObjectName(QStringLiteral("summarizeErrorMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    applyTextStyle(message_, appTextTheme(message_).bodyCompact);
    layout->addWidget(message_);
    retry_->setObjectName(QStringLiteral("summarizeRetry"));
    retry_->setFlat(true);
    retry_->setCursor(Qt::PointingHandCursor);
    applyTextStyle(retry_, appTextTheme(retry_).bodyCompactMedium);
    const QColor accent = appColors(this).brandText;
    retry_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/refresh_icon.svg"),
                                            {16, 16}, devicePixelRatioF(), accent)));
    // name() gives the accent as #rrggbb, without alpha, which is the form the style sheet gets.
    retry_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: "
                                         "transparent; padding: 4px 8px; }")
                              .arg(accent.name()));
    // The callback moves into the lambda, so it lives as long as the connection. Calling an empty
    // std::function throws std::bad_function_call, hence the test; with an empty callback a click
    // does nothing.
    connect(retry_, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry) {
            onRetry();
        }
    });
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Needs both widgets to exist, and gives them their first texts.
    retranslate();
}

void SummarizeErrorBody::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SummarizeErrorBody::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    message_->setText(texts.meetingMinuteTexts().mm_summarize_failed());
    retry_->setText(texts.retry());
}
