/*
 * Draws the control bar of the compact call card and turns clicks and keys into calls on the phone
 * panel notifier. ControlBar listens to phonePanelProvider and, on a change, passes the current
 * call to the toggle discs and the more menu, which take what is active and usable from it.
 * MoreMenu keeps the last call it was given and builds a new popup from it at each opening, so
 * apply() has to run before open() shows anything. Choosing a row reports the popup closed, closes
 * it, and only then runs the action, since the action may take the whole window away.
 */
#include "common_widget/buttons/ink_icon_button.h"
#include "features/call/domain/entities/call_record_action.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/call_accessible.h"
#include "features/call/presentation/widgets/call_note_side_sheet.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/popup_close_on_dispose.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr char kMoreRecordIcon[] = "assets/svgs/call_record_icon.svg";

// The four recording actions share the record icon through the default branch, so a new action
// without its own case gets that icon too.
QString moreIconOf(MoreAction action) {
    switch (action) {
    case MoreAction::transfer:
        return QStringLiteral("assets/svgs/call_transfer_icon.svg");
    case MoreAction::note:
        return QStringLiteral("assets/svgs/call_note_icon.svg");
    case MoreAction::hold:
        return QStringLiteral("assets/svgs/call_hold_icon.svg");
    default:
        return QString::fromLatin1(kMoreRecordIcon);
    }
}

// There is no default here, unlike in moreIconOf(), so a compiler that checks enum switches can
// point out a new action that has no label.
QString moreLabelOf(const AppLocalizations& texts, MoreAction action) {
    switch (action) {
    case MoreAction::record:
        return texts.callTexts().call_record();
    case MoreAction::pauseRecording:
        return texts.callTexts().call_pause_recording();
    case MoreAction::resumeRecording:
        return texts.callTexts().call_resume_recording();
    case MoreAction::stopRecording:
        return texts.callTexts().call_stop_recording();
    case MoreAction::transfer:
        return texts.callTexts().call_transfer();
    case MoreAction::note:
        return texts.callTexts().call_note();
    case MoreAction::hold:
        return texts.callTexts().call_hold();
    }
    return {};
}

// One 48-high row of the more menu: a 36 disc with the icon, 16 apart from the label.
class MoreMenuRow : public QWidget {
public:
    // Enabled state and label are fixed for the row's life. A row never follows a change in the
    // call; the next opening of the menu builds new rows.
    MoreMenuRow(MoreAction action, const QString& label, bool enabled, QWidget* parent)
        : QWidget(parent), action_(action), label_(label) {
        installCallAccessible();
        setObjectName(QStringLiteral("callMoreRow"));
        setEnabled(enabled);
        setFixedHeight(48);
        setMinimumWidth(220);
        // With hover tracking Qt repaints the row when the pointer enters or leaves, which the
        // underMouse() test in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A row that can't be chosen takes no focus either, so Tab and the arrow keys pass over
        // it.
        setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
        setAccessibleName(label);
    }
    MoreAction action() const { return action_; }
    std::function<void(MoreAction)> onChoose;
    // Mouse and keyboard both end here, so this one check keeps a disabled row from running its
    // action.
    void choose() {
        if (isEnabled() && onChoose) {
            onChoose(action_);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) {
            // The opacity applies to everything painted afterwards, so the disc, icon and label
            // fade together.
            painter.setOpacity(0.5);
        }
        const AppThemeData& theme = ThemeController::themeOf(this);
        const AppSemanticColors& colors = appColors(this);
        if (isEnabled() && (underMouse() || hasFocus())) {
            painter.fillRect(rect(), colors.brandTintBg);
        }
        if (hasFocus()) {
            painter.setPen(QPen(theme.colorScheme.primary, 2));
            painter.setBrush(Qt::NoBrush);
            // A 2 wide pen reaches 1 to each side of its line; moving the rectangle in by 1 keeps
            // the whole ring inside the row.
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        // The disc is centred in the row's height: (48 − 36) / 2 = 6. Its centre is at (30, 24),
        // which puts the 20 wide icon at (20, 14).
        const QRectF disc(12, 6, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.brandTintBg);
        painter.drawEllipse(disc);
        const QPixmap icon =
            SvgPixmap::render(moreIconOf(action_), {20, 20}, devicePixelRatioF(), colors.accent);
        painter.drawPixmap(QPointF(disc.center().x() - 10, disc.center().y() - 10), icon);
        QFont font = withTextStyle(this->font(), appTextTheme(this).bodyLarge);
        painter.setFont(font);
        painter.setPen(theme.colorScheme.onSurface);
        // The label runs from 16 after the disc to 12 before the right edge. In a row 220 wide,
        // disc.right() is 48, so the text starts at 64, is 220 − 48 − 28 = 144 wide and ends at
        // 208.
        painter.drawText(QRectF(disc.right() + 16, 0, width() - disc.right() - 28, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, label_);
    }
    // The choice is made on release and only inside the row, so pressing and then sliding off it
    // cancels.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint())) {
            choose();
        }
    }
    // QWidget ignores a press by default, and Qt would then pass it on to the popup; accepting it
    // keeps it with the row.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            choose();
            return;
        // The arrow keys walk Qt's focus chain, which follows the order in which the rows were
        // created and wraps round at the ends.
        case Qt::Key_Down:
            focusNextChild();
            return;
        case Qt::Key_Up:
            focusPreviousChild();
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    MoreAction action_;
    QString label_;
};

