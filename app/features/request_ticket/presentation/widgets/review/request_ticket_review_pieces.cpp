/*
 * Supplies the building blocks of the review page. CardColumn wraps each card in a scope widget
 * that marks a selection area, and an event filter turns the card's labels selectable when they
 * are first pressed. Labels inside tappable widgets are sorted out when the scope is made, by
 * walking up their parents. makeAction() builds the footer's buttons in a filled and an outlined
 * form, and CreateTaskCard wraps a tappable row that hands its own copy of the ticket detail to a
 * callback.
 */
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"

#include "common_widget/buttons/common_radio_base.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace request_ticket_review {

namespace {

const char kAddCircleIcon[] = "assets/svgs/add_circle_outline_icon.svg";

// A label inside something one taps (a button, a radio, a tile with the hand cursor) stays as
// it is: a selectable label would take the press.
bool isExcluded(const QWidget* widget, const QWidget* scope) {
    // The walk covers the label itself and its ancestors below the scope; the scope and whatever
    // lies above it do not count.
    for (const QWidget* at = widget; at && at != scope; at = at->parentWidget()) {
        if (at->property(CardColumn::kExcludedProperty).toBool() ||
            qobject_cast<const QAbstractButton*>(at) || qobject_cast<const CommonInkWell*>(at) ||
            qobject_cast<const CommonRadioBase*>(at) ||
            (at->testAttribute(Qt::WA_SetCursor) &&
             at->cursor().shape() == Qt::PointingHandCursor)) {
            return true;
        }
    }
    return false;
}

// Makes a card's labels selectable on their first press or menu: a label that selects keeps a
// text document of its own, which a page of a few hundred labels should not pay for up front.
class SelectOnPress : public QObject {
public:
    explicit SelectOnPress(QObject* parent) : QObject(parent) {}

protected:
    // Installed on labels only, which is what makes the static cast valid. The flag is set before
    // the label handles the event, and returning false lets the same press go on to it, so the
    // first drag already selects. After one press or menu request the filter takes itself off,
    // whether or not the label was selectable before.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu) {
            auto* label = static_cast<QLabel*>(watched);
            if (!(label->textInteractionFlags() & Qt::TextSelectableByMouse)) {
                label->setTextInteractionFlags(label->textInteractionFlags() |
                                               Qt::TextSelectableByMouse);
                label->setContextMenuPolicy(Qt::DefaultContextMenu);
            }
            label->removeEventFilter(this);
        }
        return false;
    }
};

// One card's selection scope: its own labels select, nothing across cards.
QWidget* selectionScope(QWidget* card, QWidget* parent) {
    // The filter object is a child of the scope and is destroyed with it. The labels are looked up
    // once, here: a label added to the card afterwards gets no filter and keeps the interaction
    // flags it was made with.
    auto* scope = new QWidget(parent);
    auto* box = new QVBoxLayout(scope);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(card);
    DeltaContent::setSelectionArea(scope);
    auto* selector = new SelectOnPress(scope);
    QList<QLabel*> labels = card->findChildren<QLabel*>();
    // findChildren() returns descendants only, so a card that is itself a label has to be added by
    // hand.
    if (auto* self = qobject_cast<QLabel*>(card)) {
        labels.prepend(self);
    }
    for (QLabel* label : labels) {
        if (!isExcluded(label, scope)) {
            label->installEventFilter(selector);
        }
    }
    return scope;
}

} // namespace

CardColumn::CardColumn(QList<QWidget*> cards, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    column->addStretch(1);
    setCards(cards);
}

// scopes_ and cards_ are parallel lists, matched by index. With A and B shown, a call with B and C
// keeps B's scope, makes one for C, deletes A's scope and refills the layout as B, C, stretch.
// Cards are recognised by pointer, so a rebuilt card with equal content counts as new.
void CardColumn::setCards(const QList<QWidget*>& cards) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    QList<QWidget*> scopes;
    for (QWidget* card : cards) {
        const qsizetype known = cards_.indexOf(card);
        if (known >= 0) {
            scopes.append(scopes_[known]);
            continue;
        }
        QWidget* scope = selectionScope(card, this);
        // A child created under a parent that is already visible stays hidden until it is shown.
        scope->show();
        scopes.append(scope);
    }
    // Runs after the new scopes exist, so a card that stays is never without its scope. Deleting a
    // scope deletes the card still inside it; callers must not use a dropped card afterwards.
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        if (!scopes.contains(scopes_[i])) {
            // A card another column took has left this scope already.
            delete scopes_[i];
        }
    }
    while (column->count() > 0) {
        // Only the layout items are deleted, including the old stretch; the widgets they pointed
        // to live on and are added again in the new order.
        delete column->takeAt(0);
    }
    for (QWidget* scope : scopes) {
        column->addWidget(scope);
    }
    // The stretch takes the spare height, which keeps the cards at the top instead of spreading
    // them.
    column->addStretch(1);
    scopes_ = scopes;
    cards_ = cards;
}

// The button is first given its size through its own setters and then fixed to the same size as a
// widget, so the surrounding layout can neither stretch nor squeeze it. An empty `onPress` clears
// the handler; the footer later switches between the two states on the same button.
QAbstractButton* makeAction(const QString& label, const QColor& color,
                            std::function<void()> onPress, bool outlined, QWidget* parent) {
    if (outlined) {
        auto* button = new CommonOutlinedButton(label, parent);
        button->setBorderColor(color);
        button->setBorderWidth(1);
        button->setButtonWidth(kActionWidth);
        button->setButtonHeight(kActionHeight);
        if (onPress) {
            button->setOnPressed(std::move(onPress));
        } else {
            button->clearOnPressed();
        }
        button->setFixedSize(kActionWidth, kActionHeight);
        return button;
    }
    auto* button = new CommonButton(label, parent);
    button->setBgColor(color);
    button->setFontSize(16);
    button->setButtonWidth(kActionWidth);
    button->setButtonHeight(kActionHeight);
    if (onPress) {
        button->setOnPressed(std::move(onPress));
    } else {
        button->clearOnPressed();
    }
    button->setFixedSize(kActionWidth, kActionHeight);
    return button;
}

CreateTaskCard::CreateTaskCard(const WorkRequestDetail& detail,
                               std::function<void(const WorkRequestDetail&)> onCreateTask,
                               QWidget* parent)
    : QWidget(parent), detail_(detail) {
    // Made without a parent because the ink well created below receives it as its content; theme
    // and texts are therefore looked up through `parent`.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new CommonSvg(QString::fromLatin1(kAddCircleIcon), 20, 20,
                                 appColors(parent).brandText, content));
    auto* text = new QLabel(
        AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_create_task(),
        content);
    applyTextStyle(text, AppTextStyle{14, 700});
    applyTextColor(text, AppTextColorRole::brandText);
    row->addWidget(text);
    row->addStretch(1);
    // The callback gets the detail stored in this card, not the constructor's argument, which may
    // be gone by the time of a press.
    auto* button = new CommonInkWell(content, [this, onCreateTask] {
        if (onCreateTask) {
            onCreateTask(detail_);
        }
    });
    button->setBorderRadius(6);
    button->setBackgroundColor(requestTicketPanelBg(parent));
    button->setFixedHeight(46);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the "Create Task" label from becoming selectable, which would make it swallow the
    // press meant for the button.
    button->setProperty(CardColumn::kExcludedProperty, true);
    button->setAccessibleName(text->text());
    button_ = button;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new RequestTicketSectionCard(QStringLiteral("Create New Task"),
                                                QString::fromLatin1(kAddCircleIcon), button, this));
}

} // namespace request_ticket_review
