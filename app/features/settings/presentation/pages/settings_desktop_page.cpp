/*
 * Shows the company settings as a list of categories beside the detail of the selected one.
 * SettingsPageMixin holds the categories and the selection and calls back when its inputs change;
 * the page queues one rebuild for such a burst. A tap on a row either pushes a full page or
 * changes the selection, and then the list is built again and the detail replaced. Both the list
 * and the detail read the selection from the mixin, so it has to be updated before either is
 * refreshed.
 */
#include "features/settings/presentation/pages/settings_desktop_page.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/settings/presentation/pages/settings_hub_routes.h"
#include "features/settings/presentation/pages/settings_mixin.h"
#include "features/settings/presentation/widgets/settings_company_header.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

SettingsDesktopPage::SettingsDesktopPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel(this)) {
    setObjectName(QStringLiteral("settingsDesktopPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
    setPalette(palette);
    // Must exist before the rebuild() at the end of the constructor, which reads the categories
    // and the selection from it.
    mixin_ = std::make_unique<SettingsPageMixin>(
        container_, this,
        [this] {
            // Several inputs can change in one turn (a company switch): rebuild once.
            if (!rebuildQueued_) {
                rebuildQueued_ = true;
                // With `this` as context the queued call is dropped if the page goes first. The
                // flag is cleared before rebuilding, so a change that arrives during the rebuild
                // queues another one.
                QTimer::singleShot(0, this, [this] {
                    rebuildQueued_ = false;
                    rebuild();
                });
            }
        },
        QStringLiteral("role_permission"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(12, 12, 16, 12);
    bar->setSpacing(8);
    auto* chevron = new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 20, 20);
    chevron->setUseThemeColor(true);
    auto* back = new CommonInkWell(chevron, [this] {
        // Does nothing when there is no navigator or nothing to go back to.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->canPop()) {
            navigator->pop();
        }
    });
    back->setObjectName(QStringLiteral("settingsBack"));
    back->setBorderRadius(8);
    back->setPadding(QMargins(6, 6, 6, 6));
    backButton_ = back;
    bar->addWidget(back);
    title_->setObjectName(QStringLiteral("settingsTitle"));
    applyTextStyle(title_, appTextTheme(this).sheetTitleBold);
    applyTextColor(title_, AppTextColorRole::brandText);
    bar->addWidget(title_, 1);
    column->addLayout(bar);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsNavigation"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_ = scroll;
    auto* listHost = new QWidget(scroll);
    auto* listColumn = new QVBoxLayout(listHost);
    listColumn->setContentsMargins(0, 0, 0, 16);
    listColumn->setSpacing(0);
    companyHeader_ =
        new SettingsCompanyHeader(container_, SettingsCompanyHeader::Look::desktopBand, listHost);
    listColumn->addWidget(companyHeader_);
    listColumn->addSpacing(8);
    rows_ = new QWidget(listHost);
    rows_->setObjectName(QStringLiteral("settingsCategories"));
    list_ = new QVBoxLayout(rows_);
    list_->setContentsMargins(8, 0, 8, 0);
    list_->setSpacing(2);
    listColumn->addWidget(rows_);
    listColumn->addStretch(1);
    scroll->setWidget(listHost);
    row->addWidget(scroll);
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("settingsDetailPane"));
    detailColumn_ = new QVBoxLayout(pane);
    detailColumn_->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pane, 1);
    column->addLayout(row, 1);
    // Called directly, not queued, so the page has its texts, rows and detail when the constructor
    // returns. It has to come last, as it uses the widgets made above.
    rebuild();
}

SettingsDesktopPage::~SettingsDesktopPage() = default;

// Safe to repeat: texts and rows are renewed, while showDetail() keeps the body if the category is
// the same.
void SettingsDesktopPage::rebuild() {
    title_->setText(AppLocalizations::orEnglish(this).settingsTexts().settings_company_settings());
    // The rows are the page's navigation: screen readers name them by the page.
    rows_->setAccessibleName(title_->text());
    backButton_->setAccessibleName(AppLocalizations::orEnglish(this).go_back());
    // The page can also sit somewhere it was not pushed, and there it has no back button.
    backButton_->setVisible(isPushedRoute(this));
    // A fifth of the reported width, but at least 200: 1440 gives 288, while 900 would give 180
    // and is raised to 200.
    panel_->setFixedWidth(qMax(200, int(ScreenSizeUtil::getScreenWidth(this) * 0.2)));
    rebuildList();
    showDetail();
}

