/*
 * Shows a line of text giving the local GMT offset, with an optional icon in front. The
 * constructor builds the row and ends in retranslate(), which puts the translated prefix and the
 * offset together. The same method runs again on a language change and at every show, so the text
 * follows both the language and the clock.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_timezone_label.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

MeetingMinuteTimezoneLabel::MeetingMinuteTimezoneLabel(int textSize, bool showIcon, QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("meetingMinuteTimezoneLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QColor muted = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
    if (showIcon) {
        icon_ = new CommonSvg(QStringLiteral("assets/svgs/world_icon.svg"), textSize + 2,
                              textSize + 2, muted, this);
        row->addWidget(icon_);
    }
    AppFonts::apply(*label_, textSize, QFont::Normal);
    applyTextColor(label_, AppTextColorRole::onSurfaceVariant);
    row->addWidget(label_);
    // Comes last because it writes into label_, which has its font and colour by now.
    retranslate();
}

QString MeetingMinuteTimezoneLabel::text() const {
    return label_->text();
}

void MeetingMinuteTimezoneLabel::retranslate() {
    const QDateTime now = QDateTime::currentDateTime();
    label_->setText(AppLocalizations::orEnglish(this).meetingMinuteTexts().mmc_all_times() +
                    UtilDateTimeParser::formatGmtOffset(std::chrono::seconds(now.offsetFromUtc())));
}

// The offset belongs to the current moment, so a daylight saving change while the widget was
// hidden is picked up here.
void MeetingMinuteTimezoneLabel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    retranslate();
}

void MeetingMinuteTimezoneLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
