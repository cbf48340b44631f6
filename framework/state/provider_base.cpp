/*
 * Holds the out-of-line destructors and constructors of the family key, provider core and disposed
 * error.
 */
#include "provider_base.h"

#include "family_arg.h"
#include "provider_disposed_error.h"

FamilyArg::~FamilyArg() = default;

ProviderCore::ProviderCore(ProviderOptions options) : options(options) {
}

ProviderCore::~ProviderCore() = default;

ProviderDisposedError::ProviderDisposedError(const char* what) : std::logic_error(what) {
}
