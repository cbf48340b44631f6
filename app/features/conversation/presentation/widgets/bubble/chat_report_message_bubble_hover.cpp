// The hover slot of the bubble: the action row, the failed-send row and the popup menu.
#include "common_widget/accessibility/keyboard_focus.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/common_svg.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "framework/navigation/overlay.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds and runs the controls beside a message bubble: a row of round action buttons on hover, a
// delete and retry row for a message that was not sent, and a popup menu of further actions. The
// slot for these rows is made when the bubble is first hovered and filled once, with the message's
// state choosing the row. Button handlers look up their callback when tapped, dismiss the hover
// state and the menu, then run it. The same buttons and menu items are also listed for keyboard
// focus and as labelled actions, so a change to a row reaches those lists too. While the menu is
// open an application-wide event filter watches for Escape and outside presses, and it must come
// off together with the menu.
constexpr int kHoverButtonSize = 30;
constexpr int kPopupItemHeight = 44;
// Serves both as the smallest margin kept to the screen's edges and as the gap between the menu
// and its button.
constexpr int kPopupEdge = 8;

// The effect belongs to the widget once set and replaces an earlier one. The alpha is a fraction:
// 0.10 gives int(25.5), so 25 of 255.
void addHoverShadow(QWidget* widget, qreal alpha, int down, int blur) {
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setColor(QColor(0, 0, 0, int(255 * alpha)));
    shadow->setOffset(0, down);
    shadow->setBlurRadius(blur);
    widget->setGraphicsEffect(shadow);
}

// A round 30 px button holding a tinted icon (at `glyph` px, else filling it inside 5 px),
// or a spinner while loading.
class BubbleRoundButton : public QAbstractButton {
public:
    BubbleRoundButton(QString asset, QColor background, QColor tint, int glyph, bool loading)
        : asset_(std::move(asset)), background_(background), tint_(tint), glyph_(glyph) {
        setFixedSize(kHoverButtonSize, kHoverButtonSize);
        setCursor(Qt::PointingHandCursor);
        // Reached from the message by the arrow keys, never a Tab stop of its own.
        setFocusPolicy(Qt::NoFocus);
        addHoverShadow(this, 0.10, 2, 8);
        if (loading) {
            // The 16 px spinner sits in the middle of the 30 px button: (30 - 16) / 2 = 7 on each
            // side. As a child it is also the mark paintEvent() looks for.
            auto* spinner = new AppLoadingIndicator(16, 2, tint_, this);
            spinner->setGeometry(7, 7, 16, 16);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background_);
        painter.drawEllipse(rect());
        // A loading button shows its disc alone under the spinner, with neither icon nor focus
        // ring.
        if (findChild<AppLoadingIndicator*>()) {
            return;
        }
        // A glyph of 16 starts at (30 - 16) / 2 = 7 px from each edge; a glyph of 0 leaves 5 px on
        // each side, so a 20 px icon.
        const QRectF icon =
            glyph_ > 0 ? QRectF((width() - glyph_) / 2.0, (height() - glyph_) / 2.0, glyph_, glyph_)
                       : QRectF(rect()).adjusted(5, 5, -5, -5);
        CommonSvg::paint(painter, icon, asset_, tint_);
        keyboard_focus::paintRing(painter, this, QRectF(rect()), std::min(width(), height()) / 2.0);
    }
    // The focus ring is part of paintEvent(), so gaining or losing the focus has to repaint the
    // button.
    void focusInEvent(QFocusEvent* event) override {
        QAbstractButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractButton::focusOutEvent(event);
        update();
    }

private:
    QString asset_;
    QColor background_;
    QColor tint_;
    int glyph_;
};

