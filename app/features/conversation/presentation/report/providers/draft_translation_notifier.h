#pragma once

#include "framework/state/notifier.h"

#include <QString>

#include <memory>

class TranslateTextUseCase;

// What translating a report draft should do is not settled: the state has its two flags
// and nothing changes them yet.
struct DraftTranslationState {
    bool isTranslating = false;
    bool isTranslated = false;

    bool operator==(const DraftTranslationState&) const = default;
};

class DraftTranslationNotifier : public Notifier<DraftTranslationState> {
public:
    explicit DraftTranslationNotifier(QString slug) : slug_(std::move(slug)) {}

    const QString& slug() const { return slug_; }

protected:
    DraftTranslationState build(Ref& ref) override;

private:
    QString slug_;
    // Held for the translation to come; never called.
    std::shared_ptr<TranslateTextUseCase> useCase_;
};
