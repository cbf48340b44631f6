#pragma once

#include "framework/state/provider.h"

#include <memory>

class DepositRemoteDatasource;
class DepositRepository;

// Both kept for the session's container.
extern const Provider<std::shared_ptr<DepositRemoteDatasource>> depositRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider;
