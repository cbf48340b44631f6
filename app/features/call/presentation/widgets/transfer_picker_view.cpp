/*
 * Lets the user pick who receives a transfer, from a searchable member list or on a dial pad, with
 * the held call shown above. Typing writes the search query provider, and the list changes when
 * transferCandidatesProvider delivers a new value to show(). Member rows are painted by one scroll
 * area rather than built as widgets, so hit testing, hover and tooltips are all worked out from
 * row geometry. Presences come through a separate subscription that is held while rows are on
 * display. A click on a row's button opens the options sheet for that member. The outer view
 * scales the pad to the free height, or scrolls when the window is too low.
 */
#include "features/call/presentation/widgets/transfer_picker_view.h"

#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/views/async_value_widget.h"
#include "features/call/presentation/transfer_providers.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/transfer_controls.h"
#include "features/call/presentation/widgets/transfer_options_side_sheet.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRecipientBoxHeight = 109;
constexpr int kRecipientSearchHeight = 41;
constexpr qreal kRowDisc = 30;
constexpr qreal kRowInitial = 12.5;
constexpr int kRowButton = 30;
constexpr int kRowSidePadding = 8;

QFont pickerFont(const QWidget* context, qreal pixelSize, int weight) {
    QFont font = AppTheme::font(ThemeController::themeOf(context), AppTextStyle{14, weight, 1.0});
    // Pixel sizes must be whole and above zero, so 12.5 becomes 13 and anything that rounds to 0
    // becomes 1. This replaces the 14 given to the theme font above.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

} // namespace

TransferMemberRows::TransferMemberRows(std::function<void(const CompanyMember&)> onTransfer,
                                       QWidget* parent)
    : QAbstractScrollArea(parent), onTransfer_(std::move(onTransfer)) {
    setFrameShape(QFrame::NoFrame);
    // A permanent scroll bar keeps the viewport width, and with it the button column, unchanged
    // when a search makes the list shorter than the box.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a mouse button is held, and the hover tint would
    // not appear.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(rowHeight / 2);
}

void TransferMemberRows::setMembers(QList<CompanyMember> members) {
    members_ = std::move(members);
    // The hover is a row index into the old list, so it is dropped here and found again on the
    // next mouse move.
    hoveredButton_ = -1;
    updateScrollRange();
    viewport()->update();
}

// Replaces the whole map, which is keyed by member id. Row geometry does not depend on it, so a
// repaint is enough and the scroll range stays.
void TransferMemberRows::setPresences(QHash<QString, CallPresence> presences) {
    presences_ = std::move(presences);
    viewport()->update();
}

