/*
 * Shows the current call and picks its body from the phone panel state. ActiveCallView listens to
 * that state, and apply() stores the call, chooses a mode and passes the call to the body that is
 * up. A connected video call gets the remote video, which asks buildOverlay() for what lies over
 * it; any other call gets the caller layout, with answer, video or grid controls. Bodies are
 * replaced just when the mode changes, so the frequent updates, such as the elapsed time, merely
 * refresh texts and tiles.
 */
#include "features/call/presentation/widgets/active_call_view.h"

#include "common_widget/decor/doodle_panel_background.h"
#include "common_widget/elided_label.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/active_call_controls.h"
#include "features/call/presentation/widgets/call_local_video.h"
#include "features/call/presentation/widgets/call_peer_avatar.h"
#include "features/call/presentation/widgets/call_remote_video.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr qreal kAnswerButtonSize = 80;
constexpr qreal kCallerAvatarSize = 120;
constexpr qreal kCallerInitialSize = 48;
constexpr qreal kOverlayCardOpacity = 0.55;

QFont activeCallFont(const QWidget* context, const AppTextStyle& style) {
    return AppTheme::font(ThemeController::themeOf(context), style);
}

// The theme comes from context and not from parent, because the parent can be a page that is not
// yet in the widget tree, as in CallCallerLayout.
QLabel* activeCallLabel(const QWidget* context, const AppTextStyle& style, AppTextColorRole color,
                        QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(activeCallFont(context, style));
    label->setAlignment(Qt::AlignHCenter);
    applyTextColor(label, color);
    return label;
}

// The translucent card of the video overlay.
class CallOverlayCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = ThemeController::themeOf(this).colorScheme.surface;
        // The alpha applies to the fill alone, so the border and the labels on the card keep their
        // full strength.
        fill.setAlphaF(kOverlayCardOpacity);
        painter.setBrush(fill);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        // The inset of half a pixel puts the 1 px border on whole pixels and inside the widget's
        // edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// Declining uses the same endCall() as hanging up. Both buttons look the notifier up at the tap
