/*
 * Draws the hub's desktop column of sections and turns a click on a tile into a provider write.
 * setSections is the single entry for state: it takes the visible list and the shown section,
 * rebuilds the tiles if the list differs, then marks the selection. A click does not mark its own
 * tile; it calls openTodoSection, and the highlight moves once setSections is called with the new
 * section. The tiles paint themselves from the current theme and keep their title as the button
 * text.
 */
#include "features/todo/presentation/widgets/todo_section_column.h"

#include "common_widget/common_svg.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kTileIcon = 24;
constexpr int kTilePadX = 16;
constexpr int kTilePadY = 8;

// The weight depends on the selection, so the font is chosen at each paint rather than set on the
// widget.
QFont tileFont(const AppThemeData& theme, bool selected) {
    return AppTheme::font(theme, AppTextStyle{14, selected ? 600 : 400});
}

} // namespace

TodoSectionTile::TodoSectionTile(TodoSection section, bool selected, QWidget* parent)
    : QAbstractButton(parent), section_(section), selected_(selected) {
    setText(TodoSectionDisplay::localizedTitle(section_, AppLocalizations::orEnglish(parent)));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// setSections calls this on every tile each time, so an unchanged tile skips the repaint.
void TodoSectionTile::setSelectedTile(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

// The 16 taken off is the list's left and right margin of 8 each: 228 - 16 = 212 wide. The height
// is 24 + 2 * 8 = 40, which the Fixed vertical policy holds.
QSize TodoSectionTile::sizeHint() const {
    return {TodoSectionColumn::kWidth - 16, kTileIcon + 2 * kTilePadY};
}

void TodoSectionTile::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        // On a dark theme the wash is the text colour at 8 % opacity; on a light one it is an
        // opaque tint.
        QColor wash = theme.isDark() ? theme.colorScheme.onSurface : QColor(0xFFEBEDFF);
        if (theme.isDark()) {
            wash.setAlphaF(0.08);
        }
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(box, wash);
    }
    const QColor ink = selected_ ? theme.colors.brandText : theme.colorScheme.onSurfaceVariant();
    const QRectF icon(kTilePadX, (height() - kTileIcon) / 2.0, kTileIcon, kTileIcon);
    CommonSvg::paint(painter, icon, TodoSectionDisplay::iconAsset(section_), ink);
    painter.setPen(ink);
    // Must come before the text is elided, because painter.fontMetrics() measures with the font
    // set here and the heavier weight can run wider.
    painter.setFont(tileFont(theme, selected_));
    // The icon spans 16 to 40, so the text starts at 44; in a 212 wide tile that leaves 212 - 44 -
    // 16 = 152 for it.
    const int left = int(icon.right()) + 4;
    const QRect textBox(left, 0, width() - left - kTilePadX, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

void TodoSectionTile::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setText(TodoSectionDisplay::localizedTitle(section_, AppLocalizations::orEnglish(this)));
        setAccessibleName(text());
    }
}

TodoSectionColumn::TodoSectionColumn(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), list_(nullptr) {
    setObjectName(QStringLiteral("todoSectionColumn"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll);
    auto* tiles = new QVBoxLayout(list_);
    tiles->setContentsMargins(8, 16, 8, 16);
    tiles->setSpacing(0);
    // The stretch keeps the tiles at the top and must stay the last item, since setSections
    // inserts before it.
    tiles->addStretch();
    scroll->setWidget(list_);
    column->addWidget(scroll);
}

// Null when the section is not among the tiles now built.
TodoSectionTile* TodoSectionColumn::tileOf(TodoSection section) const {
    for (TodoSectionTile* tile : tiles_) {
        if (tile->section() == section) {
            return tile;
        }
    }
    return nullptr;
}

void TodoSectionColumn::setSections(const QList<TodoSection>& visible,
                                    std::optional<TodoSection> shown) {
    if (visible != sections_) {
        sections_ = visible;
        // Deleting a tile also takes it out of the layout, so only the stretch is left and
        // insertion starts again at index 0.
        qDeleteAll(tiles_);
        tiles_.clear();
        auto* tiles = static_cast<QVBoxLayout*>(list_->layout());
        for (const TodoSection section : sections_) {
            // Built unselected on purpose; the loop at the end marks new and kept tiles alike.
            auto* tile = new TodoSectionTile(section, false, list_);
            connect(tile, &QAbstractButton::clicked, this,
                    [this, section] { openTodoSection(container_, section); });
            tiles->insertWidget(tiles->count() - 1, tile);
            tiles_.append(tile);
        }
    }
    // Runs even when the list is unchanged, because the shown section can move alone. Without a
    // shown section no tile is marked.
    for (TodoSectionTile* tile : tiles_) {
        tile->setSelectedTile(shown && tile->section() == *shown);
    }
}
