#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class CommonTextField;
class ProviderContainer;
class QLabel;
class QuillEditorWithToolbar;
class RichTextController;

// What both template editors show: "Signature Name" with its field and the rich-text editor
// with the upload-image button and the image embeds (with their remove badges). External
// rich paste is off: pasted outside content arrives as plain text.
class SignatureEditorFields : public QWidget {
    Q_OBJECT
public:
    // `editorHeight`: the editing area's height; none lets it take the remaining height.
    SignatureEditorFields(ProviderContainer& container, std::optional<int> editorHeight,
                          QWidget* parent = nullptr);
    ~SignatureEditorFields() override;

    CommonTextField* nameField() const { return name_; }
    RichTextController* controller() const { return controller_; }
    QuillEditorWithToolbar* editor() const { return editor_; }

    // Shows a template (or nothing for a new one): the name and the body's document with the
    // caret at the start. A body that is not a delta list opens as plain text.
    void load(const QString& name, const QString& content);
    // The document's delta as JSON text, and whether it shows anything (an image counts).
    QString deltaJson() const;
    bool hasContent() const;

signals:
    void nameEdited(const QString& name);
    void documentEdited();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    QLabel* nameLabel_ = nullptr;
    CommonTextField* name_ = nullptr;
    RichTextController* controller_ = nullptr;
    QuillEditorWithToolbar* editor_ = nullptr;
    bool loading_ = false;
};