// through the container, which must therefore outlive the row.
CallAnswerRow::CallAnswerRow(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    ProviderContainer* panel = &container;
    decline_ = new RoundCallButton(
        kAnswerButtonSize, texts.callTexts().call_decline(),
        QStringLiteral("assets/svgs/call_decline_icon.svg"), Qt::white,
        [panel] { panel->read(phonePanelProvider).endCall(); },
        {RoundCallButton::hangUpRed(), std::nullopt, {}}, this);
    decline_->setObjectName(QStringLiteral("callDecline"));
    answer_ = new RoundCallButton(
        kAnswerButtonSize, texts.callTexts().call_answer(),
        QStringLiteral("assets/svgs/call_outgoing_icon.svg"), Qt::white,
        [panel] { panel->read(phonePanelProvider).answer(); },
        {{}, RoundCallButton::brandGradient(), RoundCallButton::brandShadow()}, this);
    answer_->setObjectName(QStringLiteral("callAnswer"));
    declineLabel_ =
        activeCallLabel(this, appTextTheme(this).labelLarge, AppTextColorRole::error, this);
    answerLabel_ =
        activeCallLabel(this, appTextTheme(this).labelLarge, AppTextColorRole::accent, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(64);
    row->addStretch();
    for (const auto& [button, label] :
         {std::pair{decline_, declineLabel_}, std::pair{answer_, answerLabel_}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(10);
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        row->addLayout(column);
    }
    row->addStretch();
    retranslate();
}

// Called at the end of the constructor and again by CallCallerLayout::apply(), which is how a
// language change reaches the row.
void CallAnswerRow::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    declineLabel_->setText(texts.callTexts().call_decline());
    answerLabel_->setText(texts.callTexts().call_answer());
    decline_->setToolTip(texts.callTexts().call_decline());
    answer_->setToolTip(texts.callTexts().call_answer());
}

// Builds the fixed part of the column; apply() later adds the avatar and the controls by position.
// The inserts count on a stretch at index 0 and another as the last item, so items added here must
// keep both in place.
CallCallerLayout::CallCallerLayout(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    column_ = new QVBoxLayout(page);
    column_->setContentsMargins(16, 24, 16, 24);
    column_->setSpacing(0);
    title_ = activeCallLabel(this, AppTextStyle{24, 600}, AppTextColorRole::onSurface, page);
    title_->setObjectName(QStringLiteral("callTitle"));
    title_->setWordWrap(true);
    number_ =
        activeCallLabel(this, appTextTheme(this).titleMedium, AppTextColorRole::mutedText, page);
    number_->setObjectName(QStringLiteral("callNumber"));
    status_ = activeCallLabel(this, appTextTheme(this).titleMedium, AppTextColorRole::accent, page);
    status_->setObjectName(QStringLiteral("callStatus"));
    column_->addStretch(1);
    // Index 1 holds the avatar once the first call arrives.
    column_->addSpacing(16);
    column_->addWidget(title_);
    column_->addSpacing(6);
    column_->addWidget(number_);
    column_->addSpacing(8);
    column_->addWidget(status_);
    column_->addSpacing(32);
    // The controls go in before the last stretch.
    column_->addStretch(1);

    // A panel too short for the column scrolls vertically, while the page follows the width of the
    // viewport. setWidget() also takes ownership of the page, which was made without a parent.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

CallAnswerRow* CallCallerLayout::answerRow() const {
    // The cast is valid because apply() changes controls_ and controlsWidget_ together; the same
    // holds for the two accessors below.
    return controls_ == Controls::answer ? static_cast<CallAnswerRow*>(controlsWidget_) : nullptr;
}

CallVideoControls* CallCallerLayout::videoControls() const {
    return controls_ == Controls::video ? static_cast<CallVideoControls*>(controlsWidget_)
                                        : nullptr;
}

CallActionGrid* CallCallerLayout::actionGrid() const {
    return controls_ == Controls::grid ? static_cast<CallActionGrid*>(controlsWidget_) : nullptr;
}

void CallCallerLayout::apply(const ActiveCall& call) {
    // The avatar is rebuilt just when the shown name or the user id changes, not on each tick of
    // the elapsed time. The line break keeps the two parts apart, so "ab" with "c" and "a" with
    // "bc" give different keys.
    const QString key = call.displayName() + QLatin1Char('\n') + call.peerUserId;
    if (!avatar_ || key != avatarKey_) {
        if (avatar_) {
            avatar_->hide();
            avatar_->deleteLater();
        }
        avatarKey_ = key;
        avatar_ = new CallPeerAvatar(container_, call, kCallerAvatarSize, kCallerInitialSize);
        avatar_->setObjectName(QStringLiteral("callAvatar"));
        column_->insertWidget(1, avatar_, 0, Qt::AlignHCenter);
    }
    const QString title = ActiveCallView::titleOf(call);
    title_->setText(title);
    // Without a name the title already shows the number, so a second copy below it is hidden.
    number_->setVisible(!call.peerName.isEmpty());
    number_->setText(ActiveCallView::groupDigits(call.number));
    status_->setText(ActiveCallView::statusText(AppLocalizations::orEnglish(this), call));

    // An incoming ringing call gets the answer row even when it is a video call. An outgoing video
    // call has the video controls from the start, and once an incoming call leaves the ringing
    // phase the next apply() swaps the row.
    const Controls wanted =
        call.direction == CallDirection::incoming && call.phase == ActiveCallPhase::ringing
            ? Controls::answer
        : call.isVideo ? Controls::video
                       : Controls::grid;
    if (wanted != controls_) {
        if (controlsWidget_) {
            // Hidden at once but deleted later, because the tap on Answer that changed the phase
            // may still be running in the old widget.
            controlsWidget_->hide();
            controlsWidget_->deleteLater();
        }
        controls_ = wanted;
        switch (wanted) {
        case Controls::answer:
            controlsWidget_ = new CallAnswerRow(container_);
            break;
        case Controls::video:
            controlsWidget_ = new CallVideoControls(container_, false);
            break;
        case Controls::grid:
        // Not reached, since wanted is one of the other three; it shares the grid branch so that
        // the switch names each value.
        case Controls::none:
            controlsWidget_ = new CallActionGrid(container_);
            break;
        }
        // The last item is the closing stretch, so count() - 1 puts the controls just before it.
        column_->insertWidget(column_->count() - 1, controlsWidget_);
    }
    if (auto* grid = actionGrid()) {
        grid->apply(call);
    } else if (auto* video = videoControls()) {
        video->apply(call);
    } else if (auto* answer = answerRow()) {
        answer->retranslate();
    }
}

// There is no layout at this level: the card, the controls and the own camera picture may overlap,
// so place() sets their geometry. The true passed to the controls selects the tiles' look over
// video.
CallConnectedVideoOverlay::CallConnectedVideoOverlay(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), card_(new CallOverlayCard(this)) {
    card_->setObjectName(QStringLiteral("callOverlayCard"));
    auto* title = new ElidedLabel(QString(), card_);
    title->setFont(activeCallFont(this, appTextTheme(this).sheetTitle));
    title->setAlignment(Qt::AlignHCenter);
    applyTextColor(title, AppTextColorRole::onSurface);
    title_ = title;
    number_ =
        activeCallLabel(this, appTextTheme(this).labelLarge, AppTextColorRole::mutedText, card_);
    elapsed_ =
        activeCallLabel(this, appTextTheme(this).labelLarge, AppTextColorRole::accent, card_);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(4);
    column->addWidget(title_);
    column->addWidget(number_);
    column->addWidget(elapsed_);
    controls_ = new CallVideoControls(container_, true, this);
}

void CallConnectedVideoOverlay::apply(const ActiveCall& call) {
    const QString title = ActiveCallView::titleOf(call);
    // The constructor stores an ElidedLabel in title_, which is what makes this cast valid.
    static_cast<ElidedLabel*>(title_)->setFullText(title);
    number_->setVisible(!call.peerName.isEmpty() && !call.number.isEmpty());
    number_->setText(ActiveCallView::groupDigits(call.number));
    elapsed_->setText(formatMsDuration(call.elapsed));
    controls_->apply(call);
    // The camera view exists just while the camera is on. Made after the overlay may already be
    // visible, it needs its own show(); on removal local_ is cleared so that place() skips the
    // widget awaiting deletion.
    if (call.cameraOn && !local_) {
        local_ = new CallLocalVideo(container_, this);
        local_->setObjectName(QStringLiteral("callOwnCamera"));
        local_->show();
    } else if (!call.cameraOn && local_) {
        local_->hide();
        local_->deleteLater();
        local_ = nullptr;
    }
    place();
}

void CallConnectedVideoOverlay::resizeEvent(QResizeEvent*) {
    place();
}

// The card is at least 220 wide but never wider than the inner area: with 300 available and a hint
// of 180 it gets 220 and starts 40 in. QRect's bottom() and right() are one less than top plus
// height and left plus width, hence the + 1 in the two placements below.
void CallConnectedVideoOverlay::place() {
    const QRect inner = rect().adjusted(margin, margin, -margin, -margin);
    const QSize cardSize = card_->sizeHint();
    const int cardWidth = std::min(inner.width(), std::max(cardSize.width(), 220));
    card_->setGeometry(inner.left() + (inner.width() - cardWidth) / 2, inner.top(), cardWidth,
                       cardSize.height());
    const int controlsHeight = controls_->heightForWidth(inner.width());
    controls_->setGeometry(inner.left(), inner.bottom() + 1 - controlsHeight, inner.width(),
                           controlsHeight);
    if (local_) {
        local_->setGeometry(inner.right() + 1 - localVideoSize.width(), inner.top(),
                            localVideoSize.width(), localVideoSize.height());
        // On a narrow panel the picture can cover part of the card, and raising it keeps it on
        // top.
        local_->raise();
    }
}

// layout_ is made before the subscription, because apply() adds the body to it.
ActiveCallView::ActiveCallView(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    container_.listen(
        phonePanelProvider, this, [this](const PhonePanelState& state) { apply(state.call); },
        true);
}

// Counts characters from the left, whatever they are: "0123456789" becomes "012 345 678 9" and
// "+48123" becomes "+48 123". An empty text stays empty.
QString ActiveCallView::groupDigits(const QString& text) {
    QString grouped;
    grouped.reserve(text.size() + text.size() / 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && i % 3 == 0) {
            grouped += QLatin1Char(' ');
        }
        grouped += text.at(i);
    }
    return grouped;
}

// Connected leaves the switch and shows the running time. Video is told apart just for an incoming
// ringing call; an outgoing one reads the same for voice and video.
QString ActiveCallView::statusText(const AppLocalizations& texts, const ActiveCall& call) {
    switch (call.phase) {
    case ActiveCallPhase::ringing:
        if (call.direction == CallDirection::incoming) {
            return call.isVideo ? texts.callTexts().call_status_video_call()
                                : texts.callTexts().call_status_incoming();
        }
        return texts.callTexts().call_status_ringing();
    case ActiveCallPhase::calling:
        return texts.callTexts().call_status_calling_to();
    case ActiveCallPhase::connecting:
        return texts.callTexts().call_status_connecting();
    case ActiveCallPhase::connected:
        break;
    }
    return formatMsDuration(call.elapsed);
}

QString ActiveCallView::titleOf(const ActiveCall& call) {
    return call.peerName.isEmpty() ? groupDigits(call.number) : call.peerName;
}

CallRemoteVideo* ActiveCallView::remoteVideo() const {
    return remote_;
}

// In video mode this is the layout shown until the remote picture is there; once the overlay has
// replaced it, the result is null.
CallCallerLayout* ActiveCallView::callerLayout() const {
    return caller_ ? caller_.data() : waiting_.data();
}

void ActiveCallView::apply(const std::optional<ActiveCall>& call) {
    // Stored before setMode(), because that can create the remote video, whose callback
    // buildOverlay() reads call_.
    call_ = call;
    Mode next = Mode::none;
    if (call) {
        // A video call that is still ringing or connecting stays in the caller layout, as there is
        // no remote picture to show yet.
        next =
            call->isVideo && call->phase == ActiveCallPhase::connected ? Mode::video : Mode::caller;
    }
    setMode(next);
    if (!call) {
        return;
    }
    // At most one of the three bodies is set: setMode() clears them all before it makes a new one,
    // and buildOverlay() clears the one it replaces.
    if (caller_) {
        caller_->apply(*call);
    }
    if (waiting_) {
        waiting_->apply(*call);
    }
    if (overlay_) {
        overlay_->apply(*call);
    }
}

void ActiveCallView::setMode(Mode mode) {
    // The same mode keeps its body, so a new state, or even a new call in that mode, is just
    // applied to the existing widgets.
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    // The old body may be handling the event that changed the mode (a tap on Decline).
    for (QWidget* old :
         {static_cast<QWidget*>(caller_.data()), static_cast<QWidget*>(remote_.data())}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    // The old widgets live on until the event loop deletes them, so the pointers are cleared by
    // hand to keep apply() from updating them. waiting_ and overlay_ are not deleted above, as
    // they were handed to the remote video.
    caller_.clear();
    remote_.clear();
    waiting_.clear();
    overlay_.clear();
    if (mode == Mode::caller) {
        caller_ = new CallCallerLayout(container_, this);
        layout_->addWidget(caller_);
    } else if (mode == Mode::video) {
        remote_ = new CallRemoteVideo(
            container_, [this](bool showing) { return buildOverlay(showing); }, this);
        remote_->setObjectName(QStringLiteral("callRemoteVideo"));
        layout_->addWidget(remote_);
    }
}

// Called by the remote video with whether its picture is showing. The new content is filled from
// call_ right away, since the next state change may be some time off; it has no parent here and is
// for the caller to place.
QWidget* ActiveCallView::buildOverlay(bool showing) {
    if (showing) {
        waiting_.clear();
        overlay_ = new CallConnectedVideoOverlay(container_);
        if (call_) {
            overlay_->apply(*call_);
        }
        return overlay_;
    }
    overlay_.clear();
    waiting_ = new CallCallerLayout(container_);
    if (call_) {
        waiting_->apply(*call_);
    }
    // The caller layout is returned inside a background, while waiting_ points at the layout
    // itself, which is what apply() needs.
    return new DoodlePanelBackground(waiting_);
}

void ActiveCallView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && call_) {
        // Applying the same call again sets its texts in the new language without changing the
        // mode. With no call there is no body to update.
        apply(call_);
    }
    QWidget::changeEvent(event);
}
