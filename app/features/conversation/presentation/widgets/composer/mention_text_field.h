#pragma once

#include "features/conversation/presentation/widgets/composer/input_mention.h"
#include "utils/myanmar/myanmar_backspace_action.h"
#include "utils/spell/spell_checker.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>
#include <memory>

class ImageCache;
class MentionTextEditingController;

// The composer's text box: plain text whose mention placeholders are drawn as chips and
// whose misspelled words get a wavy red underline. Starts one line high, grows with its
// text up to a line limit, then scrolls.
//
// The controller holds the truth: every edit made here goes through its value (after the
// grapheme and Myanmar syllable formatters), and every value it takes from code shows
// here. The document's plain text always equals the controller's text.
class MentionTextField : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kFontPixelSize = 14;
    static constexpr QRgb kMisspelledColor = 0xFFEF4444;

    MentionTextField(MentionTextEditingController* controller,
                     std::shared_ptr<ImageCache> imageCache, QWidget* parent = nullptr);
    ~MentionTextField() override;

    void setHintText(const QString& text);
    // Shows at least `minLines` and at most `maxLines` lines; longer text scrolls.
    void setLineRange(int minLines, int maxLines);
    void setRightInset(int px);
    MentionTextEditingController* controller() const;

    // Runs before the field's own key handling; true = handled (the field then ignores
    // the key).
    std::function<bool(QKeyEvent*)> keyHandler;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click that placed the caret (a mouse release without a drag).
    void tapped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void onDocumentChange(int position, int removed, int added);
    void onDocumentEdited();
    void onCaretMoved();
    void onControllerValueChanged();
    // Brings the document, its chips and its caret to the controller's value.
    void syncFromController();
    // Replaces the selection by `text` through the controller, caret after it.
    void replaceSelection(const QString& text);
    // A user's edit: formatted, then given to the controller.
    void takeUserEdit(const TextEditingValue& edited);

    QString documentText() const;
    TextEditingValue documentValue() const;
    QTextCharFormat chipFormat(qsizetype mentionIndex) const;
    // Gives every placeholder the chip of its mention.
    void refreshChipFormats();
    // Typed text takes the format of its neighbour; a chip's or an underline's must not
    // spread to it.
    void plainFormatForTyped(int from, int to);
    void applyMisspelledRanges();
    // `force`: draw even when the ranges are those drawn last (the text changed under them).
    void drawMisspellings(bool force);
    void setRangeFormat(int from, int to, const QTextCharFormat& format);
    void updateHeight();
    int visibleContentHeight() const;

    QPointer<MentionTextEditingController> controller_;
    std::shared_ptr<ImageCache> imageCache_;
    QTextCharFormat misspelledFormat_;
    // The mentions the document's chips were last drawn for.
    QList<InputMention> drawnMentions_;
    // The ranges underlined in the document.
    QList<Misspelling> drawnMisspellings_;
    int minLines_ = 1;
    int maxLines_ = 1;
    int rightInset_ = 0;
    QPoint pressPos_;
    bool syncing_ = false;
    bool takingEdit_ = false;
    // A placeholder may show another mention's chip.
    bool chipsStale_ = false;
    // The document changed and its edit has not been taken yet.
    bool editPending_ = false;
    int typedFrom_ = -1;
    int typedTo_ = -1;
};
