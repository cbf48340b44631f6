#pragma once

#include "framework/state/provider.h"

#include <memory>

class NoteDraftPersistenceService;
class NoteLocalDataSource;
class NoteRemoteDatasource;
class NoteRepository;

// All kept for the session's container.
extern const Provider<std::shared_ptr<NoteRemoteDatasource>> noteRemoteDatasourceProvider;
// Over the application database's note table.
extern const Provider<std::shared_ptr<NoteLocalDataSource>> noteLocalDataSourceProvider;
// Rebuilt when one of the data sources or the realtime socket is.
extern const Provider<std::shared_ptr<NoteRepository>> noteRepositoryProvider;
extern const Provider<std::shared_ptr<NoteDraftPersistenceService>> noteDraftServiceProvider;
