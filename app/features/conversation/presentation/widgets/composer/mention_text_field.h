#pragma once

#include <QTextEdit>

#include <functional>
#include <memory>

class ImageCache;
class MentionTextEditingController;

// The composer's text box: plain text whose mention placeholders are drawn as chips and
// whose misspelled words get a wavy red underline. Starts one line high, grows with its
// text up to a line limit, then scrolls.
class MentionTextField : public QTextEdit {
    Q_OBJECT
public:
    MentionTextField(MentionTextEditingController* controller,
                     std::shared_ptr<ImageCache> imageCache, QWidget* parent = nullptr);
    ~MentionTextField() override;

    void setHintText(const QString& text);
    void setLineRange(int minLines, int maxLines);
    void setRightInset(int px);
    MentionTextEditingController* controller() const;

    // Runs before the field's own key handling; true = handled (the field then ignores
    // the key).
    std::function<bool(QKeyEvent*)> keyHandler;

signals:
    // A click that placed the caret (a mouse release without a drag).
    void tapped();

private:
    MentionTextEditingController* controller_;
    std::shared_ptr<ImageCache> imageCache_;
};
