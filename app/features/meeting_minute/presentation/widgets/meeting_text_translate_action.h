#pragma once

#include <QCoroTask>
#include <QString>

class AppLocalizations;
class ProviderContainer;
class QWidget;
struct TextTranslationState;

// The keys under which the translation service keeps a minute's translated texts.
QString transcriptTranslationKey(const QString& minuteId);
QString summaryTranslationKey(const QString& minuteId);
QString keyNoteTranslationKey(const QString& minuteId, const QString& memberId);

// The Translate entry of a meeting text's menu: the language sheet, which closes only once
// `sourceText` has been translated under `key`. A failure shows its message (through the
// server-error table; an empty message shows nothing) and clears the service's error.
QCoro::Task<void> translateMeetingText(QWidget* context, ProviderContainer& container,
                                       QString key, QString sourceText);

// The sheet's callback: true when the translation was stored.
QCoro::Task<bool> translateMeetingTextInto(ProviderContainer& container,
                                           const AppLocalizations& texts, QString key,
                                           QString languageCode, QString sourceText);

// Which text a meeting text view shows.
struct MeetingTextDisplay {
    // A translation made from the current source text exists: the toggle shows.
    bool hasTranslation = false;
    // The translation is the text shown (it exists and the source is not chosen).
    bool showsTranslation = false;
    // The toggle's state: the source text is chosen.
    bool showingSource = false;
    // The text to show.
    QString text;
};
MeetingTextDisplay meetingTextDisplay(const TextTranslationState& state, const QString& key,
                                      const QString& sourceText);