// Colours and the icon's pixel ratio are read from `parent` once and fixed in the row, which suits
// a menu that is built again each time it opens.
QPushButton* bubbleMenuRow(const QString& label, const QString& asset, bool destructive,
                           QWidget* parent) {
    const AppThemeData& theme = ThemeController::themeOf(parent);
    const QColor text = destructive ? theme.colorScheme.error : theme.colorScheme.onSurface;
    const QColor icon =
        destructive ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant();
    auto* row = new QPushButton(label, parent);
    row->setObjectName(QStringLiteral("popupMenuItem"));
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setIcon(QIcon(SvgPixmap::render(asset, QSize(18, 18), parent->devicePixelRatioF(), icon)));
    row->setIconSize(QSize(18, 18));
    row->setFixedHeight(kPopupItemHeight);
    row->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:0 16px;border:none;"
                                      "font-size:14px;color:%1;}"
                                      "QPushButton:hover{background:%2;}")
                           .arg(text.name(), theme.colorScheme.surfaceContainerHigh().name()));
    return row;
}

} // namespace

// `anchor` is the top left of the menu button in the same coordinates as `screen`. An own
// message's menu opens to the left of the button, another's to the right, pulled back when it
// would pass the right margin. For example, three items at y = 500 on a screen 600 high: the
// height is 3 * 44 + 16 = 148, and 648 passes 592, so top becomes 500 + 30 - 148 = 382 and the
// menu ends at 530, level with the button's bottom.
QPoint ChatReportMessageBubble::popupMenuPosition(bool isMe, QPoint anchor, QSize screen,
                                                  int itemCount) {
    // The 16 is the 8 px above and below the rows in showPopupOverlay(). The height is worked out
    // from the item count so that the place is known before the card exists; changing the row
    // height, margins or spacing there must change it here.
    const int height = itemCount * kPopupItemHeight + 16;
    int left = 0;
    if (isMe) {
        left = std::max(kPopupEdge, anchor.x() - kPopupMenuWidth - kPopupEdge);
    } else {
        left = anchor.x() + 32 + kPopupEdge;
        if (left + kPopupMenuWidth > screen.width() - kPopupEdge) {
            left = screen.width() - kPopupMenuWidth - kPopupEdge;
        }
    }
    int top = anchor.y();
    if (top + height > screen.height() - kPopupEdge) {
        // Lifted so the menu's estimated bottom meets the button's bottom.
        top = std::max(kPopupEdge, anchor.y() + kHoverButtonSize - height);
    }
    return {left, top};
}

// Returns null both when the bubble may have no slot and when the slot is merely put off. Only the
// second case sets sideSlotDeferred_, which is what lets showSideSlot() add it later.
QWidget* ChatReportMessageBubble::buildSideSlot() {
    if (!hoverLayout() || params_.isEditing || params_.selection) {
        return nullptr;
    }
    if (!hovered_) {
        // No slot until the pointer first comes (see showSideSlot()): most bubbles of a
        // window are never hovered, and even an empty control costs its creation, polish,
        // show and layout in every bubble.
        sideSlotDeferred_ = true;
        return nullptr;
    }
    return makeSideSlot();
}

// The wrapper has no parent yet: the caller puts it into the bubble's layout.
QWidget* ChatReportMessageBubble::makeSideSlot() {
    auto* wrapper = new QWidget;
    wrapper->setObjectName(QStringLiteral("hoverSlot"));
    if (showQuickReact() && !params_.message.isMe) {
        // Keeps clear of the tick badge.
        wrapper->setContentsMargins(wrapper->contentsMargins() + QMargins(8, 0, 0, 0));
    }
    // Set before filling, because fillHoverSlot() works on hoverSlot_ and returns at once when it
    // is null.
    hoverSlot_ = wrapper;
    fillHoverSlot();
    return wrapper;
}

// Acts once for each deferral: it needs the flag left by buildSideSlot(), no slot yet and a framed
// bubble, and otherwise does nothing, so repeated calls add no second slot.
void ChatReportMessageBubble::showSideSlot() {
    if (hoverSlot_ || !sideSlotDeferred_ || !framed()) {
        return;
    }
    sideSlotDeferred_ = false;
    // Beside the bubble on the inner side, where the shell would have placed it.
    addSideWidget(makeSideSlot(), params_.message.isMe);
}

// Both conditions count: a failed status on a message that has a permanent id still gets the
// ordinary hover actions, as does a temporary id with any status but failed or sending.
bool ChatReportMessageBubble::bubbleIsPendingUnsentForHover() const {
    const ChatMessage& message = params_.message;
    return isTemporaryMessageId(message.id) &&
           (message.status == MessageStatus::failed || message.status == MessageStatus::sending);
}