// The popup of the more menu; closes on a click outside or Escape.
class MoreMenuPopup : public QWidget {
public:
    explicit MoreMenuPopup(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("callMoreMenu"));
        // Closing the popup deletes it, so code that may run after a close has to hold it through
        // a QPointer. Deletion is deferred to the event loop, which lets the handler that called
        // close() finish.
        setAttribute(Qt::WA_DeleteOnClose);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 6, 0, 6);
        column_->setSpacing(0);
    }
    void addRow(MoreMenuRow* row) { column_->addWidget(row); }
    // Runs at most once, when the popup is hidden. Clear it before closing the popup if the
    // closing has already been reported.
    std::function<void()> onHidden;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppSemanticColors& colors = appColors(this);
        painter.setPen(QPen(colors.menuBorder, 1));
        painter.setBrush(colors.menuBg);
        // The half pixel inset puts the centre of the 1 wide border on pixel centres, so its
        // straight sides fill exactly one pixel row or column and aren't clipped at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (onHidden) {
            // Moved out and cleared before the call, so that another hide event raised from within
            // the callback finds nothing left to run.
            auto hidden = std::move(onHidden);
            onHidden = nullptr;
            hidden();
        }
    }

private:
    QVBoxLayout* column_;
};

} // namespace

// ---------------------------------------------------------------------------------------------

ControlDisc::ControlDisc(const QString& iconAsset, const QString& label, QWidget* parent)
    : QWidget(parent), icon_(iconAsset) {
    // Before anything names it: a change event makes Qt keep the description it has then.
    installCallAccessible();
    setObjectName(QStringLiteral("callControlDisc"));
    setFixedSize(40, 40);
    setLabel(label);
}

void ControlDisc::setLabel(const QString& label) {
    setToolTip(label);
    setAccessibleName(label);
}

