/*
 * Builds the company menu as a column of rows and handles the keyboard inside it. rebuild() throws
 * the rows away and makes them anew whenever the permissions, the owner state or the theme change.
 * Most rows close the menu's route with a MenuChoice and leave the action to whoever waits for it;
 * the company settings row does its work here, after closing. On show, the focus goes to the
 * current company, and an event filter on the entries turns arrow, Home and End keys into focus
 * moves.
 */
#include "shared/company_switcher/menu_popup_card.h"

#include "common_widget/decor/common_divider.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "features/company/presentation/current_company_providers.h"
#include "shared/company_switcher/company_menu_route.h"
#include "shared/company_switcher/company_row.h"
#include "shared/company_switcher/company_settings_row.h"
#include "shared/company_switcher/create_company_dashed_button.h"
#include "shared/company_switcher/menu_result.h"
#include "shared/company_switcher/menu_user_row.h"
#include "shared/company_switcher/profile_setting_row.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QFrame>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kViewCompanySetting = QStringLiteral("view_company_setting");

} // namespace

// The first rebuild() comes last because it reads permissions_, which must exist by then. Its
// callback and the two subscriptions lead to the same method, so no row has to follow a change by
// itself.
MenuPopupCard::MenuPopupCard(ProviderContainer& container, int width, QList<Company> companies,
                             std::optional<Company> shown, std::function<void()> action,
                             QWidget* parent)
    : MenuCardFrame(parent), container_(container), width_(width), companies_(std::move(companies)),
      shown_(std::move(shown)), action_(std::move(action)),
      permissions_(std::make_unique<PermissionWidgetRef>(container, this, [this] { rebuild(); })) {
    setObjectName(QStringLiteral("menuPopupCard"));
    container_.listen(isCurrentCompanyOwnerProvider, this, [this] { rebuild(); });
    // A repaint alone would not do: buildCompanyBox() writes the border colour into a style sheet
    // as text, which keeps the old theme's value until the box is built again.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MenuPopupCard::rebuild);
    rebuild();
}

// Defined here, where PermissionWidgetRef is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
MenuPopupCard::~MenuPopupCard() = default;

// The width is the caller's plus the shadow on both sides, so a width_ of 300 gives 316; the
// height follows the rows.
QSize MenuPopupCard::sizeHint() const {
    return {width_ + 2 * kShadow, MenuCardFrame::sizeHint().height()};
}

void MenuPopupCard::rebuild() {
    // takeAt() hands over the layout item but not its widget, so both are released here. The
    // widget goes through deleteLater() and stays a child of the content until the event loop
    // deletes it.
    while (QLayoutItem* item = column()->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    if (!companies_.isEmpty()) {
        column()->addWidget(buildCompanyBox());
    }
    if (permissions_->hasPermission(kViewCompanySetting)) {
        column()->addWidget(new CompanySettingsRow([this] { openCompanySettings(); }));
        column()->addWidget(new CommonDivider);
    }
    column()->addWidget(new MenuUserRow(container_, [this] {
        closeCompanyMenu(this, QVariant::fromValue(MenuChoice(MenuResult::profile)));
    }));
    column()->addWidget(new CommonDivider);
    column()->addWidget(new ProfileSettingRow([this] {
        closeCompanyMenu(this, QVariant::fromValue(MenuChoice(MenuResult::personalSetting)));
    }));
    if (container_.read(isCurrentCompanyOwnerProvider)) {
        auto* padding = new QWidget;
        auto* layout = new QVBoxLayout(padding);
        layout->setContentsMargins(12, 8, 12, 12);
        layout->addWidget(new CreateCompanyDashedButton([this] {
            closeCompanyMenu(this, QVariant::fromValue(MenuChoice(MenuResult::createCompany)));
        }));
        column()->addWidget(padding);
    }
    // The number of rows may have changed, and with it the height in sizeHint(); this tells the
    // surrounding layout to ask again.
    updateGeometry();
}

QWidget* MenuPopupCard::buildCompanyBox() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("companyBox"));
    // The selector names the box, because a plain QFrame rule would also put the border on nested
    // frames such as the scroll area.
    box->setStyleSheet(QStringLiteral("QFrame#companyBox{border:1px solid %1;border-radius:10px;}")
                           .arg(appColors(this).subtleBorder.name(QColor::HexArgb)));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(2);
    for (const Company& company : companies_) {
        // With no shown company, no row is marked as current, and the menu opens at its first
        // entry instead.
        const bool isCurrent = shown_ && company.id == shown_->id;
        // The company is captured by value, since the loop variable refers to an element of
        // companies_ and the click comes later. Wrapping it in MenuChoice gives the QVariant the
        // same type as the account entries.
        rowsLayout->addWidget(new CompanyRow(container_, company, isCurrent, [this, company] {
            closeCompanyMenu(this, QVariant::fromValue(MenuChoice(company)));
        }));
    }
    // A long list scrolls when the window leaves the card too little room.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("companyBoxScroll"));
    // The rows are the stops; the list itself is none.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the automatic background fill on for the widget it
    // receives; earlier, this would be undone and the rows would cover the card's colour.
    rows->setAutoFillBackground(false);
    // Short lists keep their full height and longer ones may shrink to 60: rows of 44 give a
    // minimum of 44, rows of 300 give 60.
    scroll->setMinimumHeight(qMin(rows->sizeHint().height(), 60));
    boxLayout->addWidget(scroll);
    auto* margin = new QWidget;
    auto* marginLayout = new QVBoxLayout(margin);
    marginLayout->setContentsMargins(8, 8, 8, 8);
    marginLayout->addWidget(box);
    return margin;
}

