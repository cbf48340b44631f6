/*
 * Builds the small widgets and amount texts that the approver screens share. Apart from
 * ExpenseImpactOption, the widgets take their colours once, in the constructor, from the parent's
 * theme. ExpenseImpactOption recomputes its text colour when the selection changes and its box
 * colours at each paint. It also leaves the choice to its owner: a tap only runs the callback, and
 * the look changes when the owner calls setSelected().
 */
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/expense_approver/presentation/widgets/expense_approver_colors.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/expense_approver_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "utils/format/price_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Gives #AARRGGBB, the order in which Qt reads an eight-digit colour, so the alpha is kept.
QString expenseColorCss(const QColor& color) {
    return color.name(QColor::HexArgb);
}

void expenseTint(QLabel& label, const QColor& color) {
    label.setStyleSheet(QStringLiteral("color: %1;").arg(expenseColorCss(color)));
}

} // namespace

// Groups by thousands with a comma whatever the locale, and shows a dash for no value.
QString expenseGrouped(std::optional<qint64> value) {
    if (!value) {
        return QStringLiteral("—");
    }
    // Matches the empty spots followed by whole groups of three digits up to the end: 1234567
    // becomes 1,234,567 and 123 stays. \B rules out the spot between a minus sign and the first
    // digit, so -123456 becomes -123,456. Static, so the pattern is compiled once.
    static const QRegularExpression thousands(QStringLiteral("\\B(?=(\\d{3})+(?!\\d))"));
    return QString::number(*value).replace(thousands, QStringLiteral(","));
}

QString expenseAmountText(std::optional<qint64> value) {
    // The dash stands alone, without the currency unit.
    if (!value) {
        return expenseGrouped(value);
    }
    return expenseGrouped(value) + QStringLiteral(" Ks");
}

ExpenseApproverPageHeader::ExpenseApproverPageHeader(std::function<void()> onCreate, bool showTitle,
                                                     QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // title_ is assigned only in this branch; without it the subtitle is the first line of the
    // column.
    if (showTitle) {
        title_ = new QLabel(texts.todo_expenses_approver(), this);
        applyTextStyle(title_, appTextTheme(title_).sheetHeadlineSemiBold);
        expenseTint(*title_, expense_approver_colors::brand(parent));
        column->addWidget(title_);
    }
    subtitle_ = new QLabel(texts.expenseApproverTexts().expense_approver_subtitle(), this);
    subtitle_->setWordWrap(true);
    applyTextStyle(subtitle_, appTextTheme(subtitle_).bodyMedium);
    expenseTint(*subtitle_, expense_approver_colors::muted(parent));
    column->addWidget(subtitle_);
    // The texts take all the spare width, while the button keeps its set size and stays centred
    // beside them.
    row->addLayout(column, 1);
    create_ = new CommonButton(texts.create(), this);
    create_->setButtonWidth(163);
    create_->setButtonHeight(46);
    create_->setOnPressed(std::move(onCreate));
    row->addWidget(create_, 0, Qt::AlignVCenter);
}

// Takes over the content widget, which must not be null: it becomes a child of the block and is
// deleted with it.
ExpenseLabelledBlock::ExpenseLabelledBlock(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), label_(new ElidedLabel(label, this)), content_(content) {
    applyTextStyle(label_, appTextTheme(label_).labelMedium);
    // The font is read back after the text style was applied, so only the letter spacing is added
    // to that style.
    QFont font = label_->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.48);
    label_->setFont(font);
    label_->setStyleSheet(
        QStringLiteral("color: %1;").arg(expenseColorCss(expense_approver_colors::muted(parent))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label_);
    content_->setParent(this);
    column->addWidget(content_);
}

// The full text, also when the label shows it shortened.
QString ExpenseLabelledBlock::label() const {
    return label_->fullText();
}

ExpenseChipWrap::ExpenseChipWrap(const QStringList& texts, QWidget* parent)
    : QWidget(parent), texts_(texts) {
    auto* flow = new QuillToolbarFlow(this, 6);
    const bool dark = expense_approver_colors::isDark(parent);
    const QColor text = dark ? expense_approver_colors::onSurface(parent) : QColor(0xFF3848A8);
    // lightOr() is reached only on a dark theme, where it ignores its second argument, so the 0 is
    // never used as a colour.
    const QColor fill = dark ? expense_approver_colors::lightOr(parent, 0) : QColor(0xFFEEF2FF);
    for (const QString& entry : texts) {
        auto* pill = new QLabel(entry, this);
        // QLabel would otherwise guess the format, and an entry that looks like markup would be
        // rendered instead of shown as typed.
        pill->setTextFormat(Qt::PlainText);
        applyTextStyle(pill, appTextTheme(pill).labelMedium);
        pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 12px; "
                                           "padding: 4px 10px;")
                                .arg(expenseColorCss(text), expenseColorCss(fill)));
        flow->addWidget(pill);
    }
}

