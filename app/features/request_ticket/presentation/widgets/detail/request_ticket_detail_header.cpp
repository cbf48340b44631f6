/*
 * Lays out a ticket's heading block from a WorkRequest read once, in the constructor. The title
 * line and the meta line sit in wrap layouts, so their parts can move to a further row when the
 * width runs short, and the kind chip goes beside or above that column. IconText and ChipView are
 * the small parts of the meta line; ChipView paints a ready-made look and measures it with the
 * same font it paints with. There are no setters, so a changed ticket needs a new header.
 */
#include "features/request_ticket/presentation/widgets/detail/request_ticket_detail_header.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/request_ticket/presentation/widgets/board/ticket_chips.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_tracking_code.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "l10n/app_localizations.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace detail_sections {

namespace {

const char kCalendarIcon[] = "assets/svgs/calendar_date.svg";
constexpr int kKindChipHeight = 40;

} // namespace

// A null leading view is allowed and leaves just the text. Otherwise the view becomes a child of
// this widget and is deleted with it.
IconText::IconText(QWidget* leading, const QString& text, QWidget* parent)
    : QWidget(parent), text_(new ElidedLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    applyTextStyle(text_, AppTextStyle{13, 400});
    applyTextColor(text_, AppTextColorRole::mutedText);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    // Maximum lets the row shrink below its size hint but not grow past it, so a short name takes
    // no spare width and a long one can still be squeezed and cut.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString IconText::text() const {
    return text_->fullText();
}

ChipView::ChipView(PaintedPillLook look, bool statusDot, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), statusDot_(statusDot) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(look_.text);
}

// The width has to come from the measuring function that matches the painter used in paintEvent(),
// since a status chip is measured by its own function. It is rounded up, so a natural width of
// 57.2 gives 58 and the text is not short of a fraction of a pixel.
QSize ChipView::sizeHint() const {
    const QFont font = painted_pill::chipFont(ThemeController::themeOf(this));
    const qreal width =
        statusDot_ ? statusChipWidth(look_, font) : painted_pill::naturalWidth(look_, font);
    return {static_cast<int>(std::ceil(width)), painted_pill::kChipHeight};
}

// Lays the look out again in the current rectangle on each paint, with the font read from the
// theme at that moment. statusDot_ picks the same branch here as in sizeHint().
void ChipView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = painted_pill::chipFont(ThemeController::themeOf(this));
    if (statusDot_) {
        paintStatusChip(painter, layStatusChip(look_, QRectF(rect()), font));
    } else {
        painted_pill::paint(painter, painted_pill::lay(look_, QRectF(rect()), font));
    }
}

} // namespace detail_sections

// The size class, texts and theme are looked up through the parent, because this widget is still
// being built. beside_ is settled here once and does not follow a later resize. Any kind other
// than "support" gets the request form chip. The chip and the labels start without a parent and
// are given one further down or by the layout that takes them in.
RequestTicketDetailHeader::RequestTicketDetailHeader(ProviderContainer& container,
                                                     const WorkRequest& ticket, QWidget* parent)
    : QWidget(parent),
      kindChip_(new TicketKindChip(ticket.kind == u"support" ? TicketTemplateKind::supportTicket
                                                             : TicketTemplateKind::requestForm,
                                   std::nullopt, detail_sections::kKindChipHeight)),
      title_(new QLabel(ticket.title)), template_(new QLabel(ticket.templateName)),
      code_(new RequestTicketTrackingCode(ticket.trackingCode)),
      beside_(ScreenSizeUtil::isDesktopSize(parent)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    auto* titleLine = new QWidget(column);
    auto* titleWrap = new RequestTicketWrapLayout(10, 6, titleLine);
    title_->setParent(titleLine);
    // Server texts: a title or template name with markup shows it literally.
    title_->setTextFormat(Qt::PlainText);
    template_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    applyTextStyle(title_, AppTextStyle{22, 700});
    applyTextColor(title_, AppTextColorRole::onSurface);
    titleWrap->addWidget(title_);
    code_->setParent(titleLine);
    titleWrap->addWidget(code_);
    lines->addWidget(titleLine);
    template_->setParent(column);
    applyTextStyle(template_, AppTextStyle{14, 400});
    applyTextColor(template_, AppTextColorRole::mutedText);
    lines->addWidget(template_);
    auto* meta = new QWidget(column);
    auto* metaWrap = new RequestTicketWrapLayout(16, 8, meta);
    metaWrap->addWidget(new detail_sections::IconText(
        new RequestTicketAvatar(container, ticket.requesterName, ticket.requesterProfile, 24),
        ticket.requesterName, meta));
    metaWrap->addWidget(new detail_sections::IconText(
        new CommonSvg(QString::fromLatin1(detail_sections::kCalendarIcon), 18, 18,
                      textColor(theme, AppTextColorRole::mutedText)),
        ticket.formattedCreatedAt(), meta));
    // Status and priority share one container, so the wrap layout moves them to the next row as a
    // pair and never splits them.
    auto* chips = new QWidget(meta);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    chipRow->addWidget(new detail_sections::ChipView(
        RequestTicketStatusChip::look(ticket.boardStatus, texts), true, chips));
    chipRow->addWidget(new detail_sections::ChipView(
        RequestTicketPriorityChip::look(ticket, theme, texts), false, chips));
    metaWrap->addWidget(chips);
    lines->addWidget(meta);

    // The outer layout is made last because its type depends on beside_. Adding column and
    // kindChip_ to it also makes them children of this widget.
    if (beside_) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // The stretch gives the column all the width the chip leaves, which keeps the chip at the
        // right edge.
        row->addWidget(column, 1);
        row->addWidget(kindChip_, 0, Qt::AlignTop | Qt::AlignRight);
    } else {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        stack->addWidget(kindChip_, 0, Qt::AlignLeft);
        stack->addWidget(column);
    }
}
