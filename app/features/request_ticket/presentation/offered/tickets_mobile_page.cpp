/*
 * Stacks an app bar over a TicketsPage and floats a create button above both, outside the layout.
 * The filter action and the floating button keep no logic here: they call openFilterSheet and
 * openRaiseTicket on the page. Texts and the background colour come from retranslate, the button's
 * place from resizeEvent, and its visibility from updateCreate, which is also the callback handed
 * to the permission holder.
 */
#include "features/request_ticket/presentation/offered/tickets_mobile_page.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/request_ticket/presentation/offered/tickets_page.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

constexpr int kTicketsFabMargin = 16;

} // namespace

// The permission callback reaches create_, which stays null until late in the body, so nothing
// before that point may trigger it.
TicketsMobilePage::TicketsMobilePage(ProviderContainer& container,
                                     std::unique_ptr<QWidget> sectionSwitch, QWidget* parent)
    : QWidget(parent), container_(container), permissions_(std::make_unique<PermissionWidgetRef>(
                                                  container, this, [this] { updateCreate(); })),
      appBar_(new CommonAppBar), filter_(nullptr), page_(nullptr), create_(nullptr) {
    setObjectName(QStringLiteral("ticketsMobilePage"));
    // Needed for the Window colour that retranslate puts in the palette to be painted at all.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    appBar_->setContainer(&container_);
    appBar_->setIsMainTab(true);
    // The callback reads page_ when it is pressed, not now, so the action can be built before the
    // page exists.
    filter_ = new TaskAppBarAction(QStringLiteral("assets/svgs/filter_sliders_icon.svg"), QString(),
                                   [this] { page_->openFilterSheet(); });
    filter_->setObjectName(QStringLiteral("ticketsMobileFilter"));
    QList<QWidget*> actions;
    if (sectionSwitch) {
        // release() ends the unique_ptr's ownership; otherwise the switch would be deleted when
        // the constructor returns.
        actions.append(sectionSwitch.release());
    }
    actions.append(filter_);
    appBar_->setActions(actions);
    layout->addWidget(appBar_);
    // Empty options mean no way back and no host empty view, so the page falls back to its own
    // plain label when there are no tickets.
    page_ = new TicketsPage(container_, {}, this);
    layout->addWidget(page_, 1);
    create_ = new CommonFloatingActionButton(
        [this] { page_->openRaiseTicket(); },
        new CommonSvg(QStringLiteral("assets/svgs/plus_bold_icon.svg"), 24, 24, Qt::white), this);
    create_->setObjectName(QStringLiteral("ticketsMobileCreate"));
    retranslate();
    updateCreate();
}

TicketsMobilePage::~TicketsMobilePage() = default;

CommonFloatingActionButton* TicketsMobilePage::createButton() const {
    // isVisibleTo ignores whether the page itself is on screen, so the answer depends on the
    // permission even before the first show.
    return create_->isVisibleTo(this) ? create_ : nullptr;
}

void TicketsMobilePage::updateCreate() {
    create_->setVisible(permissions_->hasPermission(QStringLiteral("create_work_request")));
    create_->raise();
}

void TicketsMobilePage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    appBar_->setTitle(texts.todoTexts().todo_tickets());
    appBar_->setCenterTitle(ScreenSizeUtil::isDesktopSize(this));
    filter_->setToolTip(texts.requestTicketTexts().request_ticket_filter());
    filter_->setName(texts.requestTicketTexts().request_ticket_filter());
    create_->setToolTip(texts.create());
    create_->setAccessibleName(texts.create());
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.isDark()
                                           ? theme.colorScheme.surfaceContainerLowest()
                                           : theme.colors.mobilePageBg);
    setPalette(palette);
}

void TicketsMobilePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = create_->sizeHint();
    // No layout places this button. With a width of 400 and a hint 56 wide, x is 400 - 56 - 16 =
    // 328.
    create_->setGeometry(width() - size.width() - kTicketsFabMargin,
                         height() - size.height() - kTicketsFabMargin, size.width(), size.height());
    // The page is a sibling that covers the same corner, so the button has to stay on top of it.
    create_->raise();
}

void TicketsMobilePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
        }
    }
}
