#pragma once

#include "features/meeting_minute/presentation/providers/summarize_all_notes_notifier.h"
#include "framework/async/time_source.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QList>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QLabel;
class QPushButton;
class QStackedWidget;
class SummarizeErrorBody;
class SummarizingIndicator;
class SummaryView;
struct MeetingMinute;
struct MeetingMinuteMember;

// An 8-px purple dot whose opacity swings between 0.3 and 1.0, 0.9 s each way, while shown.
class SummaryStreamingDot : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t swingMs = 900;

    explicit SummaryStreamingDot(TimeSource& time, QWidget* parent = nullptr);
    ~SummaryStreamingDot() override;

    bool isAnimating() const { return frames_ != 0; }
    qreal opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stop();

    TimeSource& time_;
    TimeSource::TimerId frames_ = 0;
    std::int64_t startedMs_ = 0;
};

// Summarises all key notes of a minute: starts at once, shows the members, then the summary
// as it streams in, and saves it as the minute's summary.
class SummarizeAllNotesSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb aiColor = 0xFF9C27B0;
    enum class Body { summarizing, ready, failed };

    SummarizeAllNotesSideSheet(ProviderContainer& container, QString minuteId,
                               QList<MeetingMinuteMember> members, QWidget* parent = nullptr);
    ~SummarizeAllNotesSideSheet() override;

    Body body() const;
    QLabel* titleLabel() const { return title_; }
    QPushButton* closeButton() const { return close_; }
    QList<QWidget*> memberChips() const { return chips_; }
    SummarizingIndicator* indicator() const { return indicator_; }
    SummaryView* summaryView() const { return summary_; }
    QLabel* emptyLabel() const { return empty_; }
    SummarizeErrorBody* errorBody() const { return error_; }
    // Shown only while `ready`.
    QWidget* footer() const { return footer_; }
    SummaryStreamingDot* streamingDot() const { return dot_; }
    CommonButton* saveButton() const { return save_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    SummarizeAllNotesNotifier& notifier() const;
    void apply(const SummarizeAllNotesState& state);
    void retranslate();

    ProviderContainer& container_;
    QString minuteId_;
    std::optional<QString> shownError_;
    bool closing_ = false;
    QLabel* title_ = nullptr;
    QPushButton* close_ = nullptr;
    QStackedWidget* bodies_ = nullptr;
    QWidget* loading_ = nullptr;
    QLabel* intro_ = nullptr;
    QList<QWidget*> chips_;
    SummarizingIndicator* indicator_ = nullptr;
    QLabel* loadingLabel_ = nullptr;
    QWidget* result_ = nullptr;
    SummaryView* summary_ = nullptr;
    QLabel* empty_ = nullptr;
    SummarizeErrorBody* error_ = nullptr;
    QWidget* footer_ = nullptr;
    SummaryStreamingDot* dot_ = nullptr;
    QLabel* streamingLabel_ = nullptr;
    CommonButton* save_ = nullptr;
};

// Opens the sheet from the right; true when the summary was saved.
QCoro::Task<bool> showSummarizeAllNotesSheet(QWidget* context, ProviderContainer& container,
                                             QList<MeetingMinuteMember> members, QString minuteId);

// "AI Generate All Note" on the AI gradient, 46 px high and 250 px wide (or as wide as its
// space); opens the summarize-all sheet for the minute's members.
class AiGenerateAllNoteButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 250;
    static constexpr int buttonHeight = 46;

    AiGenerateAllNoteButton(ProviderContainer& container, const MeetingMinute& minute,
                            bool fullWidth, QWidget* parent = nullptr);
    ~AiGenerateAllNoteButton() override;

    bool isFullWidth() const { return fullWidth_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void open();

    ProviderContainer& container_;
    QString minuteId_;
    QList<MeetingMinuteMember> members_;
    bool fullWidth_;
};
