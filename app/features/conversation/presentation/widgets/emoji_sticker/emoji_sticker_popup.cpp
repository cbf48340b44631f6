/*
 * Shows an emoji page and a sticker page under one search field and passes each pick to a
 * callback. Tab, query and chosen pack live in a notifier: clicks and edits write to it, and its
 * listener calls refresh(), which brings the widgets in line. Emoji search results are kept
 * outside that state, in foundEmoji_, so onSearchEdited() updates them and their page itself.
 * Stickers are filtered by the state, and their grid is rebuilt only when the pack or the query
 * changes.
 */
#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup.h"

#include "common_widget/emoji/composer_emoji_picker.h"
#include "common_widget/emoji/emoji_catalog.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kEmojiStickerBrand(0xFF1D2AA6);
constexpr int kFoundEmojiColumns = 8;
constexpr int kStickerColumns = 4;

QPixmap stickerPicture(const QString& assetPath, int side) {
    QPixmap picture(AssetResolver::resolve(assetPath));
    // A picture that failed to load is returned as it is, giving a blank icon. Others keep their
    // proportions: 200 x 100 with side 72 becomes 72 x 36.
    return picture.isNull()
               ? picture
               : picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// "Original" and "Halloween" in every language, "Thadingyut" translated, others as given.
QString stickerPackLabel(const QString& packId, const AppLocalizations& texts) {
    if (packId == QLatin1String("original")) {
        return QStringLiteral("Original");
    }
    if (packId == QLatin1String("halloween")) {
        return QStringLiteral("Halloween");
    }
    if (packId == QLatin1String("thadingyut")) {
        return texts.conversationTexts().sticker_pack_thadingyut();
    }
    return packId;
}

void clearEmojiStickerGrid(QGridLayout* grid) {
    // takeAt() only detaches an item, and an item does not own its widget, so both are deleted
    // here. The loop ends when the grid is empty and takeAt(0) returns null.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// Both callbacks are called without a test for empty, so pass callable ones.
EmojiStickerPopup::EmojiStickerPopup(ProviderContainer& container,
                                     std::function<void(QString)> onEmoji,
                                     std::function<void(Sticker)> onSticker, QSize size,
                                     bool allowStickers, QWidget* parent)
    : QWidget(parent), container_(container), onEmoji_(std::move(onEmoji)),
      onSticker_(std::move(onSticker)), allowStickers_(allowStickers) {
    setObjectName(QStringLiteral("emojiStickerPopup"));
    // Sets the width at once, which refreshStickerPage() needs to work out its tile size before
    // the popup is shown.
    setFixedSize(size);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    emojiTab_ = new QPushButton(this);
    emojiTab_->setFlat(true);
    // The click changes the state only; refresh() then switches the page and the tab's look.
    connect(emojiTab_, &QPushButton::clicked, this, [this] {
        container_.read(emojiStickerPopupNotifierProvider).setTab(EmojiStickerTab::emoji);
    });
    tabs->addWidget(emojiTab_, 1);
    // Without stickers there is no second tab button, so code that uses stickerTab_ must test it
    // first. The sticker page itself is built either way.
    if (allowStickers_) {
        stickerTab_ = new QPushButton(this);
        stickerTab_->setFlat(true);
        connect(stickerTab_, &QPushButton::clicked, this, [this] {
            container_.read(emojiStickerPopupNotifierProvider).setTab(EmojiStickerTab::sticker);
        });
        tabs->addWidget(stickerTab_, 1);
    }
    column->addLayout(tabs);

    search_ = new QLineEdit(this);
    // At least 36 px: the theme's padding leaves a fixed 36 px too little for a line.
    search_->setMinimumHeight(36);
    search_->setClearButtonEnabled(true);
    QAction* lens =
        search_->addAction(QIcon(AssetResolver::resolve(QStringLiteral("assets/svgs/search.svg"))),
                           QLineEdit::LeadingPosition);
    lens->setObjectName(QStringLiteral("emojiSearchLens"));
    new TextInputFilter(search_, {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    connect(search_, &QLineEdit::textChanged, this, &EmojiStickerPopup::onSearchEdited);
    column->addWidget(search_);

    pages_ = new QStackedWidget(this);
    // An inner stack for the emoji tab: index 0 is the full picker, index 1 the search results.
    // refreshEmojiPage() and showsNoResults() rely on this order.
    emojiPages_ = new QStackedWidget(pages_);
    picker_ =
        new ComposerEmojiPicker([this](const QString& emoji) { onEmoji_(emoji); }, emojiPages_);
    picker_->setFixedHeight(256);
    emojiPages_->addWidget(picker_);
    auto* foundScroll = new QScrollArea(emojiPages_);
    foundScroll->setWidgetResizable(true);
    foundScroll->setFrameShape(QFrame::NoFrame);
    foundPage_ = new QWidget;
    auto* foundColumn = new QVBoxLayout(foundPage_);
    foundGrid_ = new QGridLayout;
    foundGrid_->setSpacing(4);
    foundColumn->addLayout(foundGrid_);
    emojiNoResults_ = new QLabel(foundPage_);
    emojiNoResults_->setAlignment(Qt::AlignCenter);
    foundColumn->addWidget(emojiNoResults_);
    foundColumn->addStretch(1);
    foundScroll->setWidget(foundPage_);
    emojiPages_->addWidget(foundScroll);
    pages_->addWidget(emojiPages_);

    stickerPage_ = new QWidget(pages_);
    auto* stickerColumn = new QVBoxLayout(stickerPage_);
    stickerColumn->setContentsMargins(0, 0, 0, 0);
    packStrip_ = new QWidget(stickerPage_);
    auto* strip = new QHBoxLayout(packStrip_);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(6);
    for (const StickerPack& pack : builtInStickerPacks()) {
        auto* cover = new QToolButton(packStrip_);
        // The pack id doubles as the object name, by which refreshStickerPage() finds the cover to
        // mark as checked.
        cover->setObjectName(pack.id);
        cover->setFixedSize(40, 40);
        // Loaded at 72 for a 36 px icon, which leaves enough detail for a device pixel ratio of 2.
        cover->setIcon(QIcon(stickerPicture(pack.coverPath, 72)));
        cover->setIconSize(QSize(36, 36));
        cover->setCheckable(true);
        cover->setAutoRaise(true);
        // The id is copied into the handler, which runs long after the loop's reference has ended.
        connect(cover, &QToolButton::clicked, this, [this, id = pack.id] {
            container_.read(emojiStickerPopupNotifierProvider).selectPack(id);
        });
        strip->addWidget(cover);
    }
    strip->addStretch(1);
    stickerColumn->addWidget(packStrip_);
    packLabel_ = new QLabel(stickerPage_);
    QFont bold = packLabel_->font();
    bold.setBold(true);
    packLabel_->setFont(bold);
    stickerColumn->addWidget(packLabel_);
    auto* stickerScroll = new QScrollArea(stickerPage_);
    stickerScroll->setWidgetResizable(true);
    stickerScroll->setFrameShape(QFrame::NoFrame);
    stickerGridHost_ = new QWidget;
    auto* gridColumn = new QVBoxLayout(stickerGridHost_);
    stickerGrid_ = new QGridLayout;
    stickerGrid_->setSpacing(8);
    gridColumn->addLayout(stickerGrid_);
    stickerNoResults_ = new QLabel(stickerGridHost_);
    stickerNoResults_->setAlignment(Qt::AlignCenter);
    gridColumn->addWidget(stickerNoResults_);
    gridColumn->addStretch(1);
    stickerScroll->setWidget(stickerGridHost_);
    stickerColumn->addWidget(stickerScroll, 1);
    pages_->addWidget(stickerPage_);
    column->addWidget(pages_, 1);

    // Held while the popup lives: the state starts afresh with the next popup.
    keep_ = container_.listen(emojiStickerPopupNotifierProvider,
                              [this](const EmojiStickerPopupState&) { refresh(); });
    retranslate();
    // Fills the pages for the first time; the listener takes care of later changes.
    refresh();
}

EmojiStickerTab EmojiStickerPopup::effectiveTab() const {
    // When stickers are not allowed, the tab stored in the state is ignored, so a stored sticker
    // tab cannot bring up that page.
    return allowStickers_ ? container_.read(emojiStickerPopupNotifierProvider).state().tab
                          : EmojiStickerTab::emoji;
}

QList<QToolButton*> EmojiStickerPopup::stickerButtons() const {
    QList<QToolButton*> buttons;
    for (int i = 0; i < stickerGrid_->count(); ++i) {
        if (auto* button = qobject_cast<QToolButton*>(stickerGrid_->itemAt(i)->widget())) {
            buttons << button;
        }
    }
    return buttons;
}

QList<QToolButton*> EmojiStickerPopup::packButtons() const {
    return packStrip_->findChildren<QToolButton*>();
}

bool EmojiStickerPopup::showsNoResults() const {
    return effectiveTab() == EmojiStickerTab::emoji
               ? !emojiNoResults_->isHidden() && emojiPages_->currentIndex() == 1
               : !stickerNoResults_->isHidden();
}

QString EmojiStickerPopup::packLabelText() const {
    return packLabel_->text();
}

void EmojiStickerPopup::onSearchEdited(const QString& text) {
    // The query is stored for both tabs. On the sticker tab that is all, as the filtering is done
    // from the state.
    container_.read(emojiStickerPopupNotifierProvider).setSearchQuery(text);
    if (effectiveTab() != EmojiStickerTab::emoji) {
        return;
    }
    const QString trimmed = text.trimmed();
    // Spaces at the ends do not start a new search: "cat" followed by "cat " trims to the same
    // text and stops here.
    if (trimmed == lastSearched_) {
        return;
    }
    lastSearched_ = trimmed;
    if (trimmed.isEmpty()) {
        // No value means no search is running, which is different from an empty list, a search
        // without hits.
        foundEmoji_.reset();
    } else {
        ++emojiSearches_;
        QList<QString> found;
        for (const EmojiEntry& entry : EmojiCatalog::search(trimmed)) {
            found << entry.emoji;
        }
        foundEmoji_ = std::move(found);
    }
    // Needed even if storing the query has already caused a refresh, because the results had not
    // been updated at that point.
    refreshEmojiPage();
}

void EmojiStickerPopup::refresh() {
    const EmojiStickerPopupState& state =
        container_.read(emojiStickerPopupNotifierProvider).state();
    // A tab switch that cleared the search brings the field along.
    if (state.searchQuery != search_->text()) {
        // Without the block, setText() would run onSearchEdited() and write the query back into
        // the state that is being shown.
        const QSignalBlocker quiet(search_);
        search_->setText(state.searchQuery);
        search_->setCursorPosition(int(state.searchQuery.size()));
        // With signals blocked, onSearchEdited() does not see the clearing, so its results are
        // dropped here. If lastSearched_ still held "cat", typing "cat" again would pass for a
        // repeat and find nothing.
        if (state.searchQuery.isEmpty()) {
            foundEmoji_.reset();
            lastSearched_.clear();
        }
    }
    const EmojiStickerTab tab = effectiveTab();
    const QString tinted = QStringLiteral("QPushButton { background: rgba(29, 42, 166, 26); "
                                          "color: #1D2AA6; font-weight: bold; border-radius: 8px; "
                                          "padding: 6px; }");
    const QString plain = QStringLiteral("QPushButton { background: transparent; "
                                         "border-radius: 8px; padding: 6px; }");
    emojiTab_->setStyleSheet(tab == EmojiStickerTab::emoji ? tinted : plain);
    if (stickerTab_) {
        stickerTab_->setStyleSheet(tab == EmojiStickerTab::sticker ? tinted : plain);
    }
    pages_->setCurrentWidget(tab == EmojiStickerTab::emoji ? static_cast<QWidget*>(emojiPages_)
                                                           : stickerPage_);
    // Must be worked out before shown_ is overwritten below. shownOnce_ makes the first call build
    // the grid even if the state happens to equal the initial shown_.
    const bool sameStickers = shownOnce_ && shown_.selectedPackId == state.selectedPackId &&
                              shown_.searchQuery == state.searchQuery;
    shown_ = state;
    shownOnce_ = true;
    // Not just for language changes: the placeholder depends on the tab and the pack label on the
    // active pack.
    retranslate();
    refreshEmojiPage();
    // A mere tab switch skips this step, which would load and scale every sticker picture again.
    if (!sameStickers) {
        refreshStickerPage();
    }
}

void EmojiStickerPopup::refreshEmojiPage() {
    // Both conditions count: text typed on the sticker tab has no emoji results, and results
    // without text in the field are stale. Either way the picker is shown.
    const bool searching = foundEmoji_.has_value() && !search_->text().trimmed().isEmpty();
    emojiPages_->setCurrentIndex(searching ? 1 : 0);
    clearEmojiStickerGrid(foundGrid_);
    if (!searching) {
        return;
    }
    QFont emojiFont = EmojiCatalog::emojiFont(22);
    for (qsizetype i = 0; i < foundEmoji_->size(); ++i) {
        auto* cell = new QToolButton(foundPage_);
        const QString emoji = foundEmoji_->at(i);
        cell->setText(emoji);
        cell->setFont(emojiFont);
        cell->setAutoRaise(true);
        cell->setFixedSize(32, 32);
        connect(cell, &QToolButton::clicked, this, [this, emoji] { onEmoji_(emoji); });
        // Fills row by row: with 8 columns, index 10 lands in row 1, column 2.
        foundGrid_->addWidget(cell, int(i / kFoundEmojiColumns), int(i % kFoundEmojiColumns));
    }
    emojiNoResults_->setVisible(foundEmoji_->isEmpty());
}

void EmojiStickerPopup::refreshStickerPage() {
    const EmojiStickerPopupState& state =
        container_.read(emojiStickerPopupNotifierProvider).state();
    // Uses the pack the state resolves as active, not the raw selected id, so the checked cover
    // and the pack label agree.
    const QString activeId = state.activePack().id;
    for (QToolButton* cover : packButtons()) {
        cover->setChecked(cover->objectName() == activeId);
    }
    clearEmojiStickerGrid(stickerGrid_);
    const QList<Sticker> stickers = state.filteredStickers();
    // Takes off the popup's side margins (16), the three gaps between four tiles (24) and a
    // further 24, then divides in whole pixels. A width of 360 gives 296 / 4 = 74.
    const int side = (width() - 16 - 8 * (kStickerColumns - 1) - 24) / kStickerColumns;
    for (qsizetype i = 0; i < stickers.size(); ++i) {
        const Sticker sticker = stickers[i];
        auto* tile = new QToolButton(stickerGridHost_);
        tile->setObjectName(sticker.id);
        tile->setAccessibleName(sticker.name);
        tile->setFixedSize(side, side);
        // Loaded at twice the tile side, so a 74 px tile gets a picture of up to 148 px for its 66
        // px icon.
        tile->setIcon(QIcon(stickerPicture(sticker.assetPath, side * 2)));
        tile->setIconSize(QSize(side - 8, side - 8));
        tile->setStyleSheet(QStringLiteral("QToolButton { background: rgba(29, 42, 166, 14); "
                                           "border: none; border-radius: 10px; }"));
        // The handler keeps its own copy of the sticker, as the filtered list ends with this
        // method.
        connect(tile, &QToolButton::clicked, this, [this, sticker] { onSticker_(sticker); });
        stickerGrid_->addWidget(tile, int(i / kStickerColumns), int(i % kStickerColumns));
    }
    stickerNoResults_->setVisible(stickers.isEmpty());
}

void EmojiStickerPopup::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    emojiTab_->setText(texts.conversationTexts().emoji_sticker_tab_emoji());
    if (stickerTab_) {
        stickerTab_->setText(texts.conversationTexts().emoji_sticker_tab_stickers());
    }
    search_->setPlaceholderText(effectiveTab() == EmojiStickerTab::emoji
                                    ? texts.conversationTexts().emoji_sticker_search_emoji()
                                    : texts.conversationTexts().emoji_sticker_search_stickers());
    // The placeholder is gone once typed into; the field keeps its name.
    search_->setAccessibleName(search_->placeholderText());
    // The field's lens and its clear button are buttons to screen readers.
    for (QAction* action : search_->findChildren<QAction*>()) {
        // The search covers the line edit's built-in clear action as well; it is told apart by not
        // having the lens's object name.
        action->setText(action->objectName() == QLatin1String("emojiSearchLens")
                            ? texts.search()
                            : texts.clear_field());
    }
    emojiNoResults_->setText(texts.conversationTexts().message_search_no_results());
    stickerNoResults_->setText(texts.conversationTexts().message_search_no_results());
    packLabel_->setText(stickerPackLabel(
        container_.read(emojiStickerPopupNotifierProvider).state().activePack().id, texts));
}

void EmojiStickerPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors(this).subtleBorder, 1));
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    // Half a pixel of inset puts the 1 px outline fully inside the widget; drawn on the edge
    // itself, its outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void EmojiStickerPopup::changeEvent(QEvent* event) {
    // Texts are set by hand, so a language change must fetch them again; the pages and search
    // results stay as they are.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
