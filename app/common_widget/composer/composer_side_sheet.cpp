/*
 * Stacks the composer in one column: close button, optional header, editor, then the emoji,
 * picture, file and footer sections. params_ holds the host's callbacks and the current attachment
 * lists. A tap on an attachment goes out through a callback, and the host answers by calling
 * setImages() or setFiles() with a new list. Sections show or hide as a whole: emoji by its
 * toggle, attachments by whether their list is empty, the footer by the on-screen keyboard. The
 * constructor builds the widgets first and then runs the same update methods that later changes
 * use.
 */
#include "common_widget/composer/composer_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/composer/composer_file_preview.h"
#include "common_widget/composer/composer_image_preview.h"
#include "common_widget/emoji/composer_emoji_picker.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "utils/layout/screen_size_util.h"
#include "utils/layout/view_insets.h"

#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A section shown with a gap above it; hidden, it leaves no gap.
QWidget* gappedSection(QWidget* content, int gap, QWidget* parent) {
    // The gap is the wrapper's own top margin rather than spacing in the outer column, so hiding
    // the wrapper removes the gap with it. Adding the content to the layout also makes the wrapper
    // its parent, and so its owner.
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, gap, 0, 0);
    column->setSpacing(0);
    if (content) {
        column->addWidget(content);
    }
    return section;
}

} // namespace

ComposerSideSheet::ComposerSideSheet(ProviderContainer& container, ComposerSideSheetParams params,
                                     QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    setObjectName(QStringLiteral("ComposerSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 2, 10, 16);
    column->setSpacing(0);

    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setIconSize(22);
    close_->setBoxSize(QSizeF(28, 28));
    // The navigator is looked up at the time of the tap; if there is none, the tap does nothing.
    close_->setOnTap([this] {
        // The enclosing route may refuse: a host guarding unsaved work decides.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->maybePop();
        }
    });
    column->addWidget(close_, 0, Qt::AlignRight);

    if (params_.header) {
        // Adding the header to the layout makes the sheet its parent, so it is destroyed with the
        // sheet.
        column->addWidget(params_.header);
        column->addSpacing(12);
    }

    // Without a controller there is no editor and editor_ stays unset; the stretch in the other
    // branch then keeps the sections at the bottom.
    if (params_.controller) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        QuillEditorWithToolbar::Params editor;
        editor.controller = params_.controller;
        editor.placeholder = params_.hintText;
        // Headings and both colours; no font sizes, no zoom.
        editor.showHeaderStyle = true;
        editor.showColors = true;
        editor.showFontSize = false;
        editor.editorHeader = params_.editorHeader;
        editor.editorPadding = QMargins(0, 0, 0, 24);
        editor.titleMode = params_.titleMode;
        editor.bodyPlaceholder = params_.bodyPlaceholder;
        editor.showOptionCheckbox = params_.optionLabel.has_value();
        editor.optionLabel = params_.optionLabel;
        editor.optionValue = params_.optionValue;
        editor.onOptionChanged = params_.onOptionChanged;
        editor.imageCache = container.read(imageCacheProvider);
        // The order matters: the lines after the editor's creation pick these two buttons out by
        // position.
        editor.toolbarButtons = {
            {QStringLiteral("assets/svgs/laughing_emoji_icon.svg"), texts.emoji(),
             [this] { toggleEmojiPicker(); }},
            {QStringLiteral("assets/svgs/file_attachment_icon.svg"),
             texts.widgetTexts().composer_attach_file(), [this] { openAttachmentPicker(); }},
        };
        editor_ = new QuillEditorWithToolbar(std::move(editor), this);
        const QList<QWidget*> buttons = editor_->toolbarButtons();
        // Counted from the end, so buttons listed ahead of these two do not matter. Adding a third
        // entry or swapping the two above means adjusting both lookups.
        emojiButton_ = buttons.at(buttons.size() - 2);
        attachButton_ = buttons.last();
        column->addWidget(editor_, 1);
    } else {
        column->addStretch(1);
    }

    emojiSection_ = gappedSection(
        new ComposerEmojiPicker([this](const QString& emoji) { insertEmoji(emoji); }), 8, this);
    emojiSection_->setObjectName(QStringLiteral("ComposerEmojiSection"));
    // Hidden explicitly, because a child that is not would appear together with the sheet.
    emojiSection_->hide();
    column->addWidget(emojiSection_);

    // The lambdas look at params_ when tapped, and a callback the host left empty is skipped. The
    // add tile opens the same picker as the toolbar's attach button.
    images_ = new ComposerImagePreview(container, {[this](const QString& id) {
                                                       if (params_.onRemoveAttachment) {
                                                           params_.onRemoveAttachment(id);
                                                       }
                                                   },
                                                   [this] {
                                                       if (params_.onClearImages) {
                                                           params_.onClearImages();
                                                       }
                                                   },
                                                   [this] { openAttachmentPicker(); }});
    imageSection_ = gappedSection(images_, 8, this);
    column->addWidget(imageSection_);

    files_ = new ComposerFilePreview(
        [this](const QString& id) {
            if (params_.onRemoveAttachment) {
                params_.onRemoveAttachment(id);
            }
        },
        [this](const QString& id) {
            if (params_.onRetryUpload) {
                // Started, not awaited: the host shows the upload's progress.
                params_.onRetryUpload(id);
            }
        });
    fileSection_ = gappedSection(files_, 8, this);
    column->addWidget(fileSection_);

    if (params_.footer) {
        footerSection_ = gappedSection(params_.footer, 16, this);
        column->addWidget(footerSection_);
    }
    // Using the sheet as context ends the connection when the sheet is destroyed, while
    // ViewInsets, a shared instance, lives on.
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, [this] { updateFooter(); });

    // The initial lists go through the public setters so that empty sections start out hidden.
    // These calls and applySize() use the sections without null checks, so they must stay below
    // the construction.
    setImages(params_.images);
    setFiles(params_.files);
    updateFooter();
    applySize();
    retranslate();
}