// Walks the window's circular focus chain from the card until it comes round again, keeping
// enabled descendants that accept Tab. Visibility is asked relative to the card, so rows also
// count while the card itself is not on screen.
QList<QWidget*> MenuPopupCard::entries() const {
    QList<QWidget*> found;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) &&
            w->isEnabled() && !found.contains(w)) {
            found.append(w);
        }
    }
    return found;
}

// Accepts null and then does nothing, which covers a menu without entries. An entry inside the
// company list is also scrolled into view with 4 px to spare above and below; entries outside the
// list need no scrolling.
void MenuPopupCard::focusEntry(QWidget* entry) {
    if (!entry) {
        return;
    }
    entry->setFocus(Qt::TabFocusReason);
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("companyBoxScroll"));
        scroll && scroll->widget() && scroll->widget()->isAncestorOf(entry)) {
        scroll->ensureWidgetVisible(entry, 0, 4);
    }
}

void MenuPopupCard::showEvent(QShowEvent* event) {
    MenuCardFrame::showEvent(event);
    for (QWidget* entry : entries()) {
        // Installing the same filter again only moves it to the front, so a second show does not
        // handle a key twice.
        entry->installEventFilter(this);
    }
    // After the route has put the focus into its view: the menu opens at the current company.
    QTimer::singleShot(0, this, [this] {
        const QList<CompanyRow*> rows = findChildren<CompanyRow*>();
        for (CompanyRow* row : rows) {
            if (row->isCurrent()) {
                focusEntry(row);
                return;
            }
        }
        const QList<QWidget*> all = entries();
        focusEntry(all.isEmpty() ? nullptr : all.first());
    });
}

bool MenuPopupCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home || key == Qt::Key_End) {
            // The arrow keys move through the menu's entries, as in any menu.
            const QList<QWidget*> all = entries();
            const qsizetype at = all.indexOf(static_cast<QWidget*>(watched));
            if (at >= 0 && !all.isEmpty()) {
                qsizetype to = at;
                if (key == Qt::Key_Down) {
                    // The remainder wraps at both ends. With 4 entries, Down from index 3 gives 4
                    // % 4 = 0, and Up from index 0 gives (0 + 4 - 1) % 4 = 3; adding the size
                    // keeps the value from going below zero.
                    to = (at + 1) % all.size();
                } else if (key == Qt::Key_Up) {
                    to = (at + all.size() - 1) % all.size();
                } else {
                    to = key == Qt::Key_Home ? 0 : all.size() - 1;
                }
                focusEntry(all.at(to));
                // Consumes the key, so that neither the row nor the scroll area reacts to it as
                // well.
                return true;
            }
        }
    }
    return MenuCardFrame::eventFilter(watched, event);
}

void MenuPopupCard::openCompanySettings() {
    // Closing deletes this card later; what follows must not need it.
    ProviderContainer& container = container_;
    // A copy, because action_ is destroyed with the card. The container needs none: the reference
    // above names an object that the card does not own.
    const std::function<void()> action = action_;
    closeCompanyMenu(this);
    container.read(selectedTabProvider).select(AppTab::settings);
    container.read(sidebarExpandedProvider).set(false);
    if (action) {
        action();
    }
}
