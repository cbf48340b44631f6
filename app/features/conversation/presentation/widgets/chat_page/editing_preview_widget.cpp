/*
 * Fills the banner's row with an accent bar, an icon and a column holding a label over a preview
 * of the message. The preview takes its text, limits and colour together as one set of options, so
 * a new message and a new theme both end in applyPreviewOptions. The parts are built first, and
 * applyTheme and retranslate run last because they work on them.
 */
#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EditingPreviewWidget::EditingPreviewWidget(ProviderContainer& container, const QString& content,
                                           std::function<void()> onClose, QWidget* parent)
    : ComposerBanner(std::move(onClose), parent), content_(content) {
    setObjectName(QStringLiteral("editingPreviewBanner"));
    addAccentBar();
    icon_ = new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), kEditIconSize, kEditIconSize,
                          QColor(), this);
    // Index 1 lies between the accent bar at 0 and the cross.
    row()->insertWidget(1, icon_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("editingPreviewLabel"));
    column->addWidget(label_);
    DeltaContentOptions options;
    options.selectable = false;
    preview_ = new DeltaContent(&container, options, this);
    preview_->setObjectName(QStringLiteral("editingPreviewContent"));
    // With its width hint ignored, a long message is cut to the room there is instead of widening
    // the banner.
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Clicks pass through the preview, so nothing inside it reacts to the mouse.
    preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(preview_);
    // The last item is the cross: with bar, icon and cross in the row, the column goes in at index
    // 2. Its stretch of 1 takes the spare width and keeps the cross at the right edge.
    row()->insertLayout(row()->count() - 1, column, 1);
    applyTheme();
    retranslate();
}

void EditingPreviewWidget::setContent(const QString& content) {
    if (content == content_) {
        return;
    }
    content_ = content;
    applyPreviewOptions();
}

QColor EditingPreviewWidget::emphasis() const {
    return appColors(this).brandText;
}

void EditingPreviewWidget::applyTheme() {
    ComposerBanner::applyTheme();
    setAccentBarColour(emphasis());
    icon_->setColor(emphasis());
    QFont font = label_->font();
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, emphasis());
    label_->setPalette(palette);
    // The preview's text colour is stored in its options, so a new theme has to set them again.
    applyPreviewOptions();
}

void EditingPreviewWidget::retranslate() {
    ComposerBanner::retranslate();
    // The label is null until the constructor makes it; a call before that updates just the cross.
    if (label_) {
        label_->setText(AppLocalizations::orEnglish(this).edit_item());
    }
}

void EditingPreviewWidget::applyPreviewOptions() {
    // Starting from the current options keeps those set in the constructor, such as selectable
    // being off.
    DeltaContentOptions options = preview_->options();
    options.content = content_;
    options.maxLines = 1;
    options.overflow = DeltaOverflow::ellipsis;
    options.chipsInPreview = true;
    QTextCharFormat style;
    style.setProperty(QTextFormat::FontPixelSize, kPreviewPixelSize);
    style.setForeground(ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
    options.style = style;
    preview_->setOptions(options);
}
