/*
 * Builds a page that puts one dialog-size emoji picker beside two composer pickers, one without
 * recents and one on its flags tab. The page widget keeps a pointer to the dialog picker's view
 * and opens a skin tone popup there after it is shown, so the view has to be assigned before that.
 */
#include "gallery_section.h"

#include "common_widget/emoji/common_emoji_picker.h"
#include "common_widget/emoji/composer_emoji_picker.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_picker_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Opens the skin tones of the waving hand once the page is laid out.
class EmojiTonesPage : public QWidget {
public:
    // Turns null by itself if the view is destroyed, which the delayed call below tests for.
    QPointer<EmojiPickerView> view;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The zero timer lets the event loop run first, so the cells have their places. With this
        // as context the call is dropped if the page goes away.
        QTimer::singleShot(0, this, [this] {
            if (!view) {
                return;
            }
            EmojiGridView* grid = view->grid();
            // Looks the emoji up by its text, as its index depends on the grid's content; without
            // a match nothing opens.
            for (int i = 0; i < grid->count(); ++i) {
                if (grid->emojiAt(i) == QStringLiteral("👋")) {
                    view->showSkinTones(i);
                    return;
                }
            }
        });
    }
};

QWidget* emojiPage() {
    auto* page = new EmojiTonesPage;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);

    auto* dialogColumn = new QVBoxLayout;
    dialogColumn->addWidget(galleryCaption(
        QStringLiteral("CommonEmojiPicker (dialog size, smileys, skin tones open)")));
    auto* picker = new CommonEmojiPicker({}, CommonEmojiPicker::kDialogHeight);
    picker->setFixedWidth(CommonEmojiPicker::kDialogWidth);
    // Chosen before the page is shown, since showEvent() searches the grid of this same view.
    picker->view()->selectTab(1);
    page->view = picker->view();
    dialogColumn->addWidget(picker);
    dialogColumn->addStretch();
    row->addLayout(dialogColumn);

    auto* composerColumn = new QVBoxLayout;
    composerColumn->addWidget(galleryCaption(QStringLiteral("ComposerEmojiPicker: recents empty")));
    auto* empty = new ComposerEmojiPicker({});
    empty->setFixedWidth(400);
    composerColumn->addWidget(empty);
    composerColumn->addWidget(galleryCaption(QStringLiteral("ComposerEmojiPicker: flags")));
    auto* flags = new ComposerEmojiPicker({});
    flags->setFixedWidth(400);
    flags->view()->selectTab(8);
    composerColumn->addWidget(flags);
    composerColumn->addStretch();
    row->addLayout(composerColumn);
    return page;
}

} // namespace

QList<GallerySection> emojiGallerySections() {
    return {
        {QStringLiteral("emoji_pickers"), QStringLiteral("Emoji pickers"), emojiPage},
    };
}
