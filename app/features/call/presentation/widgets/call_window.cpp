/*
 * Floats the current call over its parent widget: a centred ring card for an incoming ringing
 * call, a draggable compact card for any other. CallWindow::apply() chooses and builds the card
 * from the phone panel state, and place() sizes and positions it. Dragging does not move the
 * widget directly: the offset goes to the call window notifier, whose change calls place() again.
 * Both cards wrap their content in a WindowFrame, which adds the expand and close buttons and
 * clips the corners.
 */
#include "features/call/presentation/widgets/call_window.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_peer_avatar.h"
#include "features/call/presentation/widgets/call_remote_video.h"
#include "features/call/presentation/widgets/phone_call_page.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The frame has a one-pixel border, so the content radius is one less than the outer one to keep
// the two curves parallel.
constexpr qreal kWindowFrameRadius = 12;
constexpr qreal kWindowContentRadius = 11;

QFont callerFont(const QWidget* widget, int px, QFont::Weight weight) {
    QFont font = widget->font();
    // Sized in pixels after the app's text scale, so the result follows that setting and not the
    // font's point size.
    font.setPixelSize(AppTextScale::scaled(px));
    font.setWeight(weight);
    return font;
}

// Hidden at once and deleted after the event that led here: a card goes while its own button
// (Answer, hang-up) is still handling the click.
void discardWindowCard(QWidget* widget) {
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}

} // namespace

// Tells the window notifier first, then brings up the full call panel in the way that suits the
// screen: a section request at desktop size, a page of its own otherwise.
void expandCallWindow(QWidget* context, ProviderContainer& container) {
    container.read(callWindowProvider).expand();
    if (ScreenSizeUtil::isDesktopSize(context)) {
        auto& requests = container.read(phoneSectionRequestsProvider);
        // The state is a counter, so a second request is a change too: 3 becomes 4, whereas
        // setting a flag that is already true would go unnoticed.
        requests.set(requests.state() + 1);
        return;
    }
    // A panel that is already mounted is enough; opening another page would stack a second one on
    // top.
    if (container.read(phonePanelMountCountProvider).state() < 1) {
        QCoro::Task<void> opening = PhoneCallPage::openPanelPage(container, context);
        Q_UNUSED(opening);
    }
}

QPoint clampInto(QPoint offset, QSize area, QSize card) {
    // Never negative, because qBound needs a maximum that is not below its minimum. A card larger
    // than the area is pinned to 0 and runs over the right or bottom edge.
    const int maxX = qMax(0, area.width() - card.width());
    const int maxY = qMax(0, area.height() - card.height());
    // In an 800x600 area a 360x400 card may go as far as (440, 200), so (500, -20) becomes (440,
    // 0).
    return {qBound(0, offset.x(), maxX), qBound(0, offset.y(), maxY)};
}

// ---------------------------------------------------------------------------------------------

WindowFrame::WindowFrame(ProviderContainer& container, int width, QWidget* content, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("callWindowFrame"));
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    // Leaves one pixel free on each side for the border that paintEvent() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    auto* background = new DoodlePanelBackground(content);
    layout->addWidget(background);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The buttons are children of the frame but not in its layout, so they can lie over the
    // content; resizeEvent() places them.
    expand_ = new InkIconButton(QStringLiteral("assets/icons/lucide/maximize-2.svg"), this);
    expand_->setObjectName(QStringLiteral("callWindowExpand"));
    expand_->setIconSize(20);
    expand_->setBoxSize({32, 32});
    expand_->setCircular(true);
    expand_->setIconColor(theme.colorScheme.onSurface);
    expand_->setCursor(Qt::PointingHandCursor);
    // The container is captured by reference and has to outlive the frame.
    expand_->setOnTap([this, &container] { expandCallWindow(this, container); });
    close_ = new InkIconButton(QStringLiteral("assets/icons/lucide/x.svg"), this);
    close_->setObjectName(QStringLiteral("callWindowClose"));
    close_->setIconSize(22);
    close_->setBoxSize({32, 32});
    close_->setCircular(true);
    close_->setIconColor(theme.colorScheme.error);
    close_->setCursor(Qt::PointingHandCursor);
    // Hides the window through its notifier; the call itself is not touched here.
    close_->setOnTap([&container] { container.read(callWindowProvider).hide(); });
    retranslate();
}

// Called once at construction and again on each language change; it needs both buttons to exist.
void WindowFrame::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    expand_->setToolTip(texts.callTexts().call_window_expand());
    expand_->setAccessibleName(texts.callTexts().call_window_expand());
    close_->setToolTip(texts.close());
    close_->setAccessibleName(texts.close());
}

void WindowFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 4 in from the top and right edges, over the content.
    const QSize button = expand_->sizeHint();
    // Close sits at the right edge and expand directly to its left. With 32-pixel buttons in a
    // frame 360 wide, close starts at 324 and expand at 292.
    close_->setGeometry(width() - 4 - button.width(), 4, button.width(), button.height());
    expand_->setGeometry(close_->x() - button.width(), 4, button.width(), button.height());
    expand_->raise();
    close_->raise();
    // The content is clipped to the rounded frame.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kWindowFrameRadius, kWindowFrameRadius);
    // A mask has hard edges and no antialiasing; it also keeps clicks on the cut corners from
    // reaching the frame. It depends on the size, so it is rebuilt on each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void WindowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    painter.setBrush(theme.colorScheme.surface);
    // Inset by half a pixel so that the one-pixel border falls on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kWindowContentRadius,
                            kWindowContentRadius);
}

void WindowFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

CallerBlock::CallerBlock(ProviderContainer& container, bool large, bool showAvatar, QWidget* parent)
    : QWidget(parent), container_(container), large_(large), showAvatar_(showAvatar) {
    setObjectName(QStringLiteral("callerBlock"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto label = [this](const char* name, int px, QFont::Weight weight) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignHCenter);
        l->setFont(callerFont(this, px, weight));
        // Ignoring the width hint keeps a long name from widening the card; the label takes
        // whatever width the column gives it.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return l;
    };
    title_ = label("callerTitle", large_ ? 24 : 18, QFont::DemiBold);
    number_ = label("callerNumber", large_ ? 16 : 14, QFont::Medium);
    status_ = label("callerStatus", large_ ? 16 : 12, large_ ? QFont::Medium : QFont::Normal);
    column_->addWidget(title_);
    column_->addSpacing(6);
    column_->addWidget(number_);
    column_->addSpacing(6);
    column_->addWidget(status_);
    container_.listen(phonePanelProvider, this, [this] { apply(); });
    // Fills in the texts at once, so the block does not wait for the next state change.
    apply();
}