// An existing layout marks the slot as filled, so this can be called on each hover or keyboard
// request. The kind of row is chosen at that first filling; a later change of status needs a new
// slot to show the other row.
void ChatReportMessageBubble::fillHoverSlot() {
    if (!hoverSlot_ || hoverSlot_->layout()) {
        return;
    }
    auto* row = new QHBoxLayout(hoverSlot_);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(bubbleIsPendingUnsentForHover() ? buildFailedActionRow()
                                                   : buildHoverActionColumn());
}

// Adds a button for each action the parameters offer, in reading order. The order of the add()
// calls is also the order in which keyboardActions() finds the buttons.
QWidget* ChatReportMessageBubble::buildHoverActionColumn() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("hoverActions"));
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(0, 4, 0, 8);
    row->setSpacing(8);
    const QColor surface = ThemeController::themeOf(this).colorScheme.surface;
    const QColor tint = appColors(this).fieldBorder;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Icon-only: the label is what screen readers and the pointer's tooltip announce.
    const auto add = [&](const QString& name, const QString& asset, int glyph,
                         std::function<void()> onTap, const QString& label) {
        auto* button = new BubbleRoundButton(asset, surface, tint, glyph, false);
        button->setObjectName(name);
        button->setAccessibleName(label);
        button->setToolTip(label);
        connect(button, &QAbstractButton::clicked, this, std::move(onTap));
        row->addWidget(button);
        return button;
    };
    // The button is kept in reactButtonKey_ because the reaction picker opens at its centre, which
    // the handler can measure only by finding the button again.
    if (params_.onPickReaction && canReact()) {
        reactButtonKey_ = add(
            QStringLiteral("hoverReact"), QStringLiteral("assets/svgs/laughing_emoji_icon.svg"), 16,
            [this] {
                // Measured while the row still shows, used only when found.
                const std::optional<QPoint> centre = centerOf(reactButtonKey_);
                const PointCallback pick = params_.onPickReaction;
                dismissHover();
                if (centre && pick) {
                    pick(*centre);
                }
            },
            texts.conversationTexts().action_react());
    }
    // Takes a pointer to the member rather than the callback, so a tap runs what params_ holds at
    // that moment. The local copy keeps the running callback alive even if the dismissal or the
    // action itself replaces params_.
    const auto plain = [this](Callback Params::*member) {
        return [this, member] {
            const Callback action = params_.*member;
            dismissHover();
            if (action) {
                action();
            }
        };
    };
    if (params_.onComment) {
        add(QStringLiteral("hoverComment"), QStringLiteral("assets/svgs/comment_line_icon.svg"), 16,
            plain(&Params::onComment), texts.conversationTexts().action_comment());
    }
    if (params_.onTranslate) {
        add(QStringLiteral("hoverTranslate"), QStringLiteral("assets/svgs/translate_icon.svg"), 0,
            plain(&Params::onTranslate), texts.action_translate());
    }
    // Shown by its own flag, unlike the buttons around it, which ask whether their callback is
    // set. With an empty onReply a tap just dismisses the hover state.
    if (params_.showReplyAction) {
        add(QStringLiteral("hoverReply"), QStringLiteral("assets/svgs/reply_icon.svg"), 0,
            plain(&Params::onReply), texts.conversationTexts().reply());
    }
    // No button for an empty menu. The button kept here places the popup, is exempt from the
    // outside-press rule and takes the focus back after Escape.
    if (hasPopupMenuItems()) {
        menuButtonKey_ = add(
            QStringLiteral("hoverMore"), QStringLiteral("assets/svgs/three_dots_icon.svg"), 0,
            [this] { togglePopupMenu(); }, texts.message_more_actions());
    }
    return column;
}

