/*
 * Combines a row of category tabs, an emoji grid and a floating strip of skin tones into one
 * picker. Choosing a tab reloads the grid from the recents or the catalogue, recolours the icons
 * and moves the underline. Picks from the grid and from the strip meet in EmojiPickerView::pick,
 * which closes the strip, records the emoji and then emits it. Tabs are numbered with the recents
 * at 0 and the catalogue's groups from 1, and the icon and name tables depend on that order. The
 * strip sits outside the layout, so it is positioned by hand on opening and hidden when the picker
 * resizes.
 */
#include "common_widget/emoji/emoji_picker_view.h"

#include "common_widget/brand_accent.h"
#include "common_widget/dropdowns/popup_accessible.h"
#include "common_widget/emoji/emoji_catalog.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_recents.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kCategoryIconSize = 20;
constexpr int kIndicatorHeight = 2;
constexpr QRgb kComposerSelectedIcon = 0xFF2196F3;
// Used twice: around each emoji inside its cell, and between the cells and the edge of the strip.
constexpr int kTonePadding = 4;

// The index is not checked. The table must hold an entry for the recents and one for each
// catalogue category, in tab order.
QString categoryIcon(int tab) {
    static const char* const icons[] = {
        "assets/svgs/clock_outline.svg",
        "assets/svgs/emoji_category_smileys.svg",
        "assets/svgs/emoji_category_animals.svg",
        "assets/svgs/emoji_category_food.svg",
        "assets/svgs/emoji_category_activities.svg",
        "assets/svgs/emoji_category_travel.svg",
        "assets/svgs/emoji_category_objects.svg",
        "assets/svgs/emoji_category_symbols.svg",
        "assets/svgs/emoji_category_flags.svg",
    };
    return QString::fromLatin1(icons[tab]);
}

} // namespace

EmojiCategoryTab::EmojiCategoryTab(const QString& iconPath, QWidget* parent)
    : QWidget(parent), iconPath_(iconPath) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void EmojiCategoryTab::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize EmojiCategoryTab::sizeHint() const {
    return QSize(kCategoryIconSize + 16, EmojiPickerView::kCategoryBarHeight);
}

void EmojiCategoryTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize icon(kCategoryIconSize, kCategoryIconSize);
    // Rendered at the screen's pixel ratio, so the icon stays sharp on scaled displays, and tinted
    // with the colour last set.
    const QPixmap pixmap = SvgPixmap::render(iconPath_, icon, devicePixelRatioF(), color_);
    QRect target(QPoint(0, 0), icon);
    target.moveCenter(rect().center());
    painter.drawPixmap(target, pixmap);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeController::themeOf(this).colorScheme.primary, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
}

void EmojiCategoryTab::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The release must fall inside the tab, so dragging off before letting go cancels the click.
void EmojiCategoryTab::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

EmojiSkinTonePopup::EmojiSkinTonePopup(QWidget* parent) : QWidget(parent) {
    popup_accessible::install();
    setCursor(Qt::PointingHandCursor);
    // The keyboard's opening gives it the focus; a click leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Skin tones"));
}

// The strip takes its new size at once because showSkinTones reads its width and height right
// after this call. The keyboard choice goes back to the first entry, as the old index belonged to
// other choices.
void EmojiSkinTonePopup::setChoices(const QStringList& choices, int emojiSize) {
    choices_ = choices;
    emojiSize_ = emojiSize;
    current_ = 0;
    resize(sizeHint());
    update();
}

// With emoji of 28 a cell is 28 + 8 = 36, so choice 2 starts at x = 4 + 72 = 76.
QRect EmojiSkinTonePopup::choiceRect(int index) const {
    const int cell = emojiSize_ + 2 * kTonePadding;
    return QRect(kTonePadding + index * cell, kTonePadding, cell, cell);
}

