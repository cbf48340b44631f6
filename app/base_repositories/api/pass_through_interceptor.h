#pragma once

#include "base_repositories/api/http_interceptor.h"

// Holds the error-report recorder's place in the chain of a service configured without a
// recorder: passes everything on unchanged.
class PassThroughInterceptor final : public HttpInterceptor {};