QWidget* ChatReportMessageBubble::buildFailedActionRow() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("failedActions"));
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // fromRgba() reads the top byte as alpha, so the leading FF makes the colour opaque.
    const QColor background = QColor::fromRgba(0xFFFFEBEE);
    const QColor red = ThemeController::themeOf(this).colorScheme.error;
    if (params_.message.status == MessageStatus::sending) {
        // A retry in flight: only the spinning, inactive retry button.
        auto* retry = new BubbleRoundButton(QStringLiteral("assets/svgs/refresh_icon.svg"),
                                            background, red, 0, true);
        retry->setObjectName(QStringLiteral("failedRetry"));
        retry->setAccessibleName(AppLocalizations::orEnglish(this).retry());
        // Disabled buttons are passed over by keyboardActions(), so a message being sent offers
        // neither a keyboard stop nor a menu action from this row.
        retry->setEnabled(false);
        row->addWidget(retry);
        return column;
    }
    auto* trash = new BubbleRoundButton(QStringLiteral("assets/svgs/trash_icon.svg"), background,
                                        red, 0, false);
    trash->setObjectName(QStringLiteral("failedDelete"));
    trash->setAccessibleName(AppLocalizations::orEnglish(this).discard());
    trash->setToolTip(trash->accessibleName());
    connect(trash, &QAbstractButton::clicked, this, [this] {
        // Copied before the dismissal for the same reason as in the hover row: the callback must
        // outlive whatever dismissHover() and the action do to params_.
        const Callback action = params_.onDelete;
        dismissHover();
        if (action) {
            action();
        }
    });
    auto* retry = new BubbleRoundButton(QStringLiteral("assets/svgs/refresh_icon.svg"), background,
                                        red, 0, false);
    retry->setObjectName(QStringLiteral("failedRetry"));
    retry->setAccessibleName(AppLocalizations::orEnglish(this).retry());
    retry->setToolTip(retry->accessibleName());
    connect(retry, &QAbstractButton::clicked, this, [this] {
        const Callback action = params_.onRetry;
        dismissHover();
        if (action) {
            action();
        }
    });
    row->addWidget(trash);
    row->addWidget(retry);
    return column;
}

// Keyboard focus shows the actions as the pointer does. The flag is recorded even where hovering
// is not allowed, while editing or selecting for instance.
void ChatReportMessageBubble::setKeyboardActive(bool active) {
    keyboardActive_ = active;
    if (active) {
        if (hoverLayout() && !params_.isEditing && !params_.selection) {
            setHovered(true);
        }
    } else if (!underMouse() && !popupOpen_) {
        setHovered(false);
    }
}

// Gives the content's host in place of Copy, then the enabled buttons of the visible hover row.
// Callers must compare an entry with content_->host() before treating it as a button, as
// keyboardStops() and menuActions() do.
QList<QWidget*> ChatReportMessageBubble::keyboardActions() {
    QList<QWidget*> controls;
    // Copy is painted in the content's host, which takes the focus for it.
    if (params_.allowCopy && content_ && content_->copyElement() && content_->host()) {
        controls << content_->host();
    }
    // The row may not have been filled yet when the keyboard asks first.
    if (hovered_) {
        fillHoverSlot();
    }
    if (hoverSlot_ && hoverSlot_->isVisible()) {
        for (QAbstractButton* button : hoverSlot_->findChildren<QAbstractButton*>()) {
            if (button->isEnabled()) {
                controls << button;
            }
        }
    }
    return controls;
}