void SettingsDesktopPage::rebuildList() {
    const QString selected = mixin_->effectiveSelectedCategory();
    // Deletion must wait for the event loop, because onRowTapped() gets here from the tap of one
    // of these very rows. Hiding them keeps old and new rows from showing together.
    for (QWidget* entry : entries_) {
        entry->hide();
        entry->deleteLater();
    }
    entries_.clear();
    for (const SettingsCategoryItem& item : mixin_->categories()) {
        QWidget* entry = nullptr;
        if (item.isHeader) {
            entry = SettingsPageMixin::buildSectionHeader(item.title);
        } else {
            const QString id = item.id;
            const QString label = item.title;
            // The callback holds its own copies of id and title, since `item` does not outlast the
            // loop.
            QAbstractButton* button = SettingsPageMixin::buildSettingsItem(
                item.title, item.iconPath, item.id == selected, item.isEnabled, item.tintIcon,
                [this, id, label] { onRowTapped(id, label); });
            // row() finds the button again by this property.
            button->setProperty("categoryId", item.id);
            entry = button;
        }
        entry->setParent(rows_);
        list_->addWidget(entry);
        entries_ << entry;
    }
}

// Picks the buttons out of the entries, in the order shown; section headers that are not buttons
// are left out.
QList<QAbstractButton*> SettingsDesktopPage::rows() const {
    QList<QAbstractButton*> rows;
    for (QWidget* entry : entries_) {
        if (auto* button = qobject_cast<QAbstractButton*>(entry)) {
            rows << button;
        }
    }
    return rows;
}

// Gives null when the category is not in the current list. Each rebuildList() makes new buttons,
// so do not keep the result.
QAbstractButton* SettingsDesktopPage::row(const QString& id) const {
    for (QAbstractButton* button : rows()) {
        if (button->property("categoryId").toString() == id) {
            return button;
        }
    }
    return nullptr;
}

void SettingsDesktopPage::showDetail() {
    const QString id = mixin_->effectiveSelectedCategory();
    // Pages follow the language and their own data themselves: only another category
    // replaces the body.
    if (detail_ && id == shownId_) {
        return;
    }
    if (detail_) {
        detail_->hide();
        detail_->deleteLater();
    }
    // buildSettingsDetail() takes no id and goes by the mixin's selection, so the id noted here
    // must come from the mixin as well, with no change of selection in between.
    shownId_ = id;
    detail_ = mixin_->buildSettingsDetail();
    detailColumn_->addWidget(detail_);
}

// The first two ids open pages of their own and leave the selection and the detail as they were,
// so the user comes back to the same category.
void SettingsDesktopPage::onRowTapped(const QString& id, const QString& label) {
    if (id == QLatin1String("member_list")) {
        pagePusher(this, mixin_->buildMemberListFullScreenPage(label));
        return;
    }
    if (id == QLatin1String("business_infra")) {
        pagePusher(this, settingsBusinessInfraFullPage(container_));
        return;
    }
    // The selection goes first, as the two calls after it read it.
    mixin_->setSelectedCategory(id);
    rebuildList();
    showDetail();
    // The tapped button was just replaced, so focus moves to its successor and keyboard users keep
    // their place. The category may have left the list, hence the check.
    if (QAbstractButton* tapped = row(id)) {
        tapped->setFocus(Qt::OtherFocusReason);
    }
}

// Updates the panel's width at once, by the same rule as rebuild(), without building the rows
// again.
void SettingsDesktopPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panel_->setFixedWidth(qMax(200, int(ScreenSizeUtil::getScreenWidth(this) * 0.2)));
    mixin_->hostResized();
}

void SettingsDesktopPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The page does not refresh its own texts here; it leaves the language change to the
        // mixin.
        mixin_->hostRetranslated();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        QPalette palette = this->palette();
        const QColor low = ThemeController::themeOf(this).colorScheme.surfaceContainerLow();
        // setPalette() itself sends a PaletteChange, so without this comparison the handler would
        // keep calling itself.
        if (palette.color(QPalette::Window) != low) {
            palette.setColor(QPalette::Window, low);
            setPalette(palette);
        }
    }
}
