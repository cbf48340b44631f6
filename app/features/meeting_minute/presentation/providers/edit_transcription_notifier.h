#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

// The transcription being corrected in the record flow; nothing goes to the server.
class EditTranscriptionNotifier : public Notifier<QString> {
public:
    explicit EditTranscriptionNotifier(QString initialText) : initial_(std::move(initialText)) {}

    void updateText(const QString& text) { setState(text); }
    // The trimmed text is not empty.
    bool canConfirm() const { return !state().trimmed().isEmpty(); }

protected:
    QString build(Ref&) override { return initial_; }

private:
    QString initial_;
};

// Auto-dispose, keyed by the sheet's initial text.
extern const NotifierProviderFamily<EditTranscriptionNotifier, QString>
    editTranscriptionNotifierProvider;