// Lists what the arrow keys visit: the bubble's parts in reading order, then the quick tick, then
// the hover buttons. A stop is a widget with a painted element, or a widget alone with a null
// element.
QList<ChatReportMessageBubble::KeyboardStop> ChatReportMessageBubble::keyboardStops() {
    const QList<QWidget*> actions = keyboardActions();
    QList<KeyboardStop> stops;
    // Turns one action into its stops: a host of painted parts gives one for each part that can
    // take the focus, any other widget gives itself.
    const auto addHostOrWidget = [this, &stops](QWidget* widget) {
        if (content_ && widget == content_->host()) {
            // The content's parts, not the rest its host draws.
            for (MessageLayoutElement* element : content_->stops()) {
                stops.append({widget, element});
            }
        } else if (MessageElementHost* host = MessageElementHost::of(widget)) {
            for (MessageLayoutElement* element : host->stops()) {
                stops.append({widget, element});
            }
        } else {
            stops.append({widget, nullptr});
        }
    };
    if (params_.selection) {
        // While selecting, what is inside the bubble does nothing: the actions alone.
        for (QWidget* action : actions) {
            addHostOrWidget(action);
        }
        return stops;
    }
    // Hover buttons are kept out of the position sort, since they read last wherever they stand.
    const auto inHoverRow = [this](const QWidget* widget) {
        return hoverSlot_ && (widget == hoverSlot_ || hoverSlot_->isAncestorOf(widget));
    };
    struct Placed {
        KeyboardStop stop;
        QRect rect;
    };
    std::vector<Placed> placed;
    // The quick tick beside the bubble reads after the bubble's own parts.
    QWidget* tick = nullptr;
    // The row hosts the bubble's own parts; its controls follow.
    QList<QWidget*> widgets = findChildren<QWidget*>();
    // findChildren() leaves out the bubble itself, which may host painted parts too.
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || !widget->isEnabled() || inHoverRow(widget)) {
            continue;
        }
        if (widget == tickBadgeKey_) {
            tick = widget;
            continue;
        }
        if (MessageElementHost* host = MessageElementHost::of(widget)) {
            for (MessageLayoutElement* element : host->stops()) {
                placed.push_back(
                    {{widget, element},
                     QRect(widget->mapTo(this, element->rect.topLeft()), element->rect.size())});
            }
        } else if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
                   !widget->testAttribute(Qt::WA_InputMethodEnabled)) {
            // A control of its own (the sender's card, an attachment's).
            placed.push_back(
                {{widget, nullptr}, QRect(widget->mapTo(this, QPoint()), widget->size())});
        }
    }
    // Lines from the top: a part whose middle is above the bottom of a line's first part
    // reads on that line (a chip and the receipt beside it), after what is before it.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (std::size_t begin = 0; begin < placed.size();) {
        std::size_t end = begin + 1;
        // Each part is measured against the line's first part, not its neighbour, so a staircase
        // of parts cannot grow into one line. If the first spans 10 to 29, a part at 14 that is 24
        // high has its middle at 25 and joins; one at 24 that is 20 high has its middle at 33 and
        // starts the next line.
        while (end < placed.size() &&
               placed[end].rect.center().y() <= placed[begin].rect.bottom()) {
            ++end;
        }
        // Within a line the order follows the reading direction: by left edge, or from the
        // rightmost right edge when the layout runs right to left.
        std::stable_sort(
            placed.begin() + std::ptrdiff_t(begin), placed.begin() + std::ptrdiff_t(end),
            [rtl](const Placed& a, const Placed& b) {
                return rtl ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
            });
        begin = end;
    }
    for (const Placed& part : placed) {
        stops.append(part.stop);
    }
    if (tick) {
        stops.append({tick, nullptr});
    }
    for (QWidget* action : actions) {
        // Copy's host is not in the hover row, so it is not added again here; its element was
        // collected with the painted parts above.
        if (inHoverRow(action) && !stops.contains(KeyboardStop{action, nullptr})) {
            stops.append({action, nullptr});
        }
    }
    return stops;
}

// Labelled actions for the message: the visible controls first, unless `moreOnly`, then the
// popup's items. The popup actions hold a plain pointer to the bubble, so they must not be run
// after it has gone.
QList<ChatReportMessageBubble::MenuAction> ChatReportMessageBubble::menuActions(bool moreOnly) {
    QList<MenuAction> actions;
    if (!moreOnly) {
        for (QWidget* control : keyboardActions()) {
            if (content_ && control == content_->host()) {
                const QPointer<ChatReportMessageBubbleContent> content(content_);
                // copyElement() is not null here, because keyboardActions() lists the host only
                // when there is one. The action looks it up again when run, as the content may
                // have rebuilt its parts by then.
                actions.append({content_->copyElement()->name(), [content] {
                                    if (content && content->copyElement()) {
                                        content->copyElement()->press();
                                    }
                                }});
                continue;
            }
            auto* button = qobject_cast<QAbstractButton*>(control);
            // The menu button is left out because its items follow directly in this list.
            if (!button || control == menuButtonKey_) {
                continue;
            }
            const QPointer<QAbstractButton> target(button);
            const QString label =
                button->accessibleName().isEmpty() ? button->toolTip() : button->accessibleName();
            actions.append({label, [target] {
                                if (target) {
                                    target->click();
                                }
                            }});
        }
    }
    // An unsent message offers just the buttons of its own row; with `moreOnly` its list is
    // therefore empty.
    if (!bubbleIsPendingUnsentForHover()) {
        for (const PopupItem& item : popupItems()) {
            actions.append({item.label, item.action, item.destructive});
        }
    }
    return actions;
}

