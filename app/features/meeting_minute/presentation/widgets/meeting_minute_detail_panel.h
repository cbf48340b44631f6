#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class DraftsHeaderButton;
class ElidedLabel;
class MemberKeyNoteList;
class PositionedList;
class ProviderContainer;
class QAbstractButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

enum class MeetingMinuteDetailTab { keyNote, transcript, summary };

// The detail panel's tab; back to Key Note once no panel watches it.
extern const NotifierProvider<ValueNotifier<MeetingMinuteDetailTab>> meetingMinuteDetailTabProvider;

// The tab a newly selected minute opens on.
MeetingMinuteDetailTab tabForNewSelection(const MeetingMinute& minute);

// The selected minute: a header from the list, the three tab pills and the body of the
// current tab from the minute's detail. Nothing without a selection. Selecting another
// minute opens it on Summary when it has one, else on Key Note; the first build keeps the
// tab.
class MeetingMinuteDetailPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteDetailPanel(ProviderContainer& container, QWidget* parent = nullptr);
    ~MeetingMinuteDetailPanel() override;

    // The detail shown now, null without a selection.
    class MeetingMinuteLoadedDetail* loadedDetail() const {
        return loaded_;
    }

private:
    void onSelection(const std::optional<MeetingMinute>& minute);
    void showMinute(const std::optional<MeetingMinute>& minute);

    ProviderContainer& container_;
    std::optional<QString> previousId_;
    QVBoxLayout* layout_ = nullptr;
    class MeetingMinuteLoadedDetail* loaded_ = nullptr;
};

// The header and body of one selected minute.
class MeetingMinuteLoadedDetail : public QWidget {
    Q_OBJECT
public:
    MeetingMinuteLoadedDetail(ProviderContainer& container, const MeetingMinute& listed,
                              QWidget* parent = nullptr);
    ~MeetingMinuteLoadedDetail() override;

    const QString& minuteId() const { return listed_.id; }
    // The header follows the listed minute.
    void setListed(const MeetingMinute& listed);

    ElidedLabel* titleLabel() const { return title_; }
    QLabel* dateLine() const { return dateLine_; }
    DraftsHeaderButton* draftsButton() const { return drafts_; }
    QAbstractButton* tabPill(MeetingMinuteDetailTab tab) const;
    AsyncValueWidget* body() const { return body_; }
    // The current tab's view inside the body, null while loading or failed.
    QWidget* tabView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildBody();
    QWidget* buildTab(const MeetingMinute& minute);
    void onDetail();
    void retranslate();

    ProviderContainer& container_;
    MeetingMinute listed_;
    ElidedLabel* title_ = nullptr;
    QLabel* dateLine_ = nullptr;
    DraftsHeaderButton* drafts_ = nullptr;
    QList<QAbstractButton*> pills_;
    AsyncValueWidget* body_ = nullptr;
    bool desktop_ = true;
    bool reportedMissing_ = false;
};

// "No Key Notes Yet" and "No summary has been generated yet." views, and the tab views,
// named so tests can find them.
namespace meeting_minute_detail_names {
inline constexpr char keyNoteEmpty[] = "keyNoteEmptyState";
inline constexpr char summaryEmpty[] = "summaryEmptyState";
inline constexpr char keyNoteTab[] = "keyNoteTab";
inline constexpr char transcriptTab[] = "transcriptTab";
inline constexpr char summaryTab[] = "summaryTab";
inline constexpr char transcriptBox[] = "transcriptBox";
inline constexpr char recordingGap[] = "transcriptRecordingGap";
inline constexpr char transcriptMenu[] = "transcriptActionsMenu";
inline constexpr char summaryMenu[] = "summaryActionsMenu";
} // namespace meeting_minute_detail_names

// Menu entries of the transcript and the summary.
enum class MeetingTextMenuAction { edit, translate, copy };

// The Key Note tab: a card per member with a key note, built only while on screen, and the
// floating "AI Generate All Note" button for those who may generate.
class MeetingMinuteKeyNoteTab : public QWidget {
    Q_OBJECT
public:
    MeetingMinuteKeyNoteTab(ProviderContainer& container, const MeetingMinute& minute,
                            bool canGenerate, bool desktop, QWidget* parent = nullptr);

    PositionedList* list() const;
    // The floating button, null when not shown.
    QWidget* generateButton() const { return generate_; }
    int bottomPadding() const { return bottomPadding_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    MemberKeyNoteList* list_ = nullptr;
    QWidget* generate_ = nullptr;
    bool desktop_;
    int bottomPadding_ = 5;
};
