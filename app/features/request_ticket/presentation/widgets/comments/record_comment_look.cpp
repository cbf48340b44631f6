/*
 * Builds the small widgets that the comment composer, sheets and cards are put together from. Each
 * constructor creates its children once and hands the caller's callback on to a tappable well or
 * button; Qt parentage owns the children, and the raw pointers kept beside them serve just for
 * access. Icon and label colours are picked while a widget is being built, whereas the frames and
 * rules drawn in the paint handlers look theirs up at every paint. CommentReplies is the one piece
 * that changes its children later, in a single one-way step from a link to the full list of
 * bubbles.
 */
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace record_comment_pieces {

namespace {

// ARGB with full alpha, which QColor::fromRgba keeps where the sheet header uses it. It is a fixed
// colour, so the closing cross does not vary with the theme.
constexpr QRgb kCommentCloseRed = 0xFFDC3545;
const char kReplyIcon[] = "assets/svgs/comment_reply_icon.svg";
const char kCommentCrossIcon[] = "assets/svgs/cross_icon.svg";
const char kAttachIcon[] = "assets/svgs/file_attachment_icon.svg";
const char kCommentIcon[] = "assets/svgs/comment_icon.svg";
const char kBackIcon[] = "assets/svgs/chevron_left_icon.svg";
const char kChevronDownIcon[] = "assets/svgs/chevron_down_icon.svg";

const RequestTicketTexts& commentTexts(const QWidget* context) {
    return AppLocalizations::orEnglish(context).requestTicketTexts();
}

// The side sets both the icon size and the corner radius. With 4 of padding all round, a side of
// 14 makes a box of 22, whose half (11) is below the radius of 14, so the corners ask for a full
// circle. The same holds for the sides of 18 and 20 used below.
CommonInkWell* iconWell(const QString& icon, int side, const QColor& color, QWidget* parent,
                        std::function<void()> onTap) {
    auto* svg = new CommonSvg(icon, side, side, color);
    auto* well = new CommonInkWell(svg, std::move(onTap), parent);
    well->setBorderRadius(side);
    well->setPadding(QMargins(4, 4, 4, 4));
    well->setCursor(Qt::PointingHandCursor);
    return well;
}

QLabel* styledLabel(const QString& text, const AppTextStyle& style, AppTextColorRole role,
                    QWidget* parent) {
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style);
    applyTextColor(label, role);
    return label;
}

// A key cap: the label in a thin rounded outline.
class KeyCapLabel : public QLabel {
public:
    KeyCapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(appColors(this).fieldBorder, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

QString pasteShortcutLabel() {
#ifdef Q_OS_MACOS
    return QStringLiteral("⌘V");
#else
    return QStringLiteral("Ctrl+V");
#endif
}

// Texts and colours are looked up through the parent, because the label is already created in the
// initialiser list. The label takes all the spare width, which keeps the cross at the right edge
// however short the name is.
ReplyBanner::ReplyBanner(const QString& authorName, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent),
      label_(new ElidedLabel(commentTexts(parent).request_ticket_replying_to(authorName), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(8);
    const QColor brand = appColors(parent).brandText;
    row->addWidget(new CommonSvg(QString::fromLatin1(kReplyIcon), 16, 16, brand, this));
    applyTextStyle(label_, AppTextStyle{13, 400});
    applyTextColor(label_, AppTextColorRole::mutedText);
    row->addWidget(label_, 1);
    cancel_ = iconWell(QString::fromLatin1(kCommentCrossIcon), 14, appColors(parent).mutedText,
                       this, std::move(onCancel));
    cancel_->setToolTip(AppLocalizations::orEnglish(parent).cancel());
    row->addWidget(cancel_);
}

// Returns the whole sentence even when the label has room to draw only a shortened one.
QString ReplyBanner::text() const {
    return label_->fullText();
}

// The look is accepted but not read, as the enum has a single value. The parts are added to the
// layout and to parts_ in the same reading order; text() depends on that order, so a new part must
// go into both at the same place.
AttachLine::AttachLine(RecordCommentLook, std::function<void()> onPick, QWidget* parent)
    : QWidget(parent) {
    auto* wrap = new RequestTicketWrapLayout(6, 4, this);
    const RequestTicketTexts& texts = commentTexts(parent);
    const QColor brand = appColors(parent).brandText;
    auto* attach = new QWidget;
    auto* attachRow = new QHBoxLayout(attach);
    attachRow->setContentsMargins(0, 0, 0, 0);
    attachRow->setSpacing(4);
    attachRow->addWidget(new CommonSvg(QString::fromLatin1(kAttachIcon), 16, 16, brand, attach));
    auto* attachText = styledLabel(texts.request_ticket_attach(), AppTextStyle{13, 500},
                                   AppTextColorRole::brandText, attach);
    attachRow->addWidget(attachText);
    attach_ = new CommonInkWell(attach, std::move(onPick), this);
    attach_->setBorderRadius(4);
    attach_->setCursor(Qt::PointingHandCursor);
    wrap->addWidget(attach_);
    // The text sits inside the well, not directly in the wrap layout, so it is added to parts_ by
    // itself while the layout gets the well.
    parts_.append(attachText);
    auto* orText = styledLabel(texts.request_ticket_or(), AppTextStyle{12, 400},
                               AppTextColorRole::mutedText, this);
    keyCap_ =
        styledLabel(pasteShortcutLabel(), AppTextStyle{11, 600}, AppTextColorRole::mutedText, this);
    keyCap_->setContentsMargins(6, 1, 6, 1);
    // The outline colour is written into the style sheet as #RRGGBB, so it is fixed at the moment
    // the line is built.
    keyCap_->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 4px; }")
                               .arg(appColors(parent).fieldBorder.name()));
    auto* pasteText = styledLabel(texts.request_ticket_to_paste(), AppTextStyle{12, 400},
                                  AppTextColorRole::mutedText, this);
    for (QLabel* part : {orText, keyCap_, pasteText}) {
        wrap->addWidget(part);
        parts_.append(part);
    }
}

// With the parts in order this reads like "Attach or Ctrl+V to paste". The icon adds nothing,
// since parts_ holds labels alone.
QString AttachLine::text() const {
    QStringList texts;
    for (const QLabel* part : parts_) {
        texts.append(part->text());
    }
    return texts.join(QLatin1Char(' '));
}

CommonButton* makeTicketCancel(const QString& label, std::function<void()> onPress,
                               QWidget* parent) {
    auto* button = new CommonButton(label, parent);
    const AppSemanticColors& colors = appColors(parent);
    button->setBgColor(colors.brandTintBg);
    button->setTextColor(colors.mutedText);
    button->setButtonHeight(36);
    button->setFontSize(14);
    button->setOnPressed(std::move(onPress));
    return button;
}

// The button gets an empty label of its own because icon and text come in as a child widget. The
// tooltip and the accessible name therefore have to carry the label separately.
CommonButton* makeTicketComment(const QString& label, bool busy, std::function<void()> onPress,
                                QWidget* parent) {
    auto* button = new CommonButton(QString(), parent);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(new CommonSvg(QString::fromLatin1(kCommentIcon), 16, 16, Qt::white, content));
    auto* text = new QLabel(label, content);
    applyTextStyle(text, AppTextStyle{14, 500});
    // QLabel draws its text with the WindowText role, so changing that one entry on a copy of the
    // palette turns the text white and leaves the other roles as they were.
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(palette);
    row->addWidget(text);
    button->setChild(content);
    button->setTextColor(Qt::white);
    button->setButtonHeight(36);
    button->setTooltip(label);
    button->setAccessibleName(label);
    // An empty std::function tests false, so passing {} gives a button without an action. The busy
    // flag is independent of this and is applied in both cases.
    if (onPress) {
        button->setOnPressed(std::move(onPress));
    } else {
        button->clearOnPressed();
    }
    button->setIsLoading(busy);
    return button;
}

// The callbacks decide which buttons exist: an empty one leaves its pointer null and takes no room
// in the row. Note that onClose comes before onBack in the parameters, although the back button
// stands first on screen.
SheetHeader::SheetHeader(const QString& title, const QString& subtitle,
                         std::function<void()> onClose, std::function<void()> onBack,
                         QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    if (onBack) {
        back_ = iconWell(QString::fromLatin1(kBackIcon), 20, appColors(parent).brandText, this,
                         std::move(onBack));
        row->addWidget(back_);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = styledLabel(title, AppTextStyle{16, 600}, AppTextColorRole::onSurface, this);
    subtitle_ = styledLabel(subtitle, AppTextStyle{12, 400}, AppTextColorRole::mutedText, this);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    // The stretch gives the titles the free width and pushes the cross to the far right.
    row->addLayout(titles, 1);
    if (onClose) {
        close_ = iconWell(QString::fromLatin1(kCommentCrossIcon), 18,
                          QColor::fromRgba(kCommentCloseRed), this, std::move(onClose));
        row->addWidget(close_);
    }
}

void SheetHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(appColors(this).divider, 1));
    // A pen of width 1 is centred on its line, so the half pixel fills exactly the last row: at a
    // height of 50 the line lies at 49.5 and covers 49 to 50.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// Adding the child to the layout reparents it to the bubble, which then deletes it. A null child
// is allowed and gives an empty frame.
Bubble::Bubble(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 10, 12, 10);
    if (child_) {
        box->addWidget(child_);
    }
    // The paint handler fetches its colours anew, so a repaint is enough after a theme change.
    // Having the bubble as context ends the connection when the bubble is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void Bubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    painter.setPen(QPen(colors.subtleBorder, 1));
    painter.setBrush(colors.panelBg);
    // The inset of half a pixel keeps the whole outline inside the widget: at a width of 100 the
    // box runs from 0.5 to 99.5 and its stroke from 0 to 100. Without it the outer half of the
    // stroke would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The label is created without a parent and then given to the well. The Maximum policy stops the
// link from growing past its size hint, so blank space beside the text does not react to taps.
LinkAction::LinkAction(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      label_(styledLabel(label, AppTextStyle{12, 500}, AppTextColorRole::brandText, nullptr)) {
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    well_ = new CommonInkWell(label_, std::move(onTap), this);
    well_->setBorderRadius(4);
    well_->setCursor(Qt::PointingHandCursor);
    box->addWidget(well_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString LinkAction::text() const {
    return label_->text();
}

ViewReplies::ViewReplies(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      label_(styledLabel(label, AppTextStyle{13, 500}, AppTextColorRole::brandText, nullptr)) {
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(12, 0, 0, 0);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new CommonSvg(QString::fromLatin1(kChevronDownIcon), 14, 14,
                                 appColors(parent).brandText, content));
    row->addWidget(label_);
    well_ = new CommonInkWell(content, std::move(onTap), this);
    well_->setBorderRadius(4);
    well_->setCursor(Qt::PointingHandCursor);
    // The left alignment and the stretch after it keep the tappable area as wide as the chevron
    // and label, even when the row spans the whole card.
    box->addWidget(well_, 0, Qt::AlignLeft);
    box->addStretch(1);
}

QString ViewReplies::text() const {
    return label_->text();
}

PillAction::PillAction(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      label_(styledLabel(label, AppTextStyle{12, 500}, AppTextColorRole::brandText, nullptr)) {
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    well_ = new CommonInkWell(label_, std::move(onTap), this);
    well_->setPadding(QMargins(10, 4, 10, 4));
    // Far more than half the height of such a small widget, which asks for fully round ends at
    // whatever height the font gives.
    well_->setBorderRadius(999);
    well_->setBackgroundColor(appColors(parent).brandTintBg);
    well_->setCursor(Qt::PointingHandCursor);
    box->addWidget(well_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString PillAction::text() const {
    return label_->text();
}

// The wording is always plural; CommentReplies asks for it from two replies up, for instance "View
// 3 Replies".
QString viewRepliesLabel(int count) {
    return QStringLiteral("View ") + QString::number(count) + QStringLiteral(" Replies");
}

// A count of 0 leaves the column empty, 1 builds its bubble at once, and 2 or more builds just the
// link. The builder is kept and may run much later, from expand(), so whatever it captures must
// stay valid as long as this widget.
CommentReplies::CommentReplies(int count, ReplyBuilder buildReply, QWidget* parent)
    : QWidget(parent), count_(count), buildReply_(std::move(buildReply)),
      column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(kIndent, 0, 0, 0);
    column_->setSpacing(8);
    if (count_ == 1) {
        // The reply is built without a parent because the bubble takes it over.
        auto* bubble = new Bubble(buildReply_(0, nullptr), this);
        column_->addWidget(bubble);
        bubbles_.append(bubble);
    } else if (count_ >= 2) {
        viewReplies_ = new ViewReplies(
            viewRepliesLabel(count_), [this] { expand(); }, this);
        column_->addWidget(viewReplies_);
    }
}

// Does its work once: a second call, or a call with fewer than two replies, returns without adding
// bubbles. With a count of 3 it builds indexes 0, 1 and 2, and shownReplyCount() goes from 0 to 3.
void CommentReplies::expand() {
    if (expanded_ || count_ < 2) {
        return;
    }
    expanded_ = true;
    // This usually runs from the link's own tap handler, so the link must outlive the call and is
    // deleted later. Hiding it first takes it off the screen at once, and the null pointer tells
    // callers it is gone.
    viewReplies_->hide();
    viewReplies_->deleteLater();
    viewReplies_ = nullptr;
    for (int i = 0; i < count_; ++i) {
        auto* bubble = new Bubble(buildReply_(i, nullptr), this);
        column_->addWidget(bubble);
        bubbles_.append(bubble);
    }
}

} // namespace record_comment_pieces
