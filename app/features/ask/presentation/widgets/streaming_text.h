#pragma once

#include "features/ask/presentation/widgets/ask_markdown_view.h"
#include "framework/async/time_source.h"

#include <QWidget>

namespace ask {

// The text of an answer received so far, with a blinking cursor; a code fence still open is
// closed after the cursor, so a cursor inside a code block is drawn in it. Not selectable.
class StreamingText : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t blinkMs = 530;
    static constexpr char16_t cursorChar = u'\u258C';

    StreamingText(QString text, AskLinkAction linkAction, QWidget* parent = nullptr,
                  TimeSource* time = nullptr);
    ~StreamingText() override;

    // A longer text as it arrives; the cursor keeps its own rhythm.
    void setText(const QString& text);
    const QString& text() const { return text_; }
    bool cursorVisible() const { return cursorVisible_; }
    AskMarkdownView* view() const { return view_; }
    // The answer is complete: `text` as Markdown without the cursor, selectable; the runs
    // already laid out stay.
    void finish(const QString& text);
    bool isFinished() const { return finished_; }

    // The text with the cursor when shown, and a dangling fence closed on its own line.
    static QString displayText(const QString& text, bool cursorVisible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TimeSource& time() const;
    void refresh();
    void tick();

    QString text_;
    bool cursorVisible_ = true;
    bool finished_ = false;
    AskMarkdownView* view_;
    TimeSource* time_;
    TimeSource::TimerId timer_ = 0;
};

} // namespace ask
