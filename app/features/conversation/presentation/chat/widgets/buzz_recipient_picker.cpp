/*
 * Lets the user choose who gets buzzed about one message, then sends the buzz and closes with the
 * answer. The panel keeps no choice of its own: the member field writes the chosen ids to a
 * provider keyed by the message id, and listeners on that provider and on the send state redraw
 * the button from both. Sending hands the ids to the notifier and reports its bool through the
 * callback given at construction. The function that opens the panel, as a sheet or beside an
 * anchor, turns that call into closing the route with the bool, which becomes its own result.
 */
#include "features/conversation/presentation/chat/widgets/buzz_recipient_picker.h"

#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/chat/widgets/placed_popup_route.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/widgets/bubble/anchored_panel_layout.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

BuzzRecipientPanel::BuzzRecipientPanel(ProviderContainer& container, QString slug,
                                       QString messageId, std::optional<int> width,
                                       std::function<void(bool)> onSent, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)),
      messageId_(std::move(messageId)), onSent_(std::move(onSent)) {
    setObjectName(QStringLiteral("buzzRecipientPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#buzzRecipientPanel { border: 1px solid palette(mid); "
                                 "border-radius: 6px; background: palette(base); }"));
    if (width) {
        // Only the anchored popup passes a width; without one the panel takes the width its layout
        // gives it.
        setFixedWidth(*width);
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* title = new QLabel(texts.conversationTexts().buzz_to(), this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);

    CompanyMemberTypeAhead::Options options;
    options.width = std::nullopt;
    options.hint = texts.select_members();
    // This is only the state at build time; the listener below hands later states, such as a
    // finished load, to the field.
    options.members = container_.read(buzzCandidatesProvider(slug_)).state();
    options.onRetry = [this] { container_.invalidate(buzzCandidatesProvider(slug_)); };
    const QSet<QString> chosen =
        container_.read(buzzRecipientSelectionProvider(messageId_)).state();
    // The field starts from the ids already stored for this message, so it and the button agree
    // from the first frame.
    field_ = new CompanyMemberTypeAhead(
        container_, QStringList(chosen.begin(), chosen.end()),
        [this](const QList<CompanyMember>& members) {
            // The callback gets the full list of chosen members, so the stored set is replaced as
            // a whole. A removed member drops out without any separate removal step.
            QSet<QString> ids;
            for (const CompanyMember& member : members) {
                ids.insert(member.id);
            }
            container_.read(buzzRecipientSelectionProvider(messageId_)).set(std::move(ids));
        },
        options, this);
    layout->addWidget(field_);
    container_.listen(
        buzzCandidatesProvider(slug_), this,
        [this](const AsyncValue<QList<CompanyMember>>& members) { field_->setMembers(members); });
    container_.listen(buzzRecipientSelectionProvider(messageId_), this,
                      [this](const QSet<QString>&) { applySelection(); });
    container_.listen(buzzNotifierProvider, this, [this](const BuzzState&) { applySelection(); });

    button_ = new QPushButton(texts.conversationTexts().action_buzz(), this);
    button_->setObjectName(QStringLiteral("buzzSendButton"));
    button_->setFixedHeight(32);
    button_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/buzz_menu_icon.svg"),
                                             QSize(18, 18), devicePixelRatioF(), Qt::white)));
    button_->setIconSize(QSize(18, 18));
    // The spinner is a child of the button, so applySelection places it in the button's own
    // coordinates.
    sendingSpinner_ = new AppLoadingIndicator(16, 2, QColor(Qt::white), button_);
    sendingSpinner_->hide();
    connect(button_, &QPushButton::clicked, this, &BuzzRecipientPanel::send);
    layout->addWidget(button_);
    // Gives the button its first look. It has to come last, because applySelection uses button_
    // and sendingSpinner_ without a null check.
    applySelection();
}

bool BuzzRecipientPanel::isSending() const {
    // The notifier holds the ids of the messages being sent, so a buzz running for another message
    // does not lock this panel.
    return container_.read(buzzNotifierProvider).state().sendingMessageIds.contains(messageId_);
}

// Runs on show and again before sending, because the panel may not be on a route at the first
// show. A route that already has a pop guard keeps it, so repeated calls change nothing.
void BuzzRecipientPanel::guardRoute() {
    // Whichever way the panel is shown (anchored or as a sheet), its route asks it first.
    if (Route* route = Route::of(this); route && !route->hasPopGuard()) {
        // The guard is stored in the route and may outlive the panel. Once the panel is gone the
        // pointer is null and the route may close.
        QPointer<BuzzRecipientPanel> self(this);
        route->setPopGuard([self] { return !self || !self->isSending(); });
    }
}

void BuzzRecipientPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guardRoute();
}

