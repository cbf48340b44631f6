#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

// The translation of a text into a language.
//
// Stand-in until the translation feature exists: every call fails with
// `unavailableMessage` and sends nothing.
class TranslateTextUseCase {
public:
    static constexpr char unavailableMessage[] = "Translation is not available yet.";

    virtual ~TranslateTextUseCase() = default;

    virtual QCoro::Task<Result<QString>> call(QString text, QString languageCode) const;
};
