/*
 * Builds a pill-shaped chip for one tag and refills a container with such chips. Each chip hands
 * its remove callback to its cross button and paints its own outline in theme colours. The refill
 * clears the container's flow layout before adding a chip per tag, so calling it again replaces
 * the row.
 */
#include "features/notes/presentation/widgets/note_tag_chip.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

constexpr QRgb kChipBorderLight = 0xFF979DD6;
constexpr QRgb kChipRemoveRed = 0xFFEF4444;

} // namespace

NoteTagChip::NoteTagChip(const Tag& tag, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), tag_(tag) {
    setObjectName(QStringLiteral("noteTagChip"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(4);
    // A tag without a name gives an empty label.
    label_ = new QLabel(tag_.name.value_or(QString()), this);
    label_->setFont(AppTheme::font(theme, AppTextStyle{12, 500, 1.2}));
    row->addWidget(label_);
    remove_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    remove_->setObjectName(QStringLiteral("noteTagChipRemove"));
    remove_->setIconSize(14);
    remove_->setBoxSize(QSizeF(18, 18));
    remove_->setIconColor(QColor::fromRgba(kChipRemoveRed));
    remove_->setOnTap(std::move(onRemove));
    row->addWidget(remove_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NoteTagChip::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QColor border = QColor::fromRgba(kChipBorderLight);
    if (theme.isDark()) {
        border = theme.colorScheme.onSurface;
        border.setAlphaF(0.3);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 0.5));
    painter.setBrush(Qt::NoBrush);
    // The inset keeps the half-pixel pen inside the widget. A radius of half the height rounds the
    // ends fully: a 26 px tall chip gives a 25 px box and a 12.5 px radius.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void fillNoteTagChips(QWidget* box, const QList<Tag>& tags,
                      const std::function<void(const Tag&)>& onRemove) {
    auto* flow = dynamic_cast<QuillToolbarFlow*>(box->layout());
    // With no layout yet the cast gives null and a flow is made.
    if (!flow) {
        flow = new QuillToolbarFlow(box, 6);
    }
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            // Deletion waits for the event loop, because a chip's own cross may have started this
            // refill; hiding it removes it from view meanwhile.
            chip->hide();
            chip->deleteLater();
        }
        // takeAt() gives up ownership of the item, and deleting the item leaves its widget alive.
        delete item;
    }
    for (const Tag& tag : tags) {
        // The lambda copies the callback and tag, since both references may be gone by the time of
        // a click.
        flow->addWidget(new NoteTagChip(
            tag, [onRemove, tag] { onRemove(tag); }, box));
    }
    box->setVisible(!tags.isEmpty());
    box->updateGeometry();
}