// The single source of the menu: the popup, menuActions() and the check for showing the menu
// button all use it, so they agree. The list is built from params_ on each call, in display order.
// Apart from Buzz and Select, which need just their callback, an item needs both its flag and its
// callback.
QList<ChatReportMessageBubble::PopupItem> ChatReportMessageBubble::popupItems() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QList<PopupItem> items;
    const auto plain = [this](Callback Params::*member) {
        return [this, member] {
            const Callback action = params_.*member;
            dismissHover();
            if (action) {
                action();
            }
        };
    };
    if (params_.onBuzz) {
        items.append({texts.conversationTexts().bubble_menu_buzz(),
                      QStringLiteral("assets/svgs/buzz_menu_icon.svg"), false, [this] {
                          // Measured before the menu closes.
                          const std::optional<QPoint> centre = centerOf(menuButtonKey_);
                          const PointCallback buzz = params_.onBuzz;
                          dismissHover();
                          if (centre && buzz) {
                              buzz(*centre);
                          }
                      }});
    }
    if (params_.showForward && params_.onForward) {
        items.append({texts.conversationTexts().bubble_menu_forward(),
                      QStringLiteral("assets/svgs/forward_icon.svg"), false,
                      plain(&Params::onForward)});
    }
    if (params_.showPin && params_.onTogglePin) {
        items.append({params_.isPinned ? texts.conversationTexts().bubble_menu_unpin()
                                       : texts.conversationTexts().bubble_menu_pin(),
                      QStringLiteral("assets/svgs/pin_action_icon.svg"), false,
                      plain(&Params::onTogglePin)});
    }
    if (params_.showShareInfo && params_.onShareInfo) {
        items.append({texts.conversationTexts().bubble_menu_share_information(),
                      QStringLiteral("assets/svgs/share_information.svg"), false,
                      plain(&Params::onShareInfo)});
    }
    if (params_.showEdit && params_.onEdit) {
        items.append({texts.edit_item(), QStringLiteral("assets/svgs/edit.svg"), false,
                      plain(&Params::onEdit)});
    }
    if (params_.onSelect) {
        items.append({texts.conversationTexts().bubble_menu_select(),
                      QStringLiteral("assets/svgs/check_circle_icon.svg"), false,
                      plain(&Params::onSelect)});
    }
    if (params_.showEditHistory && params_.onEditHistory) {
        items.append({texts.conversationTexts().bubble_menu_edit_history(),
                      QStringLiteral("assets/svgs/edit_history_icon.svg"), false,
                      plain(&Params::onEditHistory)});
    }
    if (params_.showExportMarkdown && params_.onExportMarkdown) {
        items.append({texts.conversationTexts().bubble_menu_export_markdown(),
                      QStringLiteral("assets/svgs/file_download_icon.svg"), false,
                      plain(&Params::onExportMarkdown)});
    }
    if (params_.showDelete && params_.onDelete) {
        // The true marks the item as destructive, which bubbleMenuRow() draws in the error colour.
        items.append({texts.delete_item(), QStringLiteral("assets/svgs/trash_icon.svg"), true,
                      plain(&Params::onDelete)});
    }
    return items;
}

bool ChatReportMessageBubble::hasPopupMenuItems() {
    return !popupItems().isEmpty();
}

void ChatReportMessageBubble::togglePopupMenu() {
    if (popupOpen_) {
        closePopupMenu();
    } else {
        showPopupOverlay();
    }
}

