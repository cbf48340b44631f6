/*
 * Builds the tool buttons and keeps them in step with the editor state. A cell is enabled exactly
 * while it holds an action. The rail's listener marks the cell of the current tool and gives out
 * or takes away the actions; a click runs the cell's action, which sets the tool through the
 * notifier, and the mark moves once the listener runs with the new state.
 */
#include "features/image_markup/presentation/widgets/markup_tool_rail.h"

#include "common_widget/common_svg.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_glass_pill.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

#include <array>

MarkupRailCell::MarkupRailCell(QString svg, double glyphSize, QWidget* parent)
    : QAbstractButton(parent), svg_(std::move(svg)), glyphSize_(glyphSize) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(34, 34);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            // Runs a copy, because the action changes the editor state and the listener may answer
            // by clearing action_ on this same cell, which would destroy the function while it
            // runs.
            const std::function<void()> action = action_;
            action();
        }
    });
    // A new cell starts disabled, with the arrow cursor, until it is given an action.
    setAction({});
}

void MarkupRailCell::setLabel(const QString& label) {
    setToolTip(label);
    setAccessibleName(label);
}

void MarkupRailCell::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        update();
    }
}

void MarkupRailCell::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setEnabled(static_cast<bool>(action_));
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void MarkupRailCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An active cell is not faded even without an action, so the current tool stays clearly marked
    // while the rail is disabled, for example during an export.
    if (!action_ && !active_) {
        painter.setOpacity(0.4);
    }
    const QPointF centre = QRectF(rect()).center();
    QColor glyph = markupAccent(this);
    if (active_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(markupAccent(this));
        painter.drawEllipse(centre, 25.5 / 2, 25.5 / 2);
        glyph = markupSurface(this);
    }
    // A glyph drawn on the 25.5 px disc keeps inside it.
    const double side = active_ ? std::min(glyphSize_, 17.0) : std::min(glyphSize_, 22.0);
    // The rail's glyph sizes, 26 and 34, both exceed the limits, so they come out at 22 px, or 17
    // px on the disc. A 17 px square has a diagonal of about 24 px, so its corners stay within the
    // 25.5 px disc.
    CommonSvg::paint(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                     svg_, glyph);
}

namespace {

struct ToolEntry {
    MarkupTool tool;
    const char* svg;
    double glyph;
};

// The order matters twice. Cells are created in this order but looked up by the tool's numeric
// value, so each entry's position must equal that value; retranslate assigns its labels by
// position too.
constexpr std::array<ToolEntry, 4> kTools{{
    {MarkupTool::crop, "assets/svgs/markup_crop_icon.svg", 26},
    {MarkupTool::draw, "assets/svgs/draw_icon.svg", 34},
    {MarkupTool::text, "assets/svgs/text_tool_icon.svg", 34},
    {MarkupTool::sticker, "assets/svgs/sticker_icon.svg", 34},
}};

} // namespace

MarkupToolRail::MarkupToolRail(ProviderContainer& container, ImageMarkupEditorKey key,
                               bool horizontal, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pill = new MarkupGlassPill(horizontal ? Qt::Horizontal : Qt::Vertical, 24, 6, this);
    outer->addWidget(pill);
    for (const ToolEntry& entry : kTools) {
        auto* cell = new MarkupRailCell(QString::fromLatin1(entry.svg), entry.glyph, pill);
        pill->box()->addWidget(cell);
        cells_.append(cell);
    }
    container_.listen(
        imageEditNotifierProvider(key_), this,
        [this](const ImageEditState& state) {
            const ImageEditItem* item = state.current();
            // No current image, one that can't be edited, or a running export disables all the
            // tools.
            const bool enabled = item && item->isEditable() && !state.isExporting;
            for (const ToolEntry& entry : kTools) {
                MarkupRailCell* cell = cells_.at(static_cast<int>(entry.tool));
                // Set whether or not the tools are enabled.
                cell->setActive(state.tool == entry.tool);
                if (!enabled) {
                    cell->setAction({});
                } else if (!cell->hasAction()) {
                    // Given only to a cell without an action, so ordinary state changes don't
                    // replace the function each time. It never goes stale, as it holds just the
                    // tool and reads the notifier when clicked.
                    cell->setAction([this, tool = entry.tool] {
                        container_.read(imageEditNotifierProvider(key_)).setTool(tool);
                    });
                }
            }
        },
        true);
    // Needs the four cells to exist, since it reaches them by index.
    retranslate();
}

void MarkupToolRail::retranslate() {
    const ImageMarkupTexts& texts = AppLocalizations::orEnglish(this).imageMarkupTexts();
    cells_[0]->setLabel(texts.im_crop());
    cells_[1]->setLabel(texts.im_draw());
    cells_[2]->setLabel(texts.im_text());
    cells_[3]->setLabel(texts.im_sticker());
}

void MarkupToolRail::changeEvent(QEvent* event) {
    // Qt sends this event when a translator is installed or removed, so the labels change without
    // rebuilding the rail.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
