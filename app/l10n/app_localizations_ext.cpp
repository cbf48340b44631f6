/*
 * Turns API error codes, exceptions and e-mail problems into texts in the catalogue's language. An
 * exception is first reduced to its message code, which resolve_api_error then tries as a pattern,
 * as a known key and as a denial. The error texts sit in one static array per language, and a hash
 * maps key names to positions in them, so the names, both tables and ApiErrorKey must share one
 * order.
 */
#include "l10n/app_localizations_ext.h"

#include "l10n/api_error_tables.h"
#include "l10n/app_localizations.h"

#include "core/types/api_message_exception.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using TextArrayAppLocalizationsExt = std::array<QString, kApiErrorKeyCount>;

TextArrayAppLocalizationsExt toQStrings(const ApiErrorTextsByKey& utf8) {
    TextArrayAppLocalizationsExt texts;
    for (std::size_t i = 0; i < kApiErrorKeyCount; ++i) {
        texts[i] = QString::fromUtf8(utf8[i]);
    }
    return texts;
}

// The first call converts both languages, whichever one is asked for; later calls only choose
// between them.
const TextArrayAppLocalizationsExt& textsFor(const AppLocalizations& catalogue) {
    static const TextArrayAppLocalizationsExt english = toQStrings(apiErrorTextsEn());
    static const TextArrayAppLocalizationsExt myanmar = toQStrings(apiErrorTextsMy());
    return isMyanmar(catalogue) ? myanmar : english;
}

const QHash<QString, std::size_t>& keyIndex() {
    static const QHash<QString, std::size_t> index = [] {
        QHash<QString, std::size_t> built;
        built.reserve(static_cast<qsizetype>(kApiErrorKeyCount));
        for (std::size_t i = 0; i < kApiErrorKeyCount; ++i) {
            const std::string_view name = kApiErrorKeyNames[i];
            // The length is passed along because a string_view need not end in a null character.
            built.insert(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), i);
        }
        return built;
    }();
    return index;
}

const QString& textOf(const AppLocalizations& catalogue, ApiErrorKey key) {
    return textsFor(catalogue)[static_cast<std::size_t>(key)];
}

} // namespace

QString AppLocalizationsExt::resolve_api_error(const AppLocalizations& texts,
                                               const QString& message) {
    // Both parts greedy: with several "_for_" the last one separates them.
    static const QRegularExpression doesNotSupport(
        QStringLiteral("^does_not_support_(.+)_for_(.+)$"));
    // "does_not_support_voice_for_team_for_guests" gives the feature "voice_for_team" and the
    // audience "guests". The captured parts go into the sentence as they are, underscores
    // included.
    const QRegularExpressionMatch match = doesNotSupport.match(message);
    if (match.hasMatch()) {
        const QString feature = match.captured(1);
        const QString audience = match.captured(2);
        if (isMyanmar(texts)) {
            // Myanmar puts the verb last, so the parts are joined in another order than in
            // English.
            return feature + QStringLiteral(" ကို ") + audience + QStringLiteral(" အတွက် မပံ့ပိုးပါ");
        }
        return QStringLiteral("Does not support ") + feature + QStringLiteral(" for ") + audience;
    }
    // An exact, case-sensitive match. It comes before the denial check so that a code with a text
    // of its own keeps it instead of the general permission text.
    const auto known = keyIndex().constFind(message);
    if (known != keyIndex().constEnd()) {
        return textsFor(texts)[*known];
    }
    if (ApiMessageException::isDeniedMessage(message)) {
        return textOf(texts, ApiErrorKey::permission_denied);
    }
    // Last resort, the same in both languages: a code unknown to the steps above, such as
    // "some_new_code", is shown as "some new code".
    QString spaced = message;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return spaced;
}

QString AppLocalizationsExt::resolve_error(const AppLocalizations& texts,
                                           const std::exception& error,
                                           const std::optional<QString>& fallback) {
    QString code;
    // Any other exception type leaves the code empty, so its what() text is not shown. A message
    // of blanks only is trimmed to empty and ends the same way.
    if (const auto* api = dynamic_cast<const ApiMessageException*>(&error)) {
        code = api->message().trimmed();
    }
    if (!code.isEmpty()) {
        return resolve_api_error(texts, code);
    }
    return fallback ? *fallback : textOf(texts, ApiErrorKey::unexpected_error);
}

QString AppLocalizationsExt::resolve_error(const AppLocalizations& texts,
                                           const std::exception_ptr& error,
                                           const std::optional<QString>& fallback) {
    // A null pointer must not be rethrown; it goes straight to the fallback.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // Caught by reference, so the object keeps its real type and the other overload can
            // still recognise an ApiMessageException.
            return resolve_error(texts, e, fallback);
        } catch (...) {
            // Not an exception type: no message code to read.
        }
    }
    return fallback ? *fallback : textOf(texts, ApiErrorKey::unexpected_error);
}

QString AppLocalizationsExt::email_problem(const AppLocalizations& texts, EmailProblem problem) {
    switch (problem) {
    case EmailProblem::empty:
        return texts.please_enter_valid_email();
    case EmailProblem::space:
        return texts.email_problem_space();
    case EmailProblem::noAt:
        return texts.email_problem_no_at();
    case EmailProblem::severalAt:
        return texts.email_problem_several_at();
    case EmailProblem::noName:
        return texts.email_problem_no_name();
    case EmailProblem::noDomain:
        return texts.email_problem_no_domain();
    case EmailProblem::tooLong:
        return texts.email_problem_too_long();
    case EmailProblem::badCharacter:
        return texts.email_problem_character();
    case EmailProblem::misplacedDot:
        return texts.email_problem_dot();
    case EmailProblem::misplacedHyphen:
        return texts.email_problem_hyphen();
    case EmailProblem::noEnding:
        return texts.email_problem_ending();
    }
    // Reached only by a value outside the listed cases. With no default label, compilers can warn
    // when a new EmailProblem is left out above.
    return texts.please_enter_valid_email();
}

// An empty result means that no problem was found in the address. Otherwise the text has the lead,
// a line break and then the reason.
std::optional<QString> AppLocalizationsExt::email_refusal(const AppLocalizations& texts,
                                                          const QString& lead,
                                                          const QString& address) {
    const std::optional<EmailProblem> problem = emailProblem(address);
    if (!problem) {
        return std::nullopt;
    }
    return lead + QLatin1Char('\n') + email_problem(texts, *problem);
}
