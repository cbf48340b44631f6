/*
 * Builds the view of one note in its constructor: a header with the title and an optional edit
 * button, a wrapping row of tag chips, and a scroll area with the body. The body comes in as its
 * own argument, so the caller decides which text is shown and the note's context is not read here.
 * paintEvent() draws the box of the bordered form, and changeEvent() renames the edit button when
 * the language changes.
 */
#include "features/notes/presentation/widgets/note_detail_view.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kDetailBodyLight = 0xFF616161;

QLabel* tagChip(const Tag& tag, QWidget* parent) {
    auto* chip = new QLabel(tag.name.value_or(QString()), parent);
    chip->setObjectName(QStringLiteral("noteDetailTag"));
    applyTextStyle(chip, AppTextStyle{12, 500, 1.0});
    const AppSemanticColors& colors = appColors(parent);
    QColor fill = colors.accent;
    fill.setAlphaF(0.08);
    // HexArgb keeps the 8 % alpha in the style sheet; the default name() drops it and the chip
    // would be filled solid. The radius of 10 is half the minimum height of 20, which gives the
    // shortest chip round ends.
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; "
                                       "padding: 3px 10px; }")
                            .arg(colors.accent.name(QColor::HexArgb), fill.name(QColor::HexArgb)));
    chip->setMinimumHeight(20);
    return chip;
}

} // namespace

NoteDetailView::NoteDetailView(ProviderContainer& container, const Note& note, const QString& body,
                               bool bordered, std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent), bordered_(bordered) {
    setObjectName(QStringLiteral("noteDetailView"));
    auto* column = new QVBoxLayout(this);
    // No bottom margin here: the 16 pixels at the end belong to the scrolled content, so the text
    // runs to the lower edge while scrolling.
    column->setContentsMargins(bordered ? 20 : 16, 16, bordered ? 20 : 16, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(note.title, this);
    title_->setObjectName(QStringLiteral("noteDetailTitle"));
    title_->setWordWrap(true);
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    applyTextStyle(title_, AppTextStyle{20, 700, 1.2});
    header->addWidget(title_, 1);
    // An empty function means no edit button; edit_ then stays null, which changeEvent() checks.
    if (onEdit) {
        edit_ = new InkIconButton(QStringLiteral("assets/svgs/edit.svg"),
                                  AppLocalizations::orEnglish(this).notesTexts().nt_edit(), this);
        edit_->setObjectName(QStringLiteral("noteDetailEdit"));
        edit_->setIconSize(20);
        edit_->setThemeTinted(true);
        edit_->setOnTap(std::move(onEdit));
        header->addWidget(edit_, 0, Qt::AlignTop);
    }
    column->addLayout(header);
    if (!note.tags.isEmpty()) {
        tags_ = new QWidget(this);
        auto* flow = new QuillToolbarFlow(tags_, 6);
        for (const Tag& tag : note.tags) {
            flow->addWidget(tagChip(tag, tags_));
        }
        column->addWidget(tags_);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("noteDetailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long text can wrap instead of needing the
    // disabled horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 16);
    DeltaContentOptions options;
    options.content = body;
    options.selectable = true;
    options.alwaysSelectable = true;
    QTextCharFormat style;
    // QTextCharFormat has a setter for point sizes but none for pixel sizes, hence the raw
    // property.
    style.setProperty(QTextFormat::FontPixelSize, 14);
    const AppThemeData& theme = ThemeController::themeOf(this);
    style.setForeground(theme.isDark() ? theme.colorScheme.onSurface
                                       : QColor::fromRgba(kDetailBodyLight));
    options.style = style;
    body_ = new DeltaContent(&container, std::move(options), inner);
    body_->setObjectName(QStringLiteral("noteDetailBody"));
    innerColumn->addWidget(body_);
    innerColumn->addStretch(1);
    // inner was made without a parent; the scroll area takes ownership here.
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
}

void NoteDetailView::paintEvent(QPaintEvent*) {
    if (!bordered_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setPen(QPen(appColors(theme).subtleBorder, 1));
    painter.setBrush(theme.colorScheme.surface);
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the line on whole
    // pixels: at a width of 300 the path runs from 0.5 to 299.5 and the border fills 0 to 1 and
    // 299 to 300.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void NoteDetailView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && edit_) {
        edit_->setName(AppLocalizations::orEnglish(this).notesTexts().nt_edit());
    }
    QWidget::changeEvent(event);
}