ComposerSideSheet::~ComposerSideSheet() = default;

QWidget* ComposerSideSheet::closeButton() const {
    return close_;
}

void ComposerSideSheet::setImages(const QList<UploadedFile>& images) {
    // The constructor passes params_.images itself, which makes this a self-assignment; QList
    // handles that without losing its contents.
    params_.images = images;
    images_->setImages(images);
    // Hides the wrapper, not just the strip, so an empty list leaves no gap. setFiles() does the
    // same for the cards.
    imageSection_->setVisible(!images.isEmpty());
}

void ComposerSideSheet::setFiles(const QList<UploadedFile>& files) {
    params_.files = files;
    files_->setFiles(files);
    fileSection_->setVisible(!files.isEmpty());
}

void ComposerSideSheet::toggleEmojiPicker() {
    emojiOpen_ = !emojiOpen_;
    emojiSection_->setVisible(emojiOpen_);
    // Opening takes the focus from whichever widget has it; closing does not give it back.
    if (emojiOpen_) {
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
    }
}

void ComposerSideSheet::insertEmoji(const QString& emoji) {
    RichTextController* controller = params_.controller;
    if (!controller) {
        return;
    }
    // With no caret placed yet, the emoji goes in just before the document's last character. At
    // length 6 it is inserted at 5, and an emoji of two UTF-16 units leaves the caret at 7.
    if (!controller->hasBeenSelected()) {
        const int end = controller->length() - 1;
        controller->replaceText(end, 0, emoji, end + int(emoji.size()));
        return;
    }
    const int base = controller->selectionBase();
    const int extent = controller->selectionExtent();
    const int end = extent > base ? extent : base;
    // A selection from 2 to 5 has its 3 characters replaced, and the caret lands right behind the
    // emoji. With a bare caret the count is 0 and this is a plain insertion.
    controller->replaceText(base, end - base, emoji, base + int(emoji.size()));
}

QCoro::Task<void> ComposerSideSheet::openAttachmentPicker() {
    // Members are read before the wait and none are touched after it. The callers start this
    // without awaiting it, so a step added after co_await must allow for the sheet having closed
    // meanwhile.
    auto show = ComposerAttachmentPicker::show(attachButton_, this, params_.onAddAttachment);
    co_await show;
}

void ComposerSideSheet::mousePressEvent(QMouseEvent* event) {
    // A tap beside the controls closes an on-screen keyboard; otherwise nothing.
    if (ScreenSizeUtil::isKeyboardOpening(this)) {
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
    }
    // The base class ignores the press, so a parent widget can still receive it.
    QWidget::mousePressEvent(event);
}

void ComposerSideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can cross the line between the desktop and the narrow layout, so the margins and
    // the editor's mode are chosen again.
    applySize();
}

void ComposerSideSheet::applySize() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (editor_) {
        editor_->setDesktopLayout(desktop);
    }
    const int margin = desktop ? 12 : 0;
    for (QWidget* section : {imageSection_, fileSection_}) {
        // This replaces all four margins, so the top value must repeat the 8 px gap given to
        // gappedSection(); 0 here would close the gap. The emoji and footer sections keep their
        // margins at either size.
        section->layout()->setContentsMargins(margin, 8, margin, 0);
    }
}

void ComposerSideSheet::updateFooter() {
    // Null when the host gave no footer. Otherwise the footer makes room while the on-screen
    // keyboard is open and returns when ViewInsets reports a change.
    if (footerSection_) {
        footerSection_->setVisible(!ScreenSizeUtil::isKeyboardOpening(this));
    }
}

void ComposerSideSheet::retranslate() {
    close_->setAccessibleName(AppLocalizations::orEnglish(this).close());
}

void ComposerSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The picture strip and the file cards renew their own texts in their changeEvent(), so
        // they need no call from here.
        retranslate();
    }
    QWidget::changeEvent(event);
}