void CallerBlock::apply() {
    const std::optional<ActiveCall>& call = container_.read(phonePanelProvider).state().call;
    if (!call) {
        // The window drops the card when the call goes; the last texts stay until then.
        return;
    }
    // The parts the avatar is built from. CallPeerAvatar copies them at construction, so a change
    // in any of them needs a new avatar, while a mere status change keeps the old one and its
    // picture.
    const QString key =
        call->peerName + QLatin1Char('\n') + call->number + QLatin1Char('\n') + call->peerUserId;
    if (showAvatar_ && key != avatarKey_) {
        avatarKey_ = key;
        // Deleting takes the old holder out of the column as well; on the first run the pointer is
        // null and this does nothing.
        delete avatar_;
        auto* holder = new QWidget(this);
        auto* row = new QVBoxLayout(holder);
        // The gap below the avatar belongs to the holder, so a block without an avatar has no
        // stray space at its top.
        row->setContentsMargins(0, 0, 0, 12);
        row->addWidget(new CallPeerAvatar(container_, *call, large_ ? 120 : 80, large_ ? 48 : 32),
                       0, Qt::AlignHCenter);
        // Index 0 puts it above the title, although the labels were added earlier.
        column_->insertWidget(0, holder);
        avatar_ = holder;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(ActiveCallView::titleOf(*call));
    // Shown only beside a name: for a caller known by number alone this second line would repeat
    // the title.
    const bool withNumber = !call->peerName.isEmpty() && !call->number.isEmpty();
    number_->setText(withNumber ? ActiveCallView::groupDigits(call->number) : QString());
    number_->setVisible(withNumber);
    applyTextColor(number_, AppTextColorRole::mutedText);
    status_->setText(ActiveCallView::statusText(texts, *call));
}

void CallerBlock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The status text is translated, so it is set again; the unchanged key keeps the avatar.
        apply();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

RingCard::RingCard(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("callRingCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The tall top margin keeps the caller block clear of the frame's buttons, which lie over the
    // content in the top corner.
    column->setContentsMargins(24, 54, 24, 24);
    column->setSpacing(0);
    column->addWidget(new CallerBlock(container, true, true));
    column->addSpacing(32);
    // Looked up from the parent, as this card is still being built and has no place of its own on
    // screen yet.
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    decline_ = new RoundCallButton(64, texts.callTexts().call_decline(),
                                   QStringLiteral("assets/svgs/call_decline_icon.svg"), Qt::white,
                                   [&container] { container.read(phonePanelProvider).endCall(); },
                                   {RoundCallButton::hangUpRed(), std::nullopt, {}});
    decline_->setObjectName(QStringLiteral("callWindowDecline"));
    answer_ = new RoundCallButton(
        64, texts.callTexts().call_answer(), QStringLiteral("assets/svgs/call_outgoing_icon.svg"),
        Qt::white, [&container] { container.read(phonePanelProvider).answer(); },
        {QColor(), RoundCallButton::brandGradient(), RoundCallButton::brandShadow()});
    answer_->setObjectName(QStringLiteral("callWindowAnswer"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(56);
    // Equal stretches on both sides keep the pair of buttons centred.
    buttons->addStretch(1);
    buttons->addWidget(decline_);
    buttons->addWidget(answer_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The content was created without a parent; the frame takes it into its layout and thereby
    // owns it.
    frame_ = new WindowFrame(container, cardWidth, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

// ---------------------------------------------------------------------------------------------

CompactCard::CompactCard(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("callCompactCard"));
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    bar_ = new ControlBar(container);
    column_->addWidget(bar_);
    frame_ = new WindowFrame(container, cardWidth, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the card at its layout's size hint, so it grows and shrinks with its content, for
    // example when the number line appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frame_);
    container_.listen(phonePanelProvider, this, [this] { apply(); });
    apply();
}

// Swaps the part above the control bar between video and caller block. The bar is left alone, so
// its state survives a switch.
void CompactCard::apply() {
    const std::optional<ActiveCall>& call = container_.read(phonePanelProvider).state().call;
    // A video call that is not connected yet still gets the plain caller block.
    const bool video = call && call->isVideo && call->phase == ActiveCallPhase::connected;
    // built_ lets the first run through even when the answer matches the initial value of video_.
    if (built_ && video == video_) {
        return;
    }
    built_ = true;
    video_ = video;
    delete top_;
    if (video) {
        // A local reference, so that the overlay builder captures the container and not this card.
        ProviderContainer& container = container_;
        auto* remote = new CallRemoteVideo(container, [&container](bool showing) -> QWidget* {
            auto* overlay = new QWidget;
            auto* pad = new QVBoxLayout(overlay);
            pad->setContentsMargins(16, 12, 16, 12);
            // Over a showing video the block sits at the top without the avatar.
            pad->addWidget(new CallerBlock(container, false, !showing), 0,
                           showing ? Qt::AlignTop | Qt::AlignHCenter : Qt::AlignCenter);
            return overlay;
        });
        // A fixed height, because the video area has no content in a layout that could give it
        // one.
        remote->setFixedHeight(248);
        top_ = remote;
    } else {
        auto* holder = new QWidget;
        auto* pad = new QVBoxLayout(holder);
        pad->setContentsMargins(16, 52, 16, 20);
        pad->addWidget(new CallerBlock(container_, false, true));
        top_ = holder;
    }
    // Always above the control bar, which is already in the column.
    column_->insertWidget(0, top_);
}

// ---------------------------------------------------------------------------------------------

DraggableCard::DraggableCard(CompactCard* card, std::function<void(QPoint)> onDrag, QWidget* parent)
    : QWidget(parent), card_(card), onDrag_(std::move(onDrag)) {
    setObjectName(QStringLiteral("callDraggableCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the card to the layout makes this widget its parent and owner.
    layout->addWidget(card_);
    setCursor(Qt::SizeAllCursor);
}

void DraggableCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Kept in global coordinates: the card moves under the pointer, so local positions would
        // shift with it and the drag would jitter.
        last_ = event->globalPosition().toPoint();
        // Accepting the press makes this widget the mouse grabber, so the moves and the release
        // arrive here.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DraggableCard::mouseMoveEvent(QMouseEvent* event) {
    // No left press started here, so the move is not part of a drag.
    if (!last_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint now = event->globalPosition().toPoint();
    const QPoint delta = now - *last_;
    // Each step is measured from the previous one and not from the press: moving from 100 to 107
    // and then to 110 reports 7 and 3.
    last_ = now;
    if (!delta.isNull()) {
        onDrag_(delta);
    }
}

void DraggableCard::mouseReleaseEvent(QMouseEvent* event) {
    // Ends the drag whichever button is released; further moves are ignored until the next left
    // press.
    last_.reset();
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------

CallWindow::CallWindow(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("callWindow"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    container_.listen(phonePanelProvider, this, [this] { apply(); });
    // A changed offset needs only a new position, not a new card.
    container_.listen(callWindowProvider, this, [this] { place(); });
    // Builds the card for a call that is already there when the window is created.
    apply();
}

CompactCard* CallWindow::compactCard() const {
    return compact_ ? compact_->card() : nullptr;
}

QRect CallWindow::area() const {
    const QWidget* host = parentWidget();
    if (!host) {
        return {};
    }
    const QRect inner =
        host->rect().marginsRemoved(QMargins(areaMargin, areaMargin, areaMargin, areaMargin));
    // A parent smaller than twice the margin would give a negative size, so the area stops at
    // zero.
    return QRect(inner.topLeft(), inner.size().expandedTo(QSize(0, 0)));
}

void CallWindow::apply() {
    const std::optional<ActiveCall>& call = container_.read(phonePanelProvider).state().call;
    const bool hasCall = call.has_value();
    // An outgoing call that is still ringing counts as not ringing here and gets the compact card.
    const bool ringing = hasCall && call->direction == CallDirection::incoming &&
                         call->phase == ActiveCallPhase::ringing;
    // The phone panel also changes for other reasons; the cards follow those themselves. Only a
    // call coming or going, or the end of ringing, swaps the card.
    if (hasCall == hasCall_ && ringing == ringing_ && (ring_ || compact_ || !hasCall)) {
        return;
    }
    hasCall_ = hasCall;
    ringing_ = ringing;
    discardWindowCard(ring_);
    discardWindowCard(compact_);
    // Cleared at once, although the widgets live a little longer, so that place() and drag() no
    // longer use a card on its way out.
    ring_ = nullptr;
    compact_ = nullptr;
    // Blocks dragging until place() has given the new card its size.
    sized_ = false;
    if (!hasCall) {
        // Nothing is drawn; the entry may stay.
        setFixedSize(0, 0);
        hide();
        return;
    }
    if (ringing) {
        ring_ = new RingCard(container_, this);
        layout_->addWidget(ring_);
    } else {
        auto* card = new CompactCard(container_);
        // The callback belongs to a child card, so it checks that the window still exists before
        // using it.
        QPointer<CallWindow> self(this);
        compact_ = new DraggableCard(
            card,
            [self](QPoint delta) {
                if (self) {
                    self->drag(delta);
                }
            },
            this);
        layout_->addWidget(compact_);
    }
    // Without a parent, show() would open a separate top-level window.
    if (parentWidget()) {
        show();
    }
    place();
}

// Measures the current card, then resizes and moves the window to fit it. Does nothing without a
// card or a parent, so it can be called from any event.
void CallWindow::place() {
    QWidget* card = ring_ ? static_cast<QWidget*>(ring_) : static_cast<QWidget*>(compact_);
    if (!card || !parentWidget()) {
        return;
    }
    QSize size = card->sizeHint();
    // Wrapped text can need more height at this width than the plain hint says.
    if (card->hasHeightForWidth()) {
        size.setHeight(card->heightForWidth(size.width()));
    }
    const QRect area = this->area();
    QPoint topLeft;
    if (ring_) {
        topLeft = area.topLeft() +
                  QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    } else {
        const QPoint offset = container_.read(callWindowProvider).state().offset;
        // Clamped for display only; the stored offset is left as it is, so the card returns to its
        // place when the area grows again.
        topLeft = area.topLeft() + clampInto(offset, area.size(), size);
    }
    setMinimumSize(0, 0);
    // Lifts the limits of the previous fixed size before the new one is set.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(size);
    move(topLeft);
    sized_ = true;
}

void CallWindow::drag(QPoint delta) {
    // The ring card cannot be dragged, and a window without a size could not be clamped properly.
    if (!compact_ || !sized_ || size().isEmpty()) {
        return;
    }
    const QSize area = this->area().size();
    const QSize card = size();
    CallWindowNotifier& window = container_.read(callWindowProvider);
    // The stored offset may be stale after the application window shrank.
    const QPoint start = clampInto(window.state().offset, area, card);
    // If 500 is stored but the limit is now 440, the drag starts at 440 and a step of -10 gives
    // 430 at once. Starting from 500, the card would stand still until the excess was used up. The
    // notifier's change then moves the widget through place().
    window.moveTo(clampInto(start + delta, area, card));
}

bool CallWindow::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The resize filter moves along with the window: taken off the old parent, put on the new
        // one.
        if (watchedParent_) {
            watchedParent_->removeEventFilter(this);
        }
        watchedParent_ = parentWidget();
        if (watchedParent_) {
            watchedParent_->installEventFilter(this);
        }
        place();
    } else if (event->type() == QEvent::LayoutRequest) {
        // The card's height follows its content (the number line, a video).
        place();
    }
    return QWidget::event(event);
}

bool CallWindow::eventFilter(QObject* watched, QEvent* event) {
    // The area depends on the parent's size, so the card is placed again to stay inside it.
    if (watched == watchedParent_ && event->type() == QEvent::Resize) {
        place();
    }
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