// Must agree with choiceRect: six choices at 28 need 6 * 36 + 8 = 224 by 36 + 8 = 44.
QSize EmojiSkinTonePopup::sizeHint() const {
    const int cell = emojiSize_ + 2 * kTonePadding;
    return QSize(choices_.size() * cell + 2 * kTonePadding, cell + 2 * kTonePadding);
}

void EmojiSkinTonePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 40));
    painter.setBrush(Qt::white);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so it is neither blurred
    // nor cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setFont(EmojiCatalog::emojiFont(emojiSize_));
    for (int i = 0; i < choices_.size(); ++i) {
        painter.drawText(choiceRect(i), Qt::AlignCenter, choices_[i]);
    }
    // The bounds check also covers an empty strip, where current_ is 0 but there is nothing to
    // ring.
    if (hasFocus() && current_ < choices_.size()) {
        painter.setPen(QPen(ThemeController::themeOf(this).colorScheme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(choiceRect(current_)).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void EmojiSkinTonePopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!choices_.isEmpty()) {
            const int step = event->key() == Qt::Key_Right ? 1 : -1;
            // The choice stops at both ends and does not wrap. The key is consumed there too, so
            // it does not travel on to the parent.
            current_ = std::clamp(current_ + step, 0, int(choices_.size()) - 1);
            update();
            popup_accessible::notifyFocus(this, current_);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current_ < choices_.size()) {
            emit chosen(choices_[current_]);
        }
        return;
    case Qt::Key_Escape:
        // The strip does not hide itself; the picker does that and gives the focus back to the
        // grid.
        emit dismissed();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Finds the choice under the release point, wherever the press began. A release on the outer
// padding matches no cell and picks nothing.
void EmojiSkinTonePopup::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < choices_.size(); ++i) {
        if (choiceRect(i).contains(event->position().toPoint())) {
            emit chosen(choices_[i]);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

EmojiPickerView::EmojiPickerView(EmojiPickerLook look, QWidget* parent)
    : QWidget(parent), look_(look) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar_ = new QWidget(this);
    bar_->setFixedHeight(kCategoryBarHeight);
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // Runs one past the category count because tab 0 is the recents: eight categories make nine
    // tabs. The equal stretch gives the tabs equal shares of the bar.
    for (int tab = 0; tab <= EmojiCatalog::categories().size(); ++tab) {
        auto* button = new EmojiCategoryTab(categoryIcon(tab), bar_);
        connect(button, &EmojiCategoryTab::clicked, this, [this, tab] { selectTab(tab); });
        barLayout->addWidget(button, 1);
        tabs_.append(button);
    }
    layout->addWidget(bar_);

    grid_ = new EmojiGridView(this);
    layout->addWidget(grid_, 1);
    connect(grid_, &EmojiGridView::emojiPicked, this, &EmojiPickerView::pick);
    // The rectangle sent by the grid is ignored; showSkinTones works out the cell again from the
    // index, in the picker's coordinates.
    connect(grid_, &EmojiGridView::skinTonesRequested, this,
            [this](int index, const QRect&) { showSkinTones(index); });

    // Not added to the layout, so it can float over the grid at a place chosen when it opens.
    tonePopup_ = new EmojiSkinTonePopup(this);
    tonePopup_->hide();
    connect(tonePopup_, &EmojiSkinTonePopup::chosen, this, &EmojiPickerView::pick);
    connect(tonePopup_, &EmojiSkinTonePopup::dismissed, this, [this] {
        tonePopup_->hide();
        grid_->setFocus(Qt::PopupFocusReason);
    });
    // The viewport is what receives mouse presses in a scroll area. Qt runs the filter installed
    // last first, so this one can swallow a press before the grid acts on it.
    grid_->viewport()->installEventFilter(this);

    indicatorAnimation_ = new QVariantAnimation(this);
    indicatorAnimation_->setDuration(kIndicatorMs);
    indicatorAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(indicatorAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                indicatorX_ = value.toReal();
                // Only the thin band under the tabs is repainted at each step: 2 pixels high,
                // starting at 46 - 2 = 44.
                update(0, kCategoryBarHeight - kIndicatorHeight, width(), kIndicatorHeight);
            });

    // These calls reach into the grid and the tabs, so they come after both exist. The underline
    // gets its place from the first resize.
    applyTheme();
    retranslate();
    fillGrid();
}

void EmojiPickerView::setColumns(int columns) {
    grid_->setColumns(columns);
}

void EmojiPickerView::setMaxEmojiSize(int size) {
    grid_->setMaxEmojiSize(size);
}

// Numbers outside the tabs are ignored. Selecting the present tab again still refills the grid,
// which scrolls it back to the top, but leaves the underline alone.
void EmojiPickerView::selectTab(int tab) {
    if (tab < 0 || tab >= tabs_.size()) {
        return;
    }
    tonePopup_->hide();
    // The recents are read again on every visit, so they show the latest picks.
    const bool changed = tab != current_;
    current_ = tab;
    fillGrid();
    // Follows the change of current_, because applyTheme decides from it which icon gets the
    // selected colour.
    applyTheme();
    if (changed) {
        // Slides only when the picker can be seen; otherwise the underline goes straight to its
        // place.
        placeIndicator(isVisible());
    }
}

// Tab n shows catalogue group n - 1. If the catalogue has no group there, value() returns an empty
// one and the grid shows its empty text.
void EmojiPickerView::fillGrid() {
    QStringList emoji;
    QList<QStringList> tones;
    if (current_ == kRecentsTab) {
        emoji = EmojiRecents::list();
        // One empty list per recent emoji, so nothing on the recents tab offers skin tones.
        tones.resize(emoji.size());
    } else {
        // Named first: the loop must not walk a member of a temporary.
        const EmojiGroup group = EmojiCatalog::groups().value(current_ - 1);
        for (const EmojiEntry& entry : group.emoji) {
            emoji.append(entry.emoji);
            tones.append(entry.skinTones);
        }
    }
    grid_->setEmoji(emoji, tones);
}

void EmojiPickerView::showSkinTones(int index) {
    const QStringList tones = grid_->tonesAt(index);
    if (tones.isEmpty()) {
        return;
    }
    // The untoned emoji comes first, so five tones make six choices. The size is the one the grid
    // draws at, and the strip must be filled before its dimensions are used for placing it.
    tonePopup_->setChoices(QStringList{grid_->emojiAt(index)} + tones, grid_->emojiPixelSize());
    QRect cell = grid_->cellRect(index);
    cell.translate(grid_->viewport()->mapTo(this, QPoint(0, 0)));
    // Above the emoji, else below it; always inside the picker.
    QPoint topLeft(cell.center().x() - tonePopup_->width() / 2, cell.top() - tonePopup_->height());
    // The strip must not cover the category bar. A cell of 37 at top 46 with a strip 42 high would
    // give y = 4, so the strip goes below the cell, at 82 + 1 = 83.
    if (topLeft.y() < kCategoryBarHeight) {
        topLeft.setY(cell.bottom() + 1);
    }
    // The inner qMax keeps the upper bound from going negative when the strip is wider than the
    // picker; it then starts at the left edge.
    topLeft.setX(qBound(0, topLeft.x(), qMax(0, width() - tonePopup_->width())));
    topLeft.setY(qBound(0, topLeft.y(), qMax(0, height() - tonePopup_->height())));
    tonePopup_->move(topLeft);
    tonePopup_->show();
    tonePopup_->raise();
    // Asked for from the keyboard: the strip takes the keys.
    if (grid_->hasFocus()) {
        tonePopup_->setFocus(Qt::PopupFocusReason);
    }
}

void EmojiPickerView::pick(const QString& emoji) {
    // Read before hiding, because a hidden widget loses the focus and the answer would be lost.
    // After a pointer pick the strip has no focus and the focus is not moved.
    const bool fromStrip = tonePopup_->hasFocus();
    tonePopup_->hide();
    if (fromStrip) {
        grid_->setFocus(Qt::PopupFocusReason);
    }
    // Recorded before the signal, so a receiver that reads the recents runs after the update. The
    // grid is not refilled here, so an open recents tab keeps its order under the pointer.
    EmojiRecents::add(emoji);
    emit emojiSelected(emoji);
}

// In the picker's coordinates, not the bar's; empty for a tab that does not exist.
QRect EmojiPickerView::tabRect(int tab) const {
    const EmojiCategoryTab* button = tabs_.value(tab);
    return button ? QRect(button->mapTo(this, QPoint(0, 0)), button->size()) : QRect();
}

void EmojiPickerView::placeIndicator(bool animate) {
    const qreal target = tabRect(current_).left();
    indicatorAnimation_->stop();
    if (animate) {
        // Starts from where the underline is now, so choosing another tab during a slide continues
        // from that point without a jump.
        indicatorAnimation_->setStartValue(indicatorX_);
        indicatorAnimation_->setEndValue(target);
        indicatorAnimation_->start();
    } else {
        indicatorX_ = target;
        update();
    }
}

// Runs on tab changes as well as theme changes, since the icon colours depend on both. The look
// decides the accent and icon colours, while the background and the empty text follow the scheme
// in either case.
void EmojiPickerView::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppColorScheme& scheme = theme.colorScheme;
    background_ = scheme.surface;
    if (look_ == EmojiPickerLook::reaction) {
        indicatorColor_ = QColor::fromRgba(kBrandColor);
        iconColor_ = scheme.onSurfaceVariant();
        selectedIconColor_ = QColor::fromRgba(kBrandColor);
    } else {
        indicatorColor_ = appColors(this).accent;
        iconColor_ = theme.hintColor;
        selectedIconColor_ = QColor::fromRgba(kComposerSelectedIcon);
    }
    for (int tab = 0; tab < tabs_.size(); ++tab) {
        tabs_[tab]->setColor(tab == current_ ? selectedIconColor_ : iconColor_);
    }
    grid_->setBackground(background_);
    grid_->setEmptyTextColor(scheme.onSurfaceVariant());
    update();
}

