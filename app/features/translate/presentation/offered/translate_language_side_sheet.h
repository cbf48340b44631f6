#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The languages a message can be translated into, as (code, label) pairs in sheet order.
struct TranslateLanguageOption {
    QString code;
    QString label;
};

// An adaptive sheet (30 % of the window on desktop sizes) listing English and Myanmar;
// choosing one closes it and calls `onSelected` with the language code.
QCoro::Task<void> showTranslateLanguageSideSheet(QWidget* context,
                                                 std::function<void(QString code)> onSelected,
                                                 std::optional<QString> title = std::nullopt);

// The same sheet for a choice that must succeed: choosing a language runs `onSubmit` with its
// code (the rows take no other choice meanwhile), and the sheet closes only when it yields
// true; otherwise it stays open for another try.
QCoro::Task<void>
showTranslateLanguageSubmitSheet(QWidget* context,
                                 std::function<QCoro::Task<bool>(QString code)> onSubmit,
                                 std::optional<QString> title = std::nullopt);
