/*
 * Lays out the settings hub for narrow windows as a scrolling column: a company header, then a
 * titled block with a two-column card grid for each section. The categories come from the mixin,
 * whose callback queues a rebuild on the event loop; rebuild() then replaces the whole column and
 * records the width it used. A resize keeps the existing cards and gives them a new width. A tap
 * opens a page chosen by category id, with a generic detail page as the fallback.
 */
#include "features/settings/presentation/pages/settings_mobile_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/settings/presentation/pages/settings_detail_page.h"
#include "features/settings/presentation/pages/settings_hub_routes.h"
#include "features/settings/presentation/widgets/settings_company_header.h"
#include "features/settings/presentation/widgets/settings_grid_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "utils/layout/page_pusher.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

SettingsMobilePage::SettingsMobilePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("settingsMobilePage"));
    // Several callbacks before the timer fires lead to one rebuild. The flag drops before
    // rebuild() runs, so a callback made during it can queue another. With this page as the
    // timer's context, a pending rebuild is dropped if the page is destroyed.
    mixin_ = std::make_unique<SettingsPageMixin>(container_, this, [this] {
        if (!rebuildQueued_) {
            rebuildQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                rebuildQueued_ = false;
                rebuild();
            });
        }
    });
    auto* scroll = new QScrollArea();
    scroll_ = scroll;
    scroll->setObjectName(QStringLiteral("settingsMobileList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listHost_ = new QWidget(scroll);
    list_ = new QVBoxLayout(listHost_);
    list_->setContentsMargins(16, 16, 16, 16);
    list_->setSpacing(16);
    // The stretch stays the last entry: rebuild() inserts in front of it, which keeps the items
    // packed at the top.
    list_->addStretch(1);
    scroll->setWidget(listHost_);
    scaffold_ = new CommonScaffold(scroll, this);
    auto* bar = new CommonAppBar();
    bar->setIsMainTab(true);
    bar->setContainer(&container_);
    scaffold_->setAppBar(bar);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scaffold_);
    rebuild();
}

SettingsMobilePage::~SettingsMobilePage() = default;

// A header opens a section and the rows after it join it; rows ahead of the first header are
// dropped. Header A, row 1, header B, header C, row 2 gives A with row 1 and C with row 2.
QList<SettingsMobilePage::Section>
SettingsMobilePage::groupedSections(const QList<SettingsCategoryItem>& categories) {
    QList<Section> sections;
    for (const SettingsCategoryItem& item : categories) {
        if (item.isHeader) {
            sections << Section{item.title, {}};
        } else if (!sections.isEmpty()) {
            sections.last().items << item;
        }
    }
    QList<Section> kept;
    for (const Section& section : sections) {
        if (!section.items.isEmpty()) {
            kept << section;
        }
    }
    return kept;
}

int SettingsMobilePage::bodyWidth() const {
    // The list spans the page but for a scroll bar that shows; its 16 px margins are in the
    // card width's rule.
    QScrollBar* bar = scroll_->verticalScrollBar();
    return width() - (bar->isVisible() ? bar->width() : 0);
}

void SettingsMobilePage::rebuild() {
    static_cast<CommonAppBar*>(scaffold_->appBar())
        ->setTitle(AppLocalizations::orEnglish(this).settingsTexts().settings_company_setting());
    // deleteLater() acts once control is back in the event loop, so the old items are hidden first
    // to take up no room in the layout meanwhile.
    for (QWidget* item : items_) {
        item->hide();
        item->deleteLater();
    }
    items_.clear();
    builtForWidth_ = bodyWidth();
    // A body of 360 gives (360 - 32 - 8) / 2 = 160 per card; one of 150 gives 55, which is raised
    // to 80.
    const int cardWidth = qMax(80, cardWidthFor(builtForWidth_));
    auto* header =
        new SettingsCompanyHeader(container_, SettingsCompanyHeader::Look::mobileCard, listHost_);
    list_->insertWidget(list_->count() - 1, header);
    items_ << header;
    for (const Section& section : groupedSections(mixin_->categories())) {
        auto* block = new QWidget(listHost_);
        block->setObjectName(QStringLiteral("settingsMobileSection"));
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(SettingsPageMixin::buildSectionHeader(section.header));
        auto* grid = new QGridLayout();
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        int at = 0;
        for (const SettingsCategoryItem& item : section.items) {
            // Copied for the tap handler, which outlives the temporary list of sections.
            const QString id = item.id;
            const QString label = item.title;
            auto* card = new SettingsGridCard(
                item.iconPath, item.title, [this, id, label] { onCategoryTap(id, label); },
                item.tintIcon, item.isEnabled, block);
            card->setProperty("categoryId", item.id);
            card->setCardWidth(cardWidth);
            // Fills row by row: the fifth card, with at = 4, lands in row 2, column 0.
            grid->addWidget(card, at / 2, at % 2, Qt::AlignLeft);
            ++at;
        }
        // Column 2 holds no card; it takes the spare width so that both card columns stay at the
        // left.
        grid->setColumnStretch(2, 1);
        column->addLayout(grid);
        list_->insertWidget(list_->count() - 1, block);
        items_ << block;
    }
}

// Goes through items_ rather than the host's children, so cards hidden by a rebuild and awaiting
// deletion are left out.
QList<SettingsGridCard*> SettingsMobilePage::cards() const {
    QList<SettingsGridCard*> cards;
    for (QWidget* item : items_) {
        cards << item->findChildren<SettingsGridCard*>();
    }
    return cards;
}

SettingsGridCard* SettingsMobilePage::card(const QString& id) const {
    for (SettingsGridCard* card : cards()) {
        if (card->property("categoryId").toString() == id) {
            return card;
        }
    }
    return nullptr;
}

// A null from settingsCategoryPage() means the category has no page of its own, and the generic
// detail page takes its place.
void SettingsMobilePage::onCategoryTap(const QString& id, const QString& label) {
    QWidget* page = settingsCategoryPage(container_, id, label);
    if (!page) {
        page = new SettingsDetailPage(container_, id, label);
    }
    pagePusher(this, page);
}

void SettingsMobilePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mixin_->hostResized();
    // Both the first build and this path clamp to 80, so a card's width does not depend on which
    // one set it.
    if (bodyWidth() != builtForWidth_) {
        const int cardWidth = qMax(80, cardWidthFor(bodyWidth()));
        builtForWidth_ = bodyWidth();
        for (SettingsGridCard* card : cards()) {
            card->setCardWidth(cardWidth);
        }
    }
}

void SettingsMobilePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        mixin_->hostRetranslated();
    }
}
