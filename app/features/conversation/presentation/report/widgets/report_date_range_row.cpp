/*
 * Lays out up to two labelled chips for the ends of a period and rebuilds them whenever the
 * parameters or the language change. The parameters are the single source of truth: rebuild()
 * discards the old ends, asks buildEnd() for the ones to show, sets the row's own visibility and
 * lets fitDirection() pick the axis. Resizing repeats just that last step.
 */
#include "features/conversation/presentation/report/widgets/report_date_range_row.h"

#include "features/conversation/presentation/report/widgets/report_schedule_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_fonts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

// The layout has to exist before rebuild(), which empties and fills it.
ReportDateRangeRow::ReportDateRangeRow(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    setObjectName(QStringLiteral("ReportDateRangeRow"));
    row_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
    rebuild();
}

void ReportDateRangeRow::setParams(Params params) {
    params_ = std::move(params);
    rebuild();
}

void ReportDateRangeRow::rebuild() {
    // Taking an item out of the layout neither hides nor deletes its widget. The old end is hidden
    // so that it does not linger beside the new one, and deleteLater() keeps it alive until the
    // event loop runs, so a chip callback that leads to setParams() does not destroy the chip it
    // is running in.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    fromChip_ = nullptr;
    toChip_ = nullptr;
    // One pick action is enough to show both ends; the end without an action then gets a chip with
    // an empty onTap.
    const bool editable = params_.onPickFrom || params_.onPickTo;
    if (editable || params_.from) {
        row_->addWidget(buildEnd(true), 0, Qt::AlignVCenter);
    }
    if (editable || params_.to) {
        row_->addWidget(buildEnd(false), 0, Qt::AlignVCenter);
    }
    row_->addStretch(1);
    setVisible(editable || params_.from || params_.to);
    fitDirection();
}

QWidget* ReportDateRangeRow::buildEnd(bool isFrom) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool compact = params_.compact;
    const std::optional<ReportMoment>& moment = isFrom ? params_.from : params_.to;
    auto* end = new QWidget(this);
    auto* box = new QBoxLayout(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, end);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(compact ? 3 : 4);
    auto* label = new QLabel(isFrom ? texts.conversationTexts().report_range_from()
                                    : texts.conversationTexts().report_range_to(),
                             end);
    AppFonts::apply(*label, compact ? 10 : 14, QFont::Normal);
    box->addWidget(label, 0, compact ? Qt::AlignLeft : Qt::AlignVCenter);
    QString placeholder;
    if (isFrom) {
        placeholder = compact ? texts.report_range_start_date()
                              : texts.conversationTexts().report_range_start_date_time();
    } else {
        placeholder = compact ? texts.company_filter_end_date()
                              : texts.conversationTexts().report_range_end_date_time();
    }
    // A clear action is passed on only when there is a moment to clear, so a chip showing a
    // placeholder gets none.
    std::function<void()> onClear;
    if (moment) {
        onClear = isFrom ? params_.onClearFrom : params_.onClearTo;
    }
    auto* chip = new ReportScheduleChip({.text = moment ? moment->label() : placeholder,
                                         .onTap = isFrom ? params_.onPickFrom : params_.onPickTo,
                                         .onClear = std::move(onClear),
                                         .color = params_.chipColor,
                                         .compact = compact},
                                        end);
    box->addWidget(chip);
    (isFrom ? fromChip_ : toChip_) = chip;
    return end;
}

// The width is measured from the ends' own size hints, not from the current arrangement, so the
// result does not depend on the direction in force. One spacing is counted per end: hints of 150
// and 120 with spacing 4 give 278, and a row 270 wide stacks them. The trailing stretch has no
// widget and is skipped.
void ReportDateRangeRow::fitDirection() {
    // Wraps the two ends under each other when they do not fit side by side.
    int wanted = 0;
    for (int i = 0; i < row_->count(); ++i) {
        if (QWidget* widget = row_->itemAt(i)->widget()) {
            wanted += widget->sizeHint().width() + row_->spacing();
        }
    }
    const bool wrap = width() > 0 && wanted > width();
    row_->setDirection(wrap ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void ReportDateRangeRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitDirection();
}

void ReportDateRangeRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Label and placeholder texts are looked up only while an end is built, so a new language
        // needs new ends.
        rebuild();
    }
    QWidget::changeEvent(event);
}
