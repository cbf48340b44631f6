#pragma once

#include "utils/common/string_utils.h"

#include <QString>

#include <exception>
#include <optional>

class AppLocalizations;

// Turns failure messages and the server's message codes into the text the user
// reads, in the catalogue's language. Pure; never throws.
struct AppLocalizationsExt {
    // "does_not_support_<a>_for_<b>" is worded around its two parts; a known
    // code gives its text; an unknown denial code gives "Permission denied";
    // anything else reads with "_" as spaces (a sentence stays as it is).
    static QString resolve_api_error(const AppLocalizations& texts, const QString& message);

    // An ApiMessageException gives resolve_api_error of its trimmed code; any
    // other error, or a blank code, gives `fallback`, else "Unexpected error occurred".
    static QString resolve_error(const AppLocalizations& texts, const std::exception_ptr& error,
                                 const std::optional<QString>& fallback = std::nullopt);
    static QString resolve_error(const AppLocalizations& texts, const std::exception& error,
                                 const std::optional<QString>& fallback = std::nullopt);

    // Why an e-mail address is refused, one sentence; an empty text asks for a valid email.
    static QString email_problem(const AppLocalizations& texts, EmailProblem problem);
    // `lead` (the form's own text) with, on the next line, why `address` is refused; none
    // when it is an address.
    static std::optional<QString> email_refusal(const AppLocalizations& texts, const QString& lead,
                                                const QString& address);
};
