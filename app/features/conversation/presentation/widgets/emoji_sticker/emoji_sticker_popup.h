#pragma once

#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup_notifier.h"

#include "framework/state/provider_subscription.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ComposerEmojiPicker;
class ProviderContainer;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The composer's emoji and sticker card: the "Emoji" tab (the emoji picker, or the found
// emoji while a search is typed) and, where stickers are allowed, the "Stickers" tab (pack
// strip, pack label, the pack's stickers filtered by name).
class EmojiStickerPopup : public QWidget {
    Q_OBJECT
public:
    EmojiStickerPopup(ProviderContainer& container, std::function<void(QString)> onEmoji,
                      std::function<void(Sticker)> onSticker, QSize size, bool allowStickers,
                      QWidget* parent = nullptr);

    EmojiStickerTab effectiveTab() const;
    QPushButton* emojiTabButton() const { return emojiTab_; }
    // Null where stickers are not allowed.
    QPushButton* stickerTabButton() const { return stickerTab_; }
    QLineEdit* searchField() const { return search_; }
    // The emoji found for the current search; none while the picker shows.
    const std::optional<QList<QString>>& foundEmoji() const { return foundEmoji_; }
    // How many emoji searches ran (a repeated trimmed text runs none).
    int emojiSearchCount() const { return emojiSearches_; }
    QList<QToolButton*> stickerButtons() const;
    QList<QToolButton*> packButtons() const;
    bool showsNoResults() const;
    QString packLabelText() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onSearchEdited(const QString& text);
    void refresh();
    void refreshEmojiPage();
    void refreshStickerPage();
    void retranslate();

    ProviderContainer& container_;
    std::function<void(QString)> onEmoji_;
    std::function<void(Sticker)> onSticker_;
    bool allowStickers_;
    ProviderSubscription keep_;
    QPushButton* emojiTab_ = nullptr;
    QPushButton* stickerTab_ = nullptr;
    QLineEdit* search_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* emojiPages_ = nullptr;
    ComposerEmojiPicker* picker_ = nullptr;
    QWidget* foundPage_ = nullptr;
    QGridLayout* foundGrid_ = nullptr;
    QLabel* emojiNoResults_ = nullptr;
    QWidget* stickerPage_ = nullptr;
    QWidget* packStrip_ = nullptr;
    QLabel* packLabel_ = nullptr;
    QWidget* stickerGridHost_ = nullptr;
    QGridLayout* stickerGrid_ = nullptr;
    QLabel* stickerNoResults_ = nullptr;
    QString lastSearched_;
    std::optional<QList<QString>> foundEmoji_;
    int emojiSearches_ = 0;
    EmojiStickerPopupState shown_;
    bool shownOnce_ = false;
};
