#pragma once

#include "framework/state/provider.h"

#include <memory>

class TaskRepository;

// The repository over the one task data source; building it needs the DEFAULT_URL build
// setting. Both live as long as the container; every task notifier reads it from here.
extern const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider;
