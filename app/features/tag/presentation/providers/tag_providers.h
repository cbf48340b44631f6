#pragma once

#include "framework/state/provider.h"

#include <memory>

class TagRemoteDatasource;
class TagRepository;

// Both kept for the session's container.
extern const Provider<std::shared_ptr<TagRemoteDatasource>> tagRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<TagRepository>> tagRepositoryProvider;