void EmojiPickerView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    grid_->setEmptyText(texts.widgetTexts().no_recents());
    grid_->setAccessibleName(texts.emoji());
    // Indexed by tab like the icons, so both tables have to change together when a category is
    // added or moved.
    const QString names[] = {
        texts.widgetTexts().emoji_recents(),    texts.widgetTexts().emoji_smileys(),
        texts.widgetTexts().emoji_animals(),    texts.widgetTexts().emoji_food(),
        texts.widgetTexts().emoji_activities(), texts.widgetTexts().emoji_travel(),
        texts.widgetTexts().emoji_objects(),    texts.widgetTexts().emoji_symbols(),
        texts.widgetTexts().emoji_flags()};
    for (int tab = 0; tab < tabs_.size(); ++tab) {
        tabs_[tab]->setAccessibleName(names[tab]);
        tabs_[tab]->setToolTip(names[tab]);
    }
}

void EmojiPickerView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        applyTheme();
    }
    QWidget::changeEvent(event);
}

// The underline takes the width of the selected tab even while its position is still sliding
// there.
void EmojiPickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    const QRect tab = tabRect(current_);
    painter.fillRect(
        QRectF(indicatorX_, kCategoryBarHeight - kIndicatorHeight, tab.width(), kIndicatorHeight),
        indicatorColor_);
}

void EmojiPickerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The strip was placed for the old size and its cell may have moved, so it closes.
    tonePopup_->hide();
    // Tabs have their new widths once the layout has run.
    if (layout()) {
        layout()->activate();
    }
    // Set directly, since sliding would trail behind the tabs while the window is being resized.
    placeIndicator(false);
}

bool EmojiPickerView::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere on the grid closes an open tone strip instead of picking.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress &&
        tonePopup_->isVisible()) {
        tonePopup_->hide();
        // Consuming the press keeps the grid from recording it, so the release that follows finds
        // no pressed cell and picks nothing.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
