/*
 * Defines the auto-disposed provider family for the transcription text under correction.
 */
#include "features/meeting_minute/presentation/providers/edit_transcription_notifier.h"

const NotifierProviderFamily<EditTranscriptionNotifier, QString>
    editTranscriptionNotifierProvider({.name = "editTranscription", .autoDispose = true});
