/*
 * Builds the widgets that show past changes of an expense limit: an amount with its icon, the card
 * for one change and a captioned date picker. Each widget lays itself out once in its constructor,
 * and ExpenseHistoryCard creates two ExpenseAmount children from text that expenseAmountText has
 * already formatted. The card looks up its label and icon colours on the parent while it is built,
 * but its background colour anew at each paint. Its parts for optional data are created only when
 * the entry has that data, so their pointers stay null otherwise.
 */
#include "features/expense_approver/presentation/widgets/expense_history_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/expense_approver/presentation/widgets/expense_approver_colors.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/expense_approver_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kExpenseWarningOrange = QColor::fromRgba(0xFFE69100);

// Keeps the alpha by writing the colour as #AARRGGBB: 0xFFE69100 becomes "color: #ffe69100;". The
// closing semicolon lets a caller append another declaration, as the warning text does.
QString expenseHistoryCss(const QColor& color) {
    return QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb));
}

} // namespace

ExpenseAmount::ExpenseAmount(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/expense_money_icon.svg"), 24, 24, color, this));
    text_ = new ElidedLabel(text, this);
    applyTextStyle(text_, appTextTheme(text_).titleMedium);
    text_->setStyleSheet(expenseHistoryCss(color));
    row->addWidget(text_, 1);
}

// Reads the label's full text, so the result does not depend on how much of it fits on screen.
QString ExpenseAmount::text() const {
    return text_->fullText();
}

ExpenseHistoryCard::ExpenseHistoryCard(const ExpenseChangeLogEntry& entry, QWidget* parent)
    : QWidget(parent) {
    const bool dark = expense_approver_colors::isDark(parent);
    const QColor brand = expense_approver_colors::brand(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new CommonSvg(QStringLiteral("assets/svgs/expense_position_icon.svg"), 20, 20,
                                  brand, this));
    auto* subject = new ElidedLabel(entry.subjectLabel, this);
    applyTextStyle(subject, appTextTheme(subject).titleMedium);
    subject->setStyleSheet(expenseHistoryCss(brand));
    head->addWidget(subject, 1);
    // Without a time no label is made, and the subject's stretch gives it the rest of the row.
    if (entry.createdAt) {
        time_ = new QLabel(UtilDateTimeParser::formatDateBarTime(*entry.createdAt), this);
        applyTextStyle(time_, appTextTheme(time_).bodySmall);
        time_->setStyleSheet(expenseHistoryCss(expense_approver_colors::muted(parent)));
        head->addWidget(time_);
    }
    column->addLayout(head);

    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(12);
    previous_ = new ExpenseAmount(
        expenseAmountText(entry.previousAmount),
        dark ? expense_approver_colors::muted(parent) : QColor::fromRgba(0xFF8E95D1), this);
    // Only the earlier amount stretches; the new one keeps its natural width and so sits at the
    // right edge.
    amounts->addWidget(previous_, 1);
    updated_ = new ExpenseAmount(expenseAmountText(entry.updatedAmount), brand, this);
    amounts->addWidget(updated_);
    column->addLayout(amounts);

    if (entry.affectsInFlight) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
        warning_ = new QWidget(this);
        const QColor strip =
            dark ? ThemeController::themeOf(parent).colorScheme.surfaceContainerHighest()
                 : QColor::fromRgba(0xFFFFF8DE);
        // Lets a plain QWidget paint the background and rounded corners that its style sheet sets.
        warning_->setAttribute(Qt::WA_StyledBackground);
        // The rule has no selector, so it also reaches the widgets inside the strip.
        warning_->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 6px;").arg(strip.name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(warning_);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/expense_warning_icon.svg"), 18, 18,
                                     kExpenseWarningOrange, warning_));
        auto* text =
            new QLabel(texts.expenseApproverTexts().expense_approver_in_flight_warning(), warning_);
        text->setWordWrap(true);
        // Overrides the background inherited from the strip's rule; otherwise the label would
        // paint its own rounded box over it.
        text->setStyleSheet(expenseHistoryCss(kExpenseWarningOrange) +
                            QStringLiteral(" background: transparent;"));
        row->addWidget(text, 1);
        column->addWidget(warning_);
    }
}

// Paints the rounded background beneath the child widgets; without NoPen the default pen would add
// an outline.
void ExpenseHistoryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(expense_approver_colors::lightOr(this, 0xFFF7F8FD));
    painter.drawRoundedRect(rect(), 8, 8);
}

ExpenseDateFilter::ExpenseDateFilter(const QString& label, const QString& hint,
                                     std::optional<QDate> date,
                                     std::function<void(QDate)> onChanged,
                                     std::function<void()> onClear, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label, this);
    applyTextStyle(caption, appTextTheme(caption).bodyMedium);
    column->addWidget(caption);
    picker_ = new CommonDatePicker(hint, this);
    picker_->setAllowBackDate(true);
    // The starting date goes in before the handlers are handed over, so setting it cannot call
    // onChanged.
    picker_->setValue(date);
    picker_->setOnChanged(std::move(onChanged));
    picker_->setOnClear(std::move(onClear));
    column->addWidget(picker_);
}
