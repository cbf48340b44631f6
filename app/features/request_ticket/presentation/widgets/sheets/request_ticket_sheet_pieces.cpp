/*
 * Builds the small widgets that the ticket side sheets are put together from: field labels with a
 * required mark, sheet headers with a close cross, a chevron and a list of template cards. For the
 * list, templateRows flattens the groups into row specs, and TemplateList turns those specs into
 * Row widgets step by step as the user scrolls or the view grows. Texts looked up in
 * AppLocalizations are set again on a LanguageChange event, while texts passed in by the caller
 * stay as given. Colours come from theme roles, apart from the fixed red shared by the required
 * marks and the create-task cross.
 */
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace request_ticket_sheets {

namespace {

const char kCrossIcon[] = "assets/svgs/cross_icon.svg";
const char kChevronIcon[] = "assets/svgs/chevron_right_icon.svg";

// The red goes straight into the label's palette rather than through a theme role, so it is the
// same in light and dark themes. The palette is read after the text style is applied, and just its
// WindowText entry is changed.
QLabel* makeRequiredMark(QWidget* parent, int fontSize, int weight) {
    auto* mark = new QLabel(QStringLiteral("*"), parent);
    applyTextStyle(mark, AppTextStyle{fontSize, weight});
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kRequiredMark));
    mark->setPalette(palette);
    mark->setAccessibleName(QString());
    return mark;
}

} // namespace

namespace decision {

Label::Label(const QString& text, bool required, QWidget* parent)
    : QWidget(parent), text_(new QLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    text_->setWordWrap(true);
    applyTextStyle(text_, AppTextStyle{16, 500});
    applyTextColor(text_, AppTextColorRole::onSurface);
    row->addWidget(text_, 0, Qt::AlignTop);
    if (required) {
        mark_ = makeRequiredMark(this, 16, 500);
        row->addWidget(mark_, 0, Qt::AlignTop);
    }
    // Takes the spare width, so the mark stays beside the text instead of drifting to the far
    // edge.
    row->addStretch(1);
    setAccessibleName(text);
}

// The accessible name is a copy of the text, so both have to change together. The mark isn't part
// of it and stays as the constructor left it.
void Label::setText(const QString& text) {
    text_->setText(text);
    setAccessibleName(text);
}

} // namespace decision