TransferMemberRows::PresenceLine
TransferMemberRows::presenceLineOf(const CompanyMember& member) const {
    const auto found = presences_.constFind(member.id);
    // A member with no entry or no account gets an empty label, which paintEvent() takes as a sign
    // to draw the name alone, centred in the row.
    if (found == presences_.constEnd() || !found->hasAccount) {
        return {};
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    switch (found->status()) {
    case CallPeerStatus::available:
        return {texts.callTexts().transfer_presence_active_now(), transfer_colors::green()};
    case CallPeerStatus::busy:
        return {texts.callTexts().transfer_presence_busy(), transfer_colors::orange()};
    case CallPeerStatus::offline:
        return {texts.callTexts().transfer_presence_offline(), appColors(this).mutedText};
    }
    return {};
}

// The scroll value is in pixels, not rows. Rows totalling 400 px in a 109-px viewport give the
// range 0 to 291, and a list that fits gives 0 to 0. Setting the range also pulls a value beyond
// the new end back into it, so a shortened list cannot stay scrolled past its last row.
void TransferMemberRows::updateScrollRange() {
    const int total = int(members_.size()) * rowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void TransferMemberRows::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

// Takes a viewport point and returns its row, or -1 above the first or below the last one. The
// check on y is needed because integer division rounds towards zero: at offset 0, y = -5 would
// otherwise count as row 0.
int TransferMemberRows::rowAt(const QPoint& point) const {
    const int row = (point.y() + verticalScrollBar()->value()) / rowHeight;
    return point.y() >= 0 && row >= 0 && row < members_.size() ? row : -1;
}

// Gives the button's place in viewport coordinates, or an empty rectangle for an invalid row or
// one scrolled fully out of view. Painting, clicks, hover and tooltips all use it, so they stay in
// step. In a 300-px wide viewport the button starts at 300 - 8 - 30 = 262.
QRect TransferMemberRows::transferButtonRect(int row) const {
    const int top = row * rowHeight - verticalScrollBar()->value();
    if (row < 0 || row >= members_.size() || top + rowHeight <= 0 || top >= viewport()->height()) {
        return {};
    }
    const int x = viewport()->width() - kRowSidePadding - kRowButton;
    return {x, top + (rowHeight - kRowButton) / 2, kRowButton, kRowButton};
}

void TransferMemberRows::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = appColors(this);
    const auto& scheme = ThemeController::themeOf(this).colorScheme;
    const QColor discFill = transfer_colors::rowDisc(this);
    const QString fallback = AppLocalizations::orEnglish(this).unknown_caller();
    const QFont initialFont = pickerFont(this, kRowInitial, 500);
    const QFont nameFont = pickerFont(this, 13, 500);
    const QFont presenceFont = pickerFont(this, 10, 500);
    const int offset = verticalScrollBar()->value();
    const int first = offset / rowHeight;
    // Limits the work to the rows in view, however long the list is. An empty list gives last =
    // -1, so the loop does not run.
    const int last =
        std::min<int>(int(members_.size()) - 1, (offset + viewport()->height()) / rowHeight);
    paintedRows_ = 0;
    for (int row = first; row <= last; ++row) {
        const CompanyMember& member = members_.at(row);
        const int top = row * rowHeight - offset;
        ++paintedRows_;
        const QRectF disc(kRowSidePadding, top + (rowHeight - kRowDisc) / 2, kRowDisc, kRowDisc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(discFill);
        painter.drawEllipse(disc);
        painter.setFont(initialFont);
        painter.setPen(colors.accent);
        painter.drawText(disc, Qt::AlignCenter, CallerInitial::initialOf(member.name, fallback));

        const QRect button = transferButtonRect(row);
        const qreal textLeft = disc.right() + 10;
        // The name may use what is left between the disc and the button. With the button at 262
        // the text starts at 8 + 30 + 10 = 48 and gets 262 - 8 - 48 = 206 px; a very narrow view
        // gives 0 rather than a negative width.
        const qreal textWidth = std::max<qreal>(0, button.left() - 8 - textLeft);
        const PresenceLine presence = presenceLineOf(member);
        const QFontMetrics nameMetrics(nameFont);
        const qreal nameHeight = nameMetrics.height();
        const qreal lineHeight = QFontMetrics(presenceFont).height();
        // Name and presence are centred as one block. With a 16-px name line and a 12-px presence
        // line the block is 16 + 2 + 12 = 30 px high; without presence it is just 16.
        const qreal blockHeight = nameHeight + (presence.label.isEmpty() ? 0 : 2 + lineHeight);
        qreal y = top + (rowHeight - blockHeight) / 2;
        painter.setFont(nameFont);
        painter.setPen(scheme.onSurface);
        painter.drawText(QRectF(textLeft, y, textWidth, nameHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(member.name, Qt::ElideRight, int(textWidth)));
        if (!presence.label.isEmpty()) {
            y += nameHeight + 2;
            const QRectF dot(textLeft, y + (lineHeight - 7) / 2, 7, 7);
            painter.setPen(Qt::NoPen);
            painter.setBrush(presence.dot);
            painter.drawEllipse(dot);
            painter.setFont(presenceFont);
            painter.setPen(colors.accent);
            const qreal labelLeft = dot.right() + 6;
            // The 13 is the 7-px dot plus the 6-px gap after it, so the label ends at the same
            // right edge as the name.
            painter.drawText(QRectF(labelLeft, y, std::max<qreal>(0, textWidth - 13), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(presenceFont)
                                 .elidedText(presence.label, Qt::ElideRight,
                                             int(std::max<qreal>(0, textWidth - 13))));
        }

        painter.setPen(Qt::NoPen);
        painter.setBrush(discFill);
        painter.drawEllipse(QRectF(button));
        if (row == hoveredButton_) {
            // Hover tints towards the accent, which reads on both themes.
            QColor hover = colors.accent;
            hover.setAlphaF(0.14);
            painter.setBrush(hover);
            painter.drawEllipse(QRectF(button));
        }
        CommonSvg::paint(painter, QRectF(button).adjusted(6, 6, -6, -6),
                         QStringLiteral("assets/svgs/transfer_arrows_icon.svg"), colors.accent);
    }
}

void TransferMemberRows::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    // Only the button reacts; a click elsewhere on the row goes to the base class.
    if (event->button() == Qt::LeftButton && row >= 0 && transferButtonRect(row).contains(point) &&
        onTransfer_) {
        // A copy: the callback may replace the list.
        const CompanyMember member = members_.at(row);
        onTransfer_(member);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TransferMemberRows::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    const int hovered = row >= 0 && transferButtonRect(row).contains(point) ? row : -1;
    // Moves within the same button, or outside all of them, change nothing, so the viewport is
    // repainted only when the hovered button changes.
    if (hovered != hoveredButton_) {
        hoveredButton_ = hovered;
        viewport()->setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// The buttons are not widgets and cannot carry their own tooltip or leave handling, so both are
// done here for the viewport that receives the events.
bool TransferMemberRows::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0 && transferButtonRect(row).contains(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               AppLocalizations::orEnglish(this).callTexts().call_transfer(),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    // Leaving the viewport sends no further move, so the tint would stay on the last button unless
    // cleared here.
    if (event->type() == QEvent::Leave && hoveredButton_ >= 0) {
        hoveredButton_ = -1;
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

TransferRecipientList::TransferRecipientList(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel), search_(new CommonSearchField),
      box_(new AsyncValueWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    styleTransferText(title_, 14, 600, TransferTone::onSurface);
    column->addWidget(title_);
    search_->setFieldHeight(kRecipientSearchHeight);
    search_->setOnChanged(
        [this](const QString& text) { container_.read(transferSearchQueryProvider).set(text); });
    column->addWidget(search_);
    box_->setFixedHeight(kRecipientBoxHeight);
    // A reload keeps the rows; only the first load shows the spinner.
    box_->setSkipLoadingOnRefresh(true);
    // Retry reloads the member provider itself; the list picks up the result through its listener
    // on transferCandidatesProvider.
    box_->setOnRetry([this] { container_.invalidate(companySelectMembersProvider); });
    column->addWidget(box_);
    retranslate();
    container_.listen(
        transferCandidatesProvider, this,
        [this](const AsyncValue<QList<CompanyMember>>& candidates) { show(candidates); }, true);
}

// Puts the content for the latest candidates into the box: a label for an empty list, otherwise
// the rows. The box decides when to call the builder, so rows_ and the presence subscription are
// settled afterwards from what it really shows.
void TransferRecipientList::show(const AsyncValue<QList<CompanyMember>>& candidates) {
    box_->setValue<
        QList<CompanyMember>>(candidates, [this](const QList<CompanyMember>& members) -> QWidget* {
        if (members.isEmpty()) {
            auto* empty = new QLabel(AppLocalizations::orEnglish(this).no_data_here());
            // The name lets retranslate() tell this label from other content of the box.
            empty->setObjectName(QStringLiteral("transferNoData"));
            empty->setAlignment(Qt::AlignCenter);
            styleTransferText(empty, 12, 400, TransferTone::muted);
            return empty;
        }
        // Reusing the widget keeps the scroll position and the presences it already has. This
        // holds only while it is still the box's content; after other content a new one is built.
        if (rows_ && box_->content() == rows_) {
            rows_->setMembers(members);
            return rows_;
        }
        auto* rows = new TransferMemberRows([this](const CompanyMember& member) {
            // A member without a phone gets an empty string, and the options sheet then hides its
            // phone line.
            const TransferTarget target{member.id, member.name, member.phone.value_or(QString())};
            showTransferOptionsSideSheet(container_, this, target);
        });
        rows->setMembers(members);
        return rows;
    });
    // The cast gives null when the box shows something other than rows, such as the no-data label,
    // and that also ends the presence subscription.
    rows_ = qobject_cast<TransferMemberRows*>(box_->content());
    watchPresences(rows_ != nullptr);
}

void TransferRecipientList::watchPresences(bool watch) {
    if (!watch) {
        presences_.close();
        return;
    }
    // Each new list of candidates comes through here, so an active subscription is kept instead of
    // being opened again.
    if (presences_.isActive()) {
        return;
    }
    presences_ = container_.listen(
        transferPresencesProvider,
        [this](const AsyncValue<QHash<QString, CallPresence>>& presences) {
            if (rows_) {
                rows_->setPresences(transferPresencesOf(presences));
            }
        },
        true);
}

void TransferRecipientList::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.callTexts().transfer_recents());
    search_->setHintText(texts.callTexts().transfer_search_hint());
    // The no-data label got its text when it was built, so it needs the new one here. The rows
    // look up their texts while painting.
    if (auto* empty = qobject_cast<QLabel*>(box_->content());
        empty && empty->objectName() == QLatin1String("transferNoData")) {
        empty->setText(texts.no_data_here());
    }
}

void TransferRecipientList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

TransferPickerView::TransferPickerView(ProviderContainer& container, const ActiveCall& call,
                                       QWidget* parent)
    : QWidget(parent), container_(container), top_(new QWidget), page_(new QWidget) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    held_ = new HeldCallCard(container_, call,
                             {texts.callTexts().transfer_original_caller_held(), false,
                              texts.callTexts().transfer_original_call_duration()});
    list_ = new TransferRecipientList(container_);
    topColumn_ = new QVBoxLayout(top_);
    topColumn_->setContentsMargins(0, 0, 0, 0);
    topColumn_->setSpacing(0);
    topColumn_->addWidget(held_);
    topColumn_->addSpacing(8);
    topColumn_->addWidget(list_);

    pageColumn_ = new QVBoxLayout(page_);
    pageColumn_->setContentsMargins(16, 16, 16, 16);
    pageColumn_->setSpacing(0);
    pageColumn_->addWidget(top_);
    pageColumn_->addSpacing(16);
    pageColumn_->addStretch(1);
    scroll_ = makeTransferScroll(page_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    // Creates the pad at full size so that it is in place before the first resize calls arrange().
    placePad(1);
}

void TransferPickerView::setCall(const ActiveCall& call) {
    held_->setCall(call);
}

void TransferPickerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void TransferPickerView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        // The held card got its labels from this view and needs them again in the new language;
        // the recipient list handles the event itself.
        held_->setTexts({texts.callTexts().transfer_original_caller_held(), false,
                         texts.callTexts().transfer_original_call_duration()});
    }
    QWidget::changeEvent(event);
}

// Chooses between two layouts by height. Below fixedLayoutMinHeight the pad keeps full size and
// the page scrolls; otherwise the scroll bar is off and the pad shrinks to fit.
void TransferPickerView::arrange() {
    scrolling_ = height() < fixedLayoutMinHeight;
    if (scrolling_) {
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        placePad(1);
        return;
    }
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QMargins margins = pageColumn_->contentsMargins();
    // The last 16 is the gap between the top part and the pad. At a height of 700 with a 300-px
    // top part, 700 - 16 - 16 - 300 - 16 leaves 352; a pad with a natural height of 400 would then
    // get scale 0.88.
    const int room = height() - margins.top() - margins.bottom() - top_->sizeHint().height() - 16;
    const qreal natural = DialPad::naturalHeight(true);
    // The pad never grows beyond its natural size, and a small or negative room still gives a
    // positive scale.
    placePad(std::clamp<qreal>(room / natural, 0.2, 1));
}

void TransferPickerView::placePad(qreal scale) {
    // The scale is fixed when a pad is built, so changing it means a new pad. Tiny steps are
    // skipped to avoid rebuilding during a window drag: 0.880 to 0.883 keeps the pad, 0.880 to
    // 0.886 replaces it.
    if (pad_ && std::abs(pad_->scale() - scale) < 0.005) {
        return;
    }
    // Deleting the old pad also takes it out of the column, which leaves index 2 right for the new
    // one. On the first call there is none, and deleting null does nothing.
    delete pad_;
    DialPad::Settings settings;
    settings.forTransfer = true;
    settings.scale = scale;
    pad_ = new DialPad(container_, settings);
    // Below the top part and its 16-px gap, before the closing stretch.
    pageColumn_->insertWidget(2, pad_, 0, Qt::AlignTop | Qt::AlignHCenter);
}
