#pragma once

#include "framework/state/provider.h"

#include <memory>

class ContactBookRepository;

// Kept for the session, over the shared API client; needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<ContactBookRepository>> contactBookRepositoryProvider;