// Reads both providers afresh instead of taking a listener's argument, so it gives the same result
// whichever of the two changed. With two members chosen and a send running, the button is
// disabled, blank and shows the spinner.
void BuzzRecipientPanel::applySelection() {
    const bool sending = isSending();
    const bool chosen =
        !container_.read(buzzRecipientSelectionProvider(messageId_)).state().isEmpty();
    button_->setEnabled(chosen && !sending);
    // While sending, the button shows a spinner in place of its icon and label.
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    button_->setText(sending ? QString() : texts.conversationTexts().action_buzz());
    button_->setIcon(sending
                         ? QIcon()
                         : QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/buzz_menu_icon.svg"),
                                                   QSize(18, 18), devicePixelRatioF(), Qt::white)));
    sendingSpinner_->setVisible(sending);
    // Centres the spinner: one that is 16 high in the button of height 32 gets y = (32 - 16) / 2 =
    // 8.
    sendingSpinner_->move((button_->width() - sendingSpinner_->width()) / 2,
                          (button_->height() - sendingSpinner_->height()) / 2);
}

void BuzzRecipientPanel::send() {
    const QSet<QString> chosen =
        container_.read(buzzRecipientSelectionProvider(messageId_)).state();
    // The button is disabled without a choice, but send() is public and can be called directly.
    if (chosen.isEmpty()) {
        return;
    }
    // The route is on its navigator by now, also when it was not yet at the first show.
    guardRoute();
    QStringList ids(chosen.begin(), chosen.end());
    // A QSet has no fixed order; sorting makes the same choice always give the same list.
    ids.sort();
    QPointer<BuzzRecipientPanel> self(this);
    // The lambda captures nothing on purpose: captures live in the lambda object, which ends with
    // send(), while parameters are kept in the coroutine's frame across the wait.
    auto run = [](QPointer<BuzzRecipientPanel> panel, BuzzNotifier& notifier, QString messageId,
                  QStringList userIds) -> QCoro::Task<void> {
        QCoro::Task<bool> sending = notifier.send(std::move(messageId), std::move(userIds));
        const bool sent = co_await sending;
        // The panel may be destroyed while the send is running; its answer is then dropped.
        if (panel && panel->onSent_) {
            panel->onSent_(sent);
        }
    };
    // A QCoro task starts at once and runs on after its Task object is gone, so send() returns
    // without waiting for the answer.
    QCoro::Task<void> task = run(self, container_.read(buzzNotifierProvider), messageId_, ids);
    Q_UNUSED(task);
}

QCoro::Task<std::optional<bool>> showBuzzRecipientPicker(std::optional<QPoint> anchor,
                                                         QWidget* context,
                                                         ProviderContainer& container, QString slug,
                                                         QString messageId) {
    if (!anchor) {
        ModalSheetOptions options;
        options.backgroundColor = QColor(Qt::transparent);
        QCoro::Task<QVariant> sheet = AppSideSheet::modal(
            context,
            [&container, slug, messageId](QWidget* sheetWidget) -> QWidget* {
                // The answer arrives after a wait, when the sheet may already be gone; the guarded
                // pointer then turns the callback into a no-op.
                QPointer<QWidget> sheetGuard(sheetWidget);
                // The holder keeps the bordered panel 12 pixels away from the sheet's edges.
                auto* holder = new QWidget(sheetWidget);
                auto* layout = new QVBoxLayout(holder);
                layout->setContentsMargins(12, 12, 12, 12);
                layout->addWidget(new BuzzRecipientPanel(
                    container, slug, messageId, std::nullopt,
                    [sheetGuard](bool sent) {
                        if (Navigator* navigator =
                                sheetGuard ? Navigator::of(sheetGuard) : nullptr) {
                            navigator->pop(sent);
                        }
                    },
                    holder));
                return holder;
            },
            options);
        const QVariant result = co_await sheet;
        co_return sheetResult<bool>(result);
    }
    Navigator* navigator = Navigator::of(context);
    // The caller gets the same empty result here as for a dismissed picker.
    if (!navigator) {
        co_return std::nullopt;
    }
    const QPoint local = navigator->mapFromGlobal(*anchor);
    // The panel's callback needs the route, but the route is built from the panel. The shared box
    // breaks this circle: the callback holds the box, and the route is put into it before the
    // push.
    auto routeRef = std::make_shared<QPointer<Route>>();
    auto* panel = new BuzzRecipientPanel(
        container, slug, messageId, BuzzRecipientPanel::kAnchoredWidth, [routeRef](bool sent) {
            Route* route = routeRef->data();
            if (Navigator* owner = route ? route->navigator() : nullptr) {
                owner->removeRoute(route, sent);
            }
        });
    auto* route = new PlacedPopupRoute(
        panel,
        [local](const QRect& area, QSize preferred) {
            // The size is cut to the limits first, because the position depends on it. A preferred
            // 208 x 300 under a limit of 208 x 250 becomes 208 x 250; a position of (10, 20) in an
            // area starting at (0, 40) becomes (10, 60).
            const AnchoredPanelLayout layout(local);
            const QSize bounded = preferred.boundedTo(layout.constraintsForChild(area.size()));
            return QRect(layout.positionForChild(area.size(), bounded) + area.topLeft(), bounded);
        },
        QStringLiteral("buzzRecipients"));
    route->setBarrierColor(QColor(Qt::transparent));
    *routeRef = route;
    Route* shown = navigator->push(route);
    QCoro::Task<QVariant> closing = shown->result();
    const QVariant result = co_await closing;
    co_return sheetResult<bool>(result);
}
