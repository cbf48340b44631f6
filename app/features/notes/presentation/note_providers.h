/*
 * Declares the provider through which a container hands out the note repository.
 */
#pragma once

#include "framework/state/provider.h"

#include <memory>

class NoteRepository;

extern const Provider<std::shared_ptr<NoteRepository>> noteRepositoryProvider;
