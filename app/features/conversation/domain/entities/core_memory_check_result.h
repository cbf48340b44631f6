#pragma once

#include "core/socket/check/llm_check_result.h"

// The core memories' check reply follows the same rule as the personal AI chats'.
using CoreMemoryCheckResult = LlmCheckResult;
