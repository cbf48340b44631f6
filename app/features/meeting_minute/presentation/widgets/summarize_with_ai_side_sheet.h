#pragma once

#include "features/meeting_minute/presentation/providers/record_meeting_minute_notifier.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QStackedWidget;
class SummarizeErrorBody;
class SummarizingIndicator;
class SummaryView;

// The summary of the record flow while it streams in: the error, waiting or result body
// and "Done", which saves and closes the flow.
class SummarizeWithAiSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb aiColor = 0xFF9C27B0;
    enum class Body { error, loading, result };

    SummarizeWithAiSideSheet(ProviderContainer& container, RecordMeetingMinuteSheetKey key,
                             QWidget* parent = nullptr);

    Body body() const;
    QLabel* titleLabel() const { return title_; }
    QLabel* loadingLabel() const { return loadingLabel_; }
    SummarizingIndicator* indicator() const { return indicator_; }
    SummaryView* summaryView() const { return summary_; }
    SummarizeErrorBody* errorBody() const { return error_; }
    // Shown only with a summary that is neither failed nor waiting.
    QWidget* footer() const { return footer_; }
    CommonButton* doneButton() const { return done_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    RecordMeetingMinuteNotifier& notifier() const;
    void apply(const RecordMeetingMinuteState& state);
    void retranslate();
    QCoro::Task<void> onDone();

    ProviderContainer& container_;
    RecordMeetingMinuteSheetKey key_;
    QLabel* title_ = nullptr;
    QStackedWidget* bodies_ = nullptr;
    SummarizeErrorBody* error_ = nullptr;
    QWidget* loading_ = nullptr;
    QLabel* loadingLabel_ = nullptr;
    SummarizingIndicator* indicator_ = nullptr;
    QWidget* result_ = nullptr;
    SummaryView* summary_ = nullptr;
    QWidget* footer_ = nullptr;
    CommonButton* done_ = nullptr;
};

// Opens the summary sheet over the record sheet of the same key; true when the flow
// finished with a save.
QCoro::Task<bool> showSummarizeWithAiSheet(RecordMeetingMinuteSheetKey key, QWidget* context,
                                           ProviderContainer& container);
