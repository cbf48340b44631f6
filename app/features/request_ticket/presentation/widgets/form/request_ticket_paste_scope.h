#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// Turns Command+V or Control+V inside its child into an image paste: the owner's image action
// runs first, then its text action, else the focused field's own paste. Without an image
// action the keys are left to the focused field.
class RequestTicketPasteScope : public QWidget {
    Q_OBJECT
public:
    // True when an image was taken from the pasteboard.
    using PasteImage = std::function<QCoro::Task<bool>()>;
    using PasteText = std::function<void()>;

    // Takes the child over.
    RequestTicketPasteScope(PasteImage onPasteImage, PasteText onPasteText, QWidget* child,
                            QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

    // Whether the key event was taken (an ignored one goes on as usual). Only the press of V
    // with Control or Meta held counts; Qt swaps the two on macOS, so either bit is accepted.
    bool handleKey(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    // Runs later on the event loop; the paste of the focused field only while it still exists.
    static QCoro::Task<void> pasteImageOrText(PasteImage onPasteImage, PasteText onPasteText,
                                              QPointer<QWidget> focused);

    PasteImage onPasteImage_;
    PasteText onPasteText_;
    QWidget* child_;
};
