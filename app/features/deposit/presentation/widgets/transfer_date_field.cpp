/*
 * Shows a labelled date box that opens a date picker when clicked. The chosen day goes to the
 * onChanged_ callback and is not stored here; the owner returns it through setDate(), which
 * refreshes the box. retranslate() is the one place that turns date_ into text, so it serves
 * construction, new dates and language changes alike.
 */
#include "features/deposit/presentation/widgets/transfer_date_field.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The painted box: the date or the hint, the calendar icon at the end.
class TransferDateBox : public QAbstractButton {
public:
    explicit TransferDateBox(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("transferDateBox"));
        setFixedHeight(TransferDateField::boxHeight);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Picks the muted colour for the text; retranslate() keeps it in step with whether a date is
    // set.
    bool hint = true;

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.colors.fieldBorder, 1));
        painter.setBrush(theme.colorScheme.surface);
        // The half-pixel inset centres the 1 px line on whole pixels, which keeps the straight
        // edges sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        const QRectF icon(width() - 15 - 18, (height() - 18) / 2.0, 18, 18);
        painter.setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.2}));
        painter.setPen(hint ? theme.colors.mutedText : theme.colorScheme.onSurface);
        // The text ends 8 px before the icon. In a box 240 wide the icon starts at 240 - 15 - 18 =
        // 207, so the text is 184 wide and runs from 15 to 199.
        painter.drawText(QRectF(15, 0, icon.left() - 8 - 15, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
        CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/event_calendar.svg"),
                         theme.colors.mutedText);
    }
    QSize sizeHint() const override { return {240, TransferDateField::boxHeight}; }
};

} // namespace

TransferDateField::TransferDateField(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), box_(new TransferDateBox(this)) {
    setObjectName(QStringLiteral("transferDateField"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    label_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{12, 700, 1.2}));
    column->addWidget(label_);
    column->addWidget(box_);
    connect(box_, &QAbstractButton::clicked, this, [this] {
        // The picker outlives this handler; dropping the task does not stop it.
        QCoro::Task<void> picking = openPicker();
        Q_UNUSED(picking);
    });
    retranslate();
}

// Does not call onChanged_, so an owner may call it from that callback without starting a loop.
void TransferDateField::setDate(const std::optional<QDate>& date) {
    if (date_ == date) {
        return;
    }
    date_ = date;
    retranslate();
}

void TransferDateField::setFieldWidth(int width) {
    setFixedWidth(width);
}

QString TransferDateField::shownText() const {
    return box_->text();
}

QCoro::Task<void> TransferDateField::openPicker() {
    const QPointer<TransferDateField> self(this);
    std::optional<QDateTime> initial;
    if (date_) {
        // The picker takes a date with a time, so midnight stands in for the missing time.
        initial = QDateTime(*date_, QTime(0, 0));
    }
    // No days after today: a transfer cannot have happened yet.
    QCoro::Task<std::optional<QDate>> picking =
        showCustomDatePicker(this, initial, std::nullopt, true, false);
    const std::optional<QDate> picked = co_await picking;
    // The field may be gone by the time the picker closes, so self is tested before any member;
    // closing without a choice reports nothing.
    if (self && picked && onChanged_) {
        onChanged_(*picked);
    }
}

void TransferDateField::retranslate() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    label_->setText(texts.deposit_transfer_date());
    // The constructor creates box_ as a TransferDateBox, which is what makes this cast valid.
    auto* box = static_cast<TransferDateBox*>(box_);
    box->hint = !date_;
    box_->setText(date_ ? UtilDateTimeParser::formatDateSlash(QDateTime(*date_, QTime(0, 0)))
                        : texts.deposit_date_hint());
    box_->setAccessibleName(texts.deposit_transfer_date());
    // hint is a plain member, so changing it does not cause a repaint by itself.
    box_->update();
}

void TransferDateField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
