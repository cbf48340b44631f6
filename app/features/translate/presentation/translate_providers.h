#pragma once

#include "framework/state/provider.h"

#include <memory>

class TranslateTextUseCase;

extern const Provider<std::shared_ptr<TranslateTextUseCase>> translateTextUseCaseProvider;
