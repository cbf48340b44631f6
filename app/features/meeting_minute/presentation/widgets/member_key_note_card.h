#pragma once

#include "common_widget/buttons/common_popup_menu_button.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppLoadingIndicator;
class CommonCachedAvatar;
class DeltaContent;
class ElidedLabel;
class ProviderContainer;
class QLabel;
class TranslateToggle;
struct MemberKeyNoteKey;

enum class KeyNoteMenuAction { summarizeAi, edit, translate, copy };

// The entries of a key-note card's menu, in order: Summarize AI and Edit only on the
// signed-in user's own card.
QList<KeyNoteMenuAction> keyNoteMenuActions(bool ownCard);

// A member's name colour: one of ten, picked by a hash (FNV-1a of the id's UTF-8 bytes) that
// is the same in every process.
QColor keyNoteNameColor(const QString& memberId);
quint32 keyNoteNameHash(const QString& memberId);

class KeyNoteActionsMenu;

// One member's key note in a minute's Key Note tab. A cut note (isTruncated) shows its
// preview in four lines with "See More", which fetches the whole note once; a note that is
// not cut never asks the server for anything. A translation of the readable text shows with
// its toggle. The menu offers Summarize AI and Edit (own card only), Translate and Copy.
class MemberKeyNoteCard : public QWidget {
    Q_OBJECT
public:
    MemberKeyNoteCard(ProviderContainer& container, QString minuteId, QString minuteTitle,
                      MeetingMinuteMember member, QWidget* parent = nullptr);
    ~MemberKeyNoteCard() override;

    const MeetingMinuteMember& member() const { return member_; }
    const QString& minuteId() const { return minuteId_; }
    bool isExpanded() const { return expanded_; }
    bool isCollapsed() const { return member_.isTruncated && !expanded_; }
    // The content the body shows (delta or plain text); the preview while collapsed.
    QString shownContent() const;
    // The text translated and copied (mention tokens resolved, rich text flattened).
    QString readableText() const;

    ElidedLabel* nameLabel() const { return name_; }
    DeltaContent* body() const { return body_; }
    QLabel* translationLabel() const { return translation_; }
    TranslateToggle* translateToggle() const { return toggle_; }
    // "See More" / "See Less"; hidden for a note that is not cut, and under a translation.
    QWidget* seeMoreToggle() const { return seeMore_; }
    QLabel* seeMoreLabel() const { return seeMoreLabel_; }
    bool isSeeMoreBusy() const;
    KeyNoteActionsMenu* actionsMenu() const { return menu_; }

    // See More / See Less; expanding a cut note fetches it (once).
    void toggleExpanded();
    // Copies the readable text (fetching a cut note first); "Copied" when something was.
    QCoro::Task<void> copyNote();
    void runMenuAction(KeyNoteMenuAction action);

private:
    MemberKeyNoteKey noteKey() const;
    std::optional<QString> fetchedNote() const;
    bool isNoteLoading() const;
    void reactToNote();
    void refresh();

    ProviderContainer& container_;
    QString minuteId_;
    QString minuteTitle_;
    MeetingMinuteMember member_;
    bool expanded_ = false;
    std::optional<QString> shownError_;
    CommonCachedAvatar* avatar_ = nullptr;
    ElidedLabel* name_ = nullptr;
    KeyNoteActionsMenu* menu_ = nullptr;
    TranslateToggle* toggle_ = nullptr;
    DeltaContent* body_ = nullptr;
    QLabel* translation_ = nullptr;
    QWidget* seeMore_ = nullptr;
    QLabel* seeMoreLabel_ = nullptr;
    AppLoadingIndicator* seeMoreSpinner_ = nullptr;
};

// The three-dots menu of a key-note card.
class KeyNoteActionsMenu : public CommonPopupMenuButton<KeyNoteMenuAction> {
public:
    KeyNoteActionsMenu(bool ownCard, OnSelected onSelected, QWidget* parent = nullptr);

    QList<KeyNoteMenuAction> actions() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool ownCard_;
};
