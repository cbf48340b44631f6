#pragma once

#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/presentation/widgets/composer/input_mention.h"
#include "utils/myanmar/myanmar_backspace_action.h"
#include "utils/spell/spell_checker.h"

#include <QList>
#include <QObject>
#include <QString>

// The composer's text with its mentions: every chosen person or keyword stands in the
// text as one placeholder character, and mentions() holds them in text order, one per
// placeholder.
class MentionTextEditingController : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t kPlaceholder = 0xFFFC;

    explicit MentionTextEditingController(QObject* parent = nullptr);

    const TextEditingValue& value() const;
    // Keeps the mentions in step with the placeholders of the new text.
    void setValue(TextEditingValue next);

    const QString& text() const;
    // The selection becomes invalid (-1).
    void setText(const QString& text);

    void setSelection(int base, int extent);
    int selectionBase() const;
    int selectionExtent() const;

    void clear();
    // Loads stored text with "@[Name](id)" and "#[Name](id)" tokens as chips.
    void seedFromRaw(const QString& raw);

    // Replaces the trigger and the typed query by a chip and one space.
    void insertMentionAt(int queryLength, int triggerIndex, const MentionableUser& member);
    void insertKeywordAt(const QString& id, const QString& name, int queryLength, int triggerIndex);

    // `text` with each placeholder written as its mention's token.
    QString expandMentionPlaceholders(const QString& text) const;

    const QList<InputMention>& mentions() const;

    const QList<Misspelling>& misspelledRanges() const;
    void setMisspelledRanges(QList<Misspelling> ranges);

    struct Piece {
        bool misspelled = false;
        QString text;
        bool operator==(const Piece&) const = default;
    };
    // The run text[start, end) cut into plain and misspelled pieces.
    static QList<Piece> segmentRun(const QString& text, int start, int end,
                                   const QList<Misspelling>& ranges);

signals:
    void valueChanged();
    void misspelledRangesChanged();

private:
    // Keeps the mention list in step with the placeholders an edit removed, and drops
    // placeholders an edit brought in.
    TextEditingValue reconcilePlaceholders(const TextEditingValue& old, TextEditingValue next);
    // A value of the controller's own making, taken as it is.
    void setOwnValue(TextEditingValue next);
    void insertPlaceholderAt(InputMention mention, int queryLength, int triggerIndex);

    TextEditingValue value_;
    bool suppressReconcile_ = false;
    QList<InputMention> mentions_;
    QList<Misspelling> misspelled_;
};
