/*
 * Builds a card of one or two menu entries and reduces whatever ends the menu to one integer. An
 * entry's click passes its choice value to finish(), and an outside dismissal calls finish() with
 * -1; the first call wins and emits the signal. The layout margins, the painted card and the
 * owner's positioning all rely on kShadowMargin, so the three have to change together.
 */
#include "common_widget/composer/attachment_menu_panel.h"

#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/composer/composer_attachment_picker.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/decor/elevation_shadow.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal kAttachmentMenuRadius = 5;

} // namespace

AttachmentMenuPanel::AttachmentMenuPanel(const QWidget* context, bool allowImages, bool allowFiles,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AttachmentMenuPanel"));
    setAccessibleName(AppLocalizations::orEnglish(context).widgetTexts().composer_attach_file());
    auto* column = new QVBoxLayout(this);
    // One pixel more than the shadow margin leaves room for the card's outline: entries start 9 px
    // in, just inside the border.
    column->setContentsMargins(kShadowMargin + 1, kShadowMargin + 1, kShadowMargin + 1,
                               kShadowMargin + 1);
    column->setSpacing(0);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    const QColor text = ThemeController::themeOf(context).colorScheme.onSurface;
    auto addEntry = [&](const QString& label, const char* icon, AttachmentMenuChoice choice) {
        auto* item = new CommonPopupMenuItem(text, label, QString::fromLatin1(icon),
                                             static_cast<int>(choice), std::nullopt, 20, this);
        // The choice travels as an int: image is 0 and files is 1, which leaves -1 free for a
        // dismissal.
        connect(item, &CommonPopupMenuItem::triggered, this,
                [this](const QVariant& value) { finish(value.toInt()); });
        column->addWidget(item);
        return item;
    };
    if (allowImages) {
        image_ = addEntry(texts.widgetTexts().composer_attach_image(),
                          "assets/svgs/image_plus_icon.svg", AttachmentMenuChoice::image);
    }
    if (allowImages && allowFiles) {
        auto* divider = new CommonDivider(this);
        divider->setDividerHeight(1);
        divider->setThickness(1);
        column->addWidget(divider);
    }
    if (allowFiles) {
        files_ = addEntry(texts.widgetTexts().composer_attach_files(),
                          "assets/svgs/file_attachment_icon.svg", AttachmentMenuChoice::files);
    }
    // The minimum width applies to the entries, so both side margins are added: 150 + 2 * 9 = 168.
    setMinimumWidth(int(ComposerAttachmentPicker::kMenuMinWidth) + 2 * (kShadowMargin + 1));
    resize(sizeHint().expandedTo(minimumSize()));
}

QList<CommonPopupMenuItem*> AttachmentMenuPanel::entries() const {
    QList<CommonPopupMenuItem*> list;
    // An entry left out by the constructor is still null and is skipped; the order matches the one
    // on screen.
    for (CommonPopupMenuItem* item : {image_, files_}) {
        if (item) {
            list.append(item);
        }
    }
    return list;
}

void AttachmentMenuPanel::finish(int choice) {
    if (finished_) {
        return;
    }
    // Set before emitting, so a slot that calls finish() again returns early instead of sending a
    // second signal.
    finished_ = true;
    emit finished(choice);
}

void AttachmentMenuPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel centres the 1 px pen on a pixel row: a line at 8.5 covers 8 to 9 and stays
    // sharp.
    const QRectF card = QRectF(rect()).adjusted(kShadowMargin + 0.5, kShadowMargin + 0.5,
                                                -kShadowMargin - 0.5, -kShadowMargin - 0.5);
    // Elevation 8 in the theme's shadow colour, black here, at 30 %.
    paintElevationShadow(painter, card, kAttachmentMenuRadius, 4, 2, int(0.3 * 255 / 4));
    const AppSemanticColors& colors = appColors(this);
    QPainterPath path;
    path.addRoundedRect(card, kAttachmentMenuRadius, kAttachmentMenuRadius);
    // Filled before the outline is drawn, or the fill would cover the inner half of the line.
    painter.fillPath(path, colors.menuBg);
    painter.setPen(QPen(colors.menuBorder, 1));
    painter.drawPath(path);
}
