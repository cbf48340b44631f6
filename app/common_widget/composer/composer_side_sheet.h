#pragma once

#include "common_widget/composer/composer_attachment_picker.h"
#include "features/attachment/domain/entities/uploaded_file.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ComposerFilePreview;
class ComposerImagePreview;
class InkIconButton;
class ProviderContainer;
class QuillEditorWithToolbar;
class RichTextController;

// What the host gives the composer side sheet. The host owns the content: the
// rich-text controller (with its focus and scrolling), the attachments and
// their uploads, saving and the close guard; the sheet shows them and reports
// gestures back.
struct ComposerSideSheetParams {
    // The document the sheet's editor shows; stays the host's.
    RichTextController* controller = nullptr;
    QWidget* header = nullptr;
    QWidget* editorHeader = nullptr;
    QString hintText;
    QList<UploadedFile> images;
    QList<UploadedFile> files;
    ComposerAttachmentPicker::OnAddAttachment onAddAttachment;
    std::function<void(const QString& id)> onRemoveAttachment;
    std::function<QCoro::Task<void>(QString id)> onRetryUpload;
    std::function<void()> onClearImages;
    QWidget* footer = nullptr;
    // The first line is a title with `hintText` as its placeholder; `bodyPlaceholder`
    // (empty: "Write something...") stands under it.
    bool titleMode = false;
    QString bodyPlaceholder;
    // A checkbox under the text (as QuillEditorWithToolbar offers it).
    std::optional<QString> optionLabel;
    bool optionValue = false;
    std::function<void(bool)> onOptionChanged;
};

// The body of an editor sheet that writes a rich-text entry with attachments:
// a close control, the host's header, the editor with an emoji and an attach
// button, the emoji picker when open, the image strip, the file grid and the
// host's footer (hidden while an on-screen keyboard shows).
class ComposerSideSheet : public QWidget {
    Q_OBJECT
public:
    ComposerSideSheet(ProviderContainer& container, ComposerSideSheetParams params,
                      QWidget* parent = nullptr);
    ~ComposerSideSheet() override;

    // The host's lists after a change of its state.
    void setImages(const QList<UploadedFile>& images);
    void setFiles(const QList<UploadedFile>& files);

    bool isEmojiPickerOpen() const { return emojiOpen_; }
    void toggleEmojiPicker();
    // At the selection (replacing it), or after the text when the document has
    // never had one; the caret ends right after the emoji.
    void insertEmoji(const QString& emoji);

    QuillEditorWithToolbar* editor() const { return editor_; }
    QWidget* closeButton() const;
    QWidget* emojiButton() const { return emojiButton_; }
    QWidget* attachButton() const { return attachButton_; }
    QWidget* emojiPicker() const { return emojiSection_; }
    ComposerImagePreview* imagePreview() const { return images_; }
    ComposerFilePreview* filePreview() const { return files_; }
    QWidget* imageSection() const { return imageSection_; }
    QWidget* fileSection() const { return fileSection_; }
    QWidget* footerSection() const { return footerSection_; }

    // Opens the attachment picker at the attach button.
    QCoro::Task<void> openAttachmentPicker();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void applySize();
    void updateFooter();

    ComposerSideSheetParams params_;
    QuillEditorWithToolbar* editor_ = nullptr;
    InkIconButton* close_;
    QWidget* emojiButton_ = nullptr;
    QWidget* attachButton_ = nullptr;
    QWidget* emojiSection_;
    QWidget* imageSection_;
    QWidget* fileSection_;
    QWidget* footerSection_ = nullptr;
    ComposerImagePreview* images_;
    ComposerFilePreview* files_;
    bool emojiOpen_ = false;
};
