/*
 * Ignores both arguments, so even a blank text gets the same Failure.
 */
#include "features/translate/domain/translate_text_use_case.h"

QCoro::Task<Result<QString>> TranslateTextUseCase::call(QString, QString) const {
    co_return Failure{QString::fromLatin1(unavailableMessage)};
}
