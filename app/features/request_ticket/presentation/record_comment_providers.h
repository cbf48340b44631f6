#pragma once

#include "framework/state/provider.h"

#include <memory>

class RecordCommentRepository;

// One repository of the ticket and task comment threads, on the shared API service.
extern const Provider<std::shared_ptr<RecordCommentRepository>> recordCommentRepositoryProvider;