void ControlDisc::set(bool active, std::function<void()> action) {
    // Compared before the members are overwritten, because hasAction() reads action_. Two
    // functions can't be compared, so only gaining or losing an action counts as a change;
    // replacing one action with another is not announced.
    const bool changed = active != active_ || static_cast<bool>(action) != hasAction();
    active_ = active;
    action_ = std::move(action);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
    if (changed && QAccessible::isActive()) {
        // In a state change event the flags name the states that may have changed, not their new
        // values. Setting all three makes assistive tools query the disc again, whether it became
        // active, inactive, usable or unusable.
        QAccessible::State state;
        state.checked = true;
        state.pressed = true;
        state.disabled = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void ControlDisc::click() {
    if (action_) {
        // A copy: the action may replace this disc's action.
        const std::function<void()> action = action_;
        action();
    }
}

void ControlDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const QColor background = active_ ? colors.accent : colors.dialKeyBg;
    QColor icon = active_ ? theme.colorScheme.onPrimary : theme.colorScheme.onSurface;
    // Without an action the icon is muted, but the background still shows active_: a switch that
    // is on and can't be used keeps the accent colour at half strength.
    if (!action_) {
        icon = colors.mutedText;
        painter.setOpacity(0.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(QRectF(rect()));
    const QPixmap pixmap = SvgPixmap::render(icon_, {20, 20}, devicePixelRatioF(), icon);
    painter.drawPixmap((width() - 20) / 2, (height() - 20) / 2, pixmap);
    if (hasFocus()) {
        // Back to full opacity, so the focus ring isn't faded along with a disc that has no
        // action.
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme.colorScheme.primary, 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void ControlDisc::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // A held key counts as one click; otherwise its repeats would flip a switch such as mute
        // back and forth. The repeats are still accepted below so that they don't travel on to the
        // parent widgets.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ControlDisc::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ControlDisc::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ControlDisc::mousePressEvent(QMouseEvent* event) {
    // An ignored press would go up through the parent widgets, and DraggableCard handles presses
    // on the compact card itself.
    event->accept();
}

void ControlDisc::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release inside the disc's rectangle clicks; sliding off before letting go
    // cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
    }
}

// ---------------------------------------------------------------------------------------------

QList<MoreMenu::Row> MoreMenu::rowsFor(const ActiveCall& call) {
    QList<Row> rows;
    // The recording state decides how many rows there are: one recording row when off, two when
    // recording or paused. With transfer, note and hold that makes four rows or five.
    switch (call.recording) {
    case CallRecording::off:
        rows.append({MoreAction::record, call.canRecord()});
        break;
    case CallRecording::recording:
        rows.append({MoreAction::pauseRecording, call.canControlRecording()});
        rows.append({MoreAction::stopRecording, call.canControlRecording()});
        break;
    case CallRecording::paused:
        rows.append({MoreAction::resumeRecording, call.canControlRecording()});
        rows.append({MoreAction::stopRecording, call.canControlRecording()});
        break;
    }
    // Being connected isn't enough for a transfer: the call must also have a server call.
    // Otherwise the row is shown but disabled.
    rows.append(
        {MoreAction::transfer, call.phase == ActiveCallPhase::connected && call.hasServerCall});
    rows.append({MoreAction::note, true});
    rows.append({MoreAction::hold, call.canUse(CallToggle::hold)});
    return rows;
}

MoreMenu::MoreMenu(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder supplies both the button and the two callbacks that open() uses. apply() and
    // open() use them without a check, so the builder must have run before either is called;
    // ControlBar calls apply() from its own constructor.
    wrapper_ = new PopupCloseOnDispose(
        [this](QWidget* context, PopupCloseOnDispose::OnOpened onOpened,
               PopupCloseOnDispose::OnClosed onClosed) -> QWidget* {
            onOpened_ = std::move(onOpened);
            onClosed_ = std::move(onClosed);
            button_ = new InkIconButton(QStringLiteral("assets/icons/lucide/ellipsis-vertical.svg"),
                                        context);
            button_->setObjectName(QStringLiteral("callMoreButton"));
            button_->setCircular(true);
            button_->setIconSize(20);
            button_->setBoxSize({40, 40});
            button_->setCursor(Qt::PointingHandCursor);
            button_->setOnTap([this] { open(); });
            return button_;
        },
        this);
    layout->addWidget(wrapper_);
    setFixedSize(40, 40);
}

void MoreMenu::apply(const ActiveCall& call) {
    // A copy, read at the next open(). A popup that is already open keeps the rows it was built
    // with.
    call_ = call;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    button_->setToolTip(texts.message_more_actions());
    button_->setAccessibleName(texts.message_more_actions());
    button_->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
}

QWidget* MoreMenu::popup() const {
    return wrapper_->isPopupOpen() ? wrapper_->popup() : nullptr;
}

void MoreMenu::open() {
    // Does nothing before the first apply(), or while a popup is already open, so there are never
    // two menus at once.
    if (!call_ || popup()) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* menu = new MoreMenuPopup(window());
    QPointer<MoreMenu> self(this);
    // The rows hold their own copy of this callback, so they can report the closing even when this
    // MoreMenu no longer exists.
    const std::function<void()> closed = onClosed_;
    for (const Row& row : rowsFor(*call_)) {
        auto* item = new MoreMenuRow(row.action, moreLabelOf(texts, row.action), row.enabled, menu);
        QPointer<MoreMenuPopup> popup(menu);
        // The order matters. closed() reports the end of the popup, and clearing onHidden stops
        // hideEvent() from reporting it again when close() hides the menu. The action comes last,
        // with the menu out of the way, and is dropped if the MoreMenu has gone meanwhile.
        item->onChoose = [self, popup, closed](MoreAction action) {
            closed();
            if (popup) {
                popup->onHidden = nullptr;
                popup->close();
            }
            if (self) {
                self->choose(action);
            }
        };
        menu->addRow(item);
    }
    // Covers the closings that don't come from a row, such as Escape or a click outside.
    menu->onHidden = [closed] { closed(); };
    onOpened_(menu);
    // The popup needs its final size before it is shown, because the placement below subtracts its
    // width and height.
    menu->adjustSize();
    // Below the button, its right edge on the button's; above it when the window has no room
    // below (the card dragged to the bottom).
    const QPoint below = button_->mapToGlobal(QPoint(button_->width(), button_->height() + 4));
    const QRect frame = window()->geometry();
    int y = below.y();
    // Four rows make a menu 4 × 48 + 12 = 204 high. With a 40 high button at y 500, the menu would
    // start at 544 and end at 748; if the window's bottom is 699, it moves to 496 − 204 = 292,
    // ending 4 above the button.
    if (y + menu->height() > frame.bottom()) {
        y = button_->mapToGlobal(QPoint(0, -4)).y() - menu->height();
    }
    menu->move(below.x() - menu->width(), y);
    menu->show();
    // The keyboard starts on the first row it can choose.
    for (auto* row : menu->findChildren<MoreMenuRow*>()) {
        // findChildren() returns the rows in the order they were added. The note row is always
        // enabled, so some row gets the focus.
        if (row->isEnabled()) {
            row->setFocus(Qt::PopupFocusReason);
            break;
        }
    }
}

void MoreMenu::choose(MoreAction action) {
    // Held in a local because the transfer case goes on using the container after
    // expandCallWindow(), when this menu may be gone and its members must not be read.
    ProviderContainer& container = container_;
    PhonePanelNotifier& panel = container.read(phonePanelProvider);
    switch (action) {
    case MoreAction::record:
        panel.toggle(CallToggle::record);
        break;
    case MoreAction::pauseRecording: {
        // A QCoro task starts at once and keeps running when its Task object is dropped, so
        // nothing waits here for the recording step to end. The same holds for the other tasks
        // below.
        QCoro::Task<void> step = panel.record(CallRecordAction::pause);
        Q_UNUSED(step);
        break;
    }
    case MoreAction::resumeRecording: {
        QCoro::Task<void> step = panel.record(CallRecordAction::resume);
        Q_UNUSED(step);
        break;
    }
    case MoreAction::stopRecording: {
        QCoro::Task<void> step = panel.record(CallRecordAction::stop);
        Q_UNUSED(step);
        break;
    }
    case MoreAction::transfer: {
        // The panel must be there to show the transfer; the window goes with the expand.
        QWidget* context = window();
        expandCallWindow(context, container);
        container.read(phonePanelProvider).startTransfer();
        break;
    }
    case MoreAction::note: {
        QCoro::Task<void> showing = showCallNoteSideSheet(window(), container);
        Q_UNUSED(showing);
        break;
    }
    case MoreAction::hold:
        panel.toggle(CallToggle::hold);
        break;
    }
}

// ---------------------------------------------------------------------------------------------

ControlBar::ControlBar(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("callControlBar"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    speaker_ = new ControlDisc(QStringLiteral("assets/svgs/call_speaker_icon.svg"),
                               texts.callTexts().call_speaker(), this);
    mute_ = new ControlDisc(QStringLiteral("assets/svgs/call_mute_icon.svg"),
                            texts.callTexts().call_mute(), this);
    history_ = new ControlDisc(QStringLiteral("assets/svgs/call_history_icon.svg"),
                               texts.callTexts().call_history(), this);
    more_ = new MoreMenu(container, this);
    // The handler keeps a reference to the container, which therefore has to outlive the button.
    // The notifier is looked up at the moment of the click.
    hangUp_ = new RoundCallButton(
        40, texts.callTexts().call_hang_up(), QStringLiteral("assets/svgs/call_decline_icon.svg"),
        Qt::white, [&container] { container.read(phonePanelProvider).endCall(); },
        {RoundCallButton::hangUpRed(), std::nullopt, {}}, this);
    hangUp_->setObjectName(QStringLiteral("callWindowHangUp"));
    // Only speaker and mute are switches; the history disc just runs an action and has no pressed
    // state to read out.
    speaker_->setToggles(true);
    mute_->setToggles(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(0);
    const QList<QWidget*> controls{speaker_, mute_, history_, more_, hangUp_};
    for (int i = 0; i < controls.size(); ++i) {
        if (i > 0) {
            // Equal stretches between neighbours share the free width. At 280 wide with 40 for
            // each control, 280 − 32 − 200 = 48 is left, so the four gaps get 12 each.
            row->addStretch(1);
        }
        row->addWidget(controls[i]);
    }
    container_.listen(phonePanelProvider, this, [this] { apply(); });
    // The listener reports later changes; this first call takes over a call that already exists
    // when the bar is built.
    apply();
}

void ControlBar::apply() {
    const std::optional<ActiveCall>& call = container_.read(phonePanelProvider).state().call;
    // When the call has ended, the controls keep their last look and actions.
    if (!call) {
        return;
    }
    ProviderContainer* container = &container_;
    auto toggleDisc = [&](ControlDisc* disc, CallToggle toggle) {
        // Whether a switch is on and whether it can be used are separate answers from the call. An
        // empty function is what makes the disc dimmed, unfocusable and deaf to clicks.
        disc->set(call->isOn(toggle), call->canUse(toggle)
                                          ? std::function<void()>([container, toggle] {
                                                container->read(phonePanelProvider).toggle(toggle);
                                            })
                                          : std::function<void()>());
    };
    toggleDisc(speaker_, CallToggle::speaker);
    toggleDisc(mute_, CallToggle::mute);
    QPointer<ControlBar> self(this);
    // History is never shown as active and always has an action: it expands the call out of the
    // window. The QPointer guards against the action running after the bar is gone.
    history_->set(false, [self, container] {
        if (self) {
            expandCallWindow(self, *container);
        }
    });
    more_->apply(*call);
}

void ControlBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), appColors(this).panelBg);
}

void ControlBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The discs and the hang-up button store finished strings, so the new language has to be
        // pushed into each. apply() then renews the more button's texts, provided there is a call.
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        speaker_->setLabel(texts.callTexts().call_speaker());
        mute_->setLabel(texts.callTexts().call_mute());
        history_->setLabel(texts.callTexts().call_history());
        hangUp_->setToolTip(texts.callTexts().call_hang_up());
        apply();
    }
    QWidget::changeEvent(event);
}
