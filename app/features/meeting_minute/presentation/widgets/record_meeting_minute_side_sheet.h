/*
 * Declares a sheet widget that mirrors a notifier's state, and a function that opens it. State
 * comes in through apply, which remembers the step and the error last shown so that it can react
 * to changes; clicks go out through the three coroutines. The accessors hand out the child
 * widgets, which stay owned by the sheet.
 */
#pragma once

#include "features/meeting_minute/presentation/providers/record_meeting_minute_notifier.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AiGradientButton;
class CommonButton;
class CommonOutlinedButton;
class ProviderContainer;
class QLabel;
class TranscriptParagraphView;

// Step 1 reviews the transcript (and may edit it), step 2 summarizes it with AI or skips.
// A right side sheet without a close control; it closes when the flow has saved.
class RecordMeetingMinuteSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb accent = 0xFF2437E0;

    RecordMeetingMinuteSideSheet(ProviderContainer& container, RecordMeetingMinuteSheetKey key,
                                 QWidget* parent = nullptr);
    ~RecordMeetingMinuteSideSheet() override;

    const RecordMeetingMinuteSheetKey& key() const { return key_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* questionLabel() const { return question_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QLabel* boxLabel() const { return boxLabel_; }
    // Anything but 1 gives the second pill, so stepPill(0) and stepPill(2) return the same widget.
    QWidget* stepPill(int step) const { return step == 1 ? pillOne_ : pillTwo_; }
    QWidget* stepLine() const { return line_; }
    TranscriptParagraphView* paragraphs() const { return paragraphs_; }
    CommonOutlinedButton* skipButton() const { return skip_; }
    CommonButton* editButton() const { return edit_; }
    AiGradientButton* summarizeButton() const { return summarize_; }
    // Whether a step pill shows as reached.
    bool isPillActive(int step) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    RecordMeetingMinuteNotifier& notifier() const;
    void apply(const RecordMeetingMinuteState& state);
    void retranslate();
    void stylePill(QWidget* pill, bool active);
    QCoro::Task<void> onSkip();
    QCoro::Task<void> onEdit();
    QCoro::Task<void> onSummarize();

    // Held by reference, so the container must outlive the sheet.
    ProviderContainer& container_;
    RecordMeetingMinuteSheetKey key_;
    QLabel* title_ = nullptr;
    QWidget* pillOne_ = nullptr;
    QWidget* pillTwo_ = nullptr;
    QWidget* line_ = nullptr;
    QLabel* question_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* boxLabel_ = nullptr;
    TranscriptParagraphView* paragraphs_ = nullptr;
    CommonOutlinedButton* skip_ = nullptr;
    CommonButton* edit_ = nullptr;
    QLabel* editLabel_ = nullptr;
    AiGradientButton* summarize_ = nullptr;
    // The error from the last applied state, empty if it had none; apply compares against it to
    // show a toast once per change.
    std::optional<QString> shownError_;
    // Empty until the first apply, which tells "nothing styled yet" apart from the first step.
    std::optional<RecordMeetingMinuteStep> shownStep_;
};

// Opens the record sheet for these values; completes when it closes.
QCoro::Task<void> showRecordMeetingMinuteSheet(QWidget* context, ProviderContainer& container,
                                               RecordMeetingMinuteSheetKey key);