void ChatReportMessageBubble::showPopupOverlay() {
    // Clears a card still standing, so there are never two and the filter is not left installed
    // for the old one.
    removePopupOverlay();
    QWidget* button = menuButtonKey_;
    if (!button || !button->isVisible()) {
        return;
    }
    Overlay* overlay = Overlay::of(this);
    // With an overlay the card lives in it; otherwise it becomes a child of the window.
    QWidget* host = overlay ? static_cast<QWidget*>(overlay) : window();
    const QPoint anchor = button->mapTo(button->window(), QPoint(0, 0));
    // mapFrom() needs the button's window to be an ancestor of the host, so an overlay used here
    // has to lie within that same window.
    const QPoint anchorInHost =
        host == button->window() ? anchor : host->mapFrom(button->window(), anchor);
    const QList<PopupItem> items = popupItems();
    const QPoint topLeft =
        popupMenuPosition(params_.message.isMe, anchorInHost, host->size(), int(items.size()));

    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("bubblePopupMenu"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#bubblePopupMenu{background:%1;border-radius:12px;}")
                            .arg(ThemeController::themeOf(this).colorScheme.surface.name()));
    addHoverShadow(card, 0.12, 4, 12);
    auto* column = new QVBoxLayout(card);
    // These margins and the fixed row height give the height popupMenuPosition() assumes: for
    // three items 8 + 3 * 44 + 8 = 148.
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    for (const PopupItem& item : items) {
        QPushButton* row = bubbleMenuRow(item.label, item.asset, item.destructive, card);
        // With the bubble as context, a row's click is disconnected if the bubble goes before the
        // card.
        connect(row, &QPushButton::clicked, this, item.action);
        column->addWidget(row);
    }
    card->setFixedWidth(kPopupMenuWidth);
    card->adjustSize();
    if (overlay) {
        overlay->insert(card);
    } else {
        card->setParent(host);
    }
    card->move(topLeft);
    card->show();
    card->raise();
    popupEntry_ = card;
    // Taps anywhere outside the menu close it; they still reach what lies below.
    qApp->installEventFilter(this);
    popupOpen_ = true;
}

// Takes down the card and the filter but leaves popupOpen_ alone; closePopupMenu() and
// dismissHover() reset it. Does nothing without a card.
void ChatReportMessageBubble::removePopupOverlay() {
    if (!popupEntry_) {
        return;
    }
    qApp->removeEventFilter(this);
    QWidget* card = popupEntry_;
    // Cleared before the card is removed, so events sent during the removal no longer find a menu.
    popupEntry_.clear();
    if (Overlay* overlay = Overlay::of(card); overlay && overlay->contains(card)) {
        overlay->remove(card);
    } else {
        card->hide();
        // Deleted later, not at once: a row's own click leads here through dismissHover(), while
        // that row is still emitting its signal.
        card->deleteLater();
    }
}

// Closes the menu and keeps the hover row, so the menu button is still there to take the focus;
// dismissHover() ends both.
void ChatReportMessageBubble::closePopupMenu() {
    removePopupOverlay();
    popupOpen_ = false;
}

void ChatReportMessageBubble::dismissHover() {
    removePopupOverlay();
    // Reset before the hover state ends, so that whatever follows from setHovered() already sees
    // the menu as closed.
    popupOpen_ = false;
    setHovered(false);
}

// Installed on the application while the menu is open, so `watched` can be any object in it, not
// just the bubble's own.
bool ChatReportMessageBubble::eventFilter(QObject* watched, QEvent* event) {
    if (popupEntry_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape closes the menu and gives the focus back to the button that opened it.
        const QPointer<QWidget> opener = menuButtonKey_;
        closePopupMenu();
        if (opener && opener->isVisible()) {
            opener->setFocus(Qt::PopupFocusReason);
        }
        return true;
    }
    // The application filter also sees the press as delivered to the window object, which is not a
    // widget; only deliveries to widgets are handled.
    if (popupEntry_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Compares in global coordinates because the pressed widget may belong to another part of
        // the window. A hidden or missing widget contains nothing.
        const auto inside = [&global](const QWidget* widget) {
            return widget && widget->isVisible() &&
                   QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(global);
        };
        // A press on the menu button is left to its click, which toggles the menu. Dismissing on
        // the press as well would clear popupOpen_ first, and the click would then try to open the
        // menu again.
        if (!inside(popupEntry_) && !inside(menuButtonKey_)) {
            // Deferred: the press still goes on to what lies below the menu.
            QMetaObject::invokeMethod(
                this, [this] { dismissHover(); }, Qt::QueuedConnection);
        }
    }
    return MessageBubbleShell::eventFilter(watched, event);
}