namespace template_picker {

// isExternal is tested first, so a group of the company's own gets no heading even when its
// companyName is filled.
std::optional<QString> headingFor(const AppLocalizations& texts, const TemplateGroup& group) {
    if (!group.isExternal) {
        return std::nullopt;
    }
    const RequestTicketTexts& ticketTexts = texts.requestTicketTexts();
    if (group.companyName.isEmpty()) {
        return ticketTexts.request_ticket_templates();
    }
    return ticketTexts.request_ticket_company_templates(group.companyName);
}

// An own group with two options followed by the external group "Acme" with one gives four rows:
// option, option, heading with 12 above it, option. With "Acme" first, its heading would have 0
// above it. An external group without options still gives its heading row.
QList<RowSpec> templateRows(const AppLocalizations& texts, const QList<TemplateGroup>& groups) {
    QList<RowSpec> rows;
    for (const TemplateGroup& group : groups) {
        if (std::optional<QString> heading = headingFor(texts, group)) {
            rows.append(RowSpec{std::move(heading), std::nullopt, rows.isEmpty() ? 0 : 12});
        }
        for (const RequestTicketTemplateOption& option : group.options) {
            rows.append(RowSpec{std::nullopt, option, 0});
        }
    }
    return rows;
}

Header::Header(QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel(QString(), this)), subtitle_(new QLabel(this)),
      close_(new InkIconButton(QString::fromLatin1(kCrossIcon), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    applyTextStyle(title_, AppTextStyle{20, 600});
    applyTextColor(title_, AppTextColorRole::brandText);
    // With Ignored the title's own width doesn't count in the layout, so a long title is cut to
    // the space left and can't push the cross out of the row.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(title_);
    subtitle_->setWordWrap(true);
    applyTextStyle(subtitle_, AppTextStyle{14, 400});
    applyTextColor(subtitle_, AppTextColorRole::onSurfaceVariant);
    column->addWidget(subtitle_);
    row->addLayout(column, 1);
    close_->setObjectName(QStringLiteral("templatePickerClose"));
    close_->setIconSize(24);
    close_->setBoxSize(QSizeF(32, 32));
    close_->setCornerRadius(6);
    close_->setThemeTinted(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setOnTap([this] { Route::closeRouteOf(this); });
    row->addWidget(close_, 0, Qt::AlignTop);
    // The labels and the cross are made without texts; this first call fills them the same way a
    // later language change does.
    retranslate();
}

void Header::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void Header::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setFullText(texts.requestTicketTexts().request_ticket_choose_templates());
    subtitle_->setText(texts.requestTicketTexts().request_ticket_template_to_create_ticket());
    close_->setName(texts.close());
}

// A heading wins over an option when a spec has both. An empty cardBuilder is skipped, since
// calling it would throw, and a null card leaves the row empty. Such a row still counts as one,
// which keeps rows and specs at the same index.
Row::Row(const RowSpec& spec, const CardBuilder& cardBuilder, QWidget* parent) : QWidget(parent) {
    // A row keeps its height; the list scrolls instead of squeezing it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (spec.heading) {
        // One line: a long company name is cut, its whole name in the tooltip.
        heading_ = new ElidedLabel(*spec.heading, this);
        heading_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        applyTextStyle(heading_, AppTextStyle{14, 600});
        applyTextColor(heading_, AppTextColorRole::brandText);
        heading_->setAccessibleName(*spec.heading);
        // The column's spacing is 0, so the top space and the 12 below are the whole gaps around a
        // heading.
        column->addSpacing(spec.topSpace);
        column->addWidget(heading_);
        column->addSpacing(12);
    } else if (spec.option && cardBuilder) {
        card_ = cardBuilder(*spec.option);
        if (card_) {
            card_->setParent(this);
            column->addWidget(card_);
        }
    }
}

// content_ is declared before column_ in the class, so it exists when the layout is made on it.
// The rows are made by the rebuild at the end, which needs the column, its stretch and the scroll
// area's content in place.
TemplateList::TemplateList(QList<TemplateGroup> groups, CardBuilder cardBuilder, QWidget* parent)
    : QScrollArea(parent), groups_(std::move(groups)), cardBuilder_(std::move(cardBuilder)),
      content_(new QWidget), column_(new QVBoxLayout(content_)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Must be there before the first row: fillView inserts each row at count() - 1, which is the
    // place just before this stretch. It also keeps a short list at the top.
    column_->addStretch(1);
    setWidget(content_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillView(); });
    rebuild();
}

// Headings hold translated text, so a language change throws the rows away and makes them anew,
// cards included. Deleting a row also takes it out of the column, and the closing stretch stays.
void TemplateList::rebuild() {
    for (Row* row : rows_) {
        delete row;
    }
    // Has to be emptied before fillView, which takes the number of rows made as the index of the
    // next spec.
    rows_.clear();
    specs_ = templateRows(AppLocalizations::orEnglish(this), groups_);
    fillView();
}

// Makes rows until they reach one screen past the bottom of the view.
void TemplateList::fillView() {
    // Adding rows can change the scroll range or the view's size and so lead back here through
    // valueChanged or resizeEvent. A nested run would add rows in the middle of the outer loop.
    if (filling_) {
        return;
    }
    filling_ = true;
    const int width = qMax(1, viewport()->width());
    // With a view 600 high at scroll position 0 the rows must reach 1200; after scrolling to 300
    // they must reach 1500. The lower bound of 1 keeps the target above 0 while the view has no
    // height yet.
    const int wanted = verticalScrollBar()->value() + 2 * qMax(viewport()->height(), 1);
    // The rows' own heights, not the layout's: activating it here would size the content
    // behind the scroll area's back.
    int built = 0;
    // The sum is taken afresh on each call, because a new view width can change the height of rows
    // whose cards wrap.
    for (const Row* row : std::as_const(rows_)) {
        built += row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    }
    // With 100 high rows and a target of 1200 this stops after twelve rows, or sooner when the
    // specs run out. An empty row adds no height, so the loop simply goes on to the next spec.
    // Rows once made are kept when the user scrolls back.
    while (rows_.size() < specs_.size() && (rows_.isEmpty() || built < wanted)) {
        auto* row = new Row(specs_[rows_.size()], cardBuilder_, content_);
        // Before the closing stretch.
        column_->insertWidget(column_->count() - 1, row);
        rows_.append(row);
        built += row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    }
    filling_ = false;
}