// A missing image is passed on as an empty address, and the name serves as the tooltip.
QWidget* expensePersonAvatar(ProviderContainer& container, const ExpenseApproverOption& person,
                             const std::optional<QString>& imageUrl, QWidget* parent) {
    auto* avatar =
        new CommonCachedAvatar(container, imageUrl.value_or(QString()), 14, person.name, parent);
    avatar->setToolTip(person.name);
    return avatar;
}

ExpenseLimit::ExpenseLimit(qint64 amount, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // The width is fixed whatever the amount, and the caption is an elided label, so a long
    // translation doesn't widen the block.
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* caption =
        new ElidedLabel(texts.expenseApproverTexts().expense_approver_maximum_amount(), this);
    applyTextStyle(caption, appTextTheme(caption).bodySmall);
    caption->setStyleSheet(
        QStringLiteral("color: %1;").arg(expenseColorCss(expense_approver_colors::muted(parent))));
    column->addWidget(caption);
    amount_ = new QLabel(PriceFormatter::format(QStringLiteral("MMK"), double(amount)), this);
    amount_->setAlignment(Qt::AlignCenter);
    applyTextStyle(amount_, appTextTheme(amount_).sheetTitle);
    expenseTint(*amount_, expense_approver_colors::brand(parent));
    column->addWidget(amount_);
}

QString ExpenseLimit::amountText() const {
    return amount_->text();
}

// The text is kept as given in plain_, because the label will hold markup built from it.
ExpenseImpactOption::ExpenseImpactOption(const QString& text, bool selected,
                                         std::function<void()> onTap, qreal radius,
                                         QRgb lightBackground, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap)), radius_(radius),
      lightBackground_(lightBackground), plain_(text) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    // The radio stands for the value true and its group value is the selection, so it is checked
    // exactly when the option is selected. A click on it ends in the same tap() as a click on the
    // rest of the box.
    radio_ = new CommonRadio<bool>(
        true, selected, [this](const bool&) { tap(); }, QString(), this);
    row->addWidget(radio_, 0, Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    applyTextStyle(text_, appTextTheme(text_).bodyLarge);
    row->addWidget(text_, 1);
    refresh();
}

// Doesn't run the callback, so the owner can call it from within its own tap handler without a
// loop. An unchanged value causes no work.
void ExpenseImpactOption::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        // The cast relies on the constructor having stored a CommonRadio<bool> in radio_.
        static_cast<CommonRadio<bool>*>(radio_)->setGroupValue(selected);
        refresh();
    }
}

QString ExpenseImpactOption::text() const {
    return plain_;
}

void ExpenseImpactOption::tap() {
    if (onTap_) {
        onTap_();
    }
}

// Has to run after every change of selected_, since the text colour is written into the markup.
void ExpenseImpactOption::refresh() {
    const QColor color =
        selected_ ? expense_approver_colors::brand(this) : expense_approver_colors::onSurface(this);
    // Line height 1.5 of 16 points.
    text_->setText(QStringLiteral("<div style=\"line-height: 150%; color: %1;\">%2</div>")
                       .arg(expenseColorCss(color), plain_.toHtmlEscaped()));
    text_->setTextFormat(Qt::RichText);
    // The box is painted by hand, so it needs its own repaint request besides the label's change.
    update();
}

void ExpenseImpactOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = selected_ ? expense_approver_colors::lightOr(this, lightBackground_)
                                  : expense_approver_colors::surface(this);
    const QColor border = selected_ ? expense_approver_colors::brand(this)
                                    : expense_approver_colors::softBorder(this);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The pen is 1 wide and centred on the outline, so the half-unit inset keeps it inside the
    // widget. At a width of 100 the outline runs from 0.5 to 99.5 and the border covers 0 to 1 and
    // 99 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

// Acts on release, so a user can still back out by dragging off the box before letting go.
void ExpenseImpactOption::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

ExpenseSheetHeader::ExpenseSheetHeader(const QString& title, std::function<void()> onClose,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(40);
    title_ = new QLabel(title, this);
    title_->setWordWrap(true);
    applyTextStyle(title_, appTextTheme(title_).sheetHeadline);
    expenseTint(*title_, expense_approver_colors::brand(parent));
    // The title wraps within the spare width, and the cross is aligned to the top so it stays
    // level with the first line of a long title.
    row->addWidget(title_, 1);
    auto* cross = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 24, 24,
                                expense_approver_colors::onSurface(parent));
    close_ = new CommonInkWell(cross, std::move(onClose), this);
    close_->setCursor(Qt::PointingHandCursor);
    // The button is only an icon, so a screen reader needs this name to announce it.
    close_->setAccessibleName(AppLocalizations::orEnglish(parent).close());
    row->addWidget(close_, 0, Qt::AlignTop);
}

QString ExpenseSheetHeader::title() const {
    return title_->text();
}