// A taller view needs more rows even if nobody scrolls, so the list is filled from here too.
void TemplateList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fillView();
}

void TemplateList::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}

} // namespace template_picker

namespace create_task {

Header::Header(const QString& title, std::function<void()> onClose,
               const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel(title, this)),
      close_(new InkIconButton(QString::fromLatin1(kCrossIcon), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // One line each (cut with an ellipsis, the whole text in the tooltip): a wrapped label
    // nested here is given the height of its Latin metrics and Myanmar lines overlap.
    applyTextStyle(title_, AppTextStyle{20, 700});
    applyTextColor(title_, AppTextColorRole::onSurface);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(title_);
    if (subtitle) {
        subtitle_ = new ElidedLabel(*subtitle, this);
        applyTextStyle(subtitle_, AppTextStyle{16, 400});
        applyTextColor(subtitle_, AppTextColorRole::onSurfaceVariant);
        subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(subtitle_);
    }
    row->addLayout(column, 1);
    close_->setObjectName(QStringLiteral("createTaskClose"));
    close_->setIconColor(QColor::fromRgba(kRequiredMark));
    close_->setIconSize(18);
    close_->setBoxSize(QSizeF(28, 28));
    close_->setCornerRadius(6);
    // The tap runs the caller's callback and nothing else; unlike the template picker's header,
    // this one doesn't close the route itself.
    close_->setOnTap(std::move(onClose));
    close_->setName(AppLocalizations::orEnglish(this).close());
    row->addWidget(close_, 0, Qt::AlignTop);
}

// Title and subtitle are the caller's strings and can't be looked up again here, so just the cross
// gets a new name.
void Header::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        close_->setName(AppLocalizations::orEnglish(this).close());
    }
}

FieldLabel::FieldLabel(const QString& text, int fontSize, bool required, QWidget* parent)
    : QWidget(parent), text_(new ElidedLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    applyTextStyle(text_, AppTextStyle{fontSize, 500});
    applyTextColor(text_, AppTextColorRole::onSurface);
    // Preferred asks for the label's hinted width, so the mark follows right after the text, and
    // still lets the label shrink and cut its text in a narrow row.
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    if (required) {
        mark_ = makeRequiredMark(this, fontSize, 700);
        row->addWidget(mark_, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    setAccessibleName(text);
}

DownChevron::DownChevron(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // sizeHint swaps the two constants, so the widget is fixed at 8 wide and 5 high, the box of
    // the turned chevron.
    setFixedSize(sizeHint());
    // The colour is read while painting, so a repaint is enough to follow the theme.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void DownChevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Turned about the centre: the 5 × 8 chevron lies as 8 × 5.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(90);
    // The icon draws its chevron in x 9..15, y 6..18 of a 24 box: that part is scaled onto the
    // 5 × 8 box, so the stroke stays visible rather than the whole margin-padded icon shrinking.
    const qreal sx = kWidth / 6.0;
    const qreal sy = kHeight / 12.0;
    // sx is 5 / 6 and sy is 8 / 12, so the whole icon becomes 20 × 16 with its corner at (-10,
    // -8). The chevron's x 9..15 then lands on -2.5..2.5 and its y 6..18 on -4..4, centred on the
    // turning point.
    const QRectF whole(-kWidth / 2.0 - 9 * sx, -kHeight / 2.0 - 6 * sy, 24 * sx, 24 * sy);
    // The two scales differ, so the icon has to be stretched to the rectangle; keeping its
    // proportions would move the chevron off the box.
    CommonSvg::paint(painter, whole, QString::fromLatin1(kChevronIcon),
                     appColors(ThemeController::themeOf(this)).brandText, CommonSvgFit::fill);
}

} // namespace create_task

} // namespace request_ticket_sheets
