#pragma once

#include "features/ai_api/domain/entities/ai_behavior_option.h"
#include "framework/state/async_value.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class TextController;
class TimeSource;
template <class T> class CommonTypeAhead;

// Offers the company's active AI behaviours by name and reports the chosen one's id. The
// options load as soon as the picker is shown; a failed load shows its message as the
// list's one row on every later edit, without asking again.
class AiBehaviorTypeAhead : public QWidget {
    Q_OBJECT
public:
    // `controller` is the field's text shared with the parent (not owned; null: the picker's
    // own). `onCleared` runs from the clear button, shown only while a behaviour is chosen.
    AiBehaviorTypeAhead(ProviderContainer& container,
                        std::function<void(const QString&)> onSelected,
                        TextController* controller = nullptr, std::function<void()> onCleared = {},
                        QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~AiBehaviorTypeAhead() override;

    CommonTypeAhead<AiBehaviorOption>* typeAhead() const { return typeAhead_; }
    const std::optional<QString>& chosenName() const { return chosenName_; }
    TextController* controller() const { return controller_; }

    // The options of `options` whose name contains `text`, ignoring case (not trimmed).
    static QList<AiBehaviorOption> matching(const QList<AiBehaviorOption>& options,
                                            const QString& text);

signals:
    // The options stopped loading (data or error).
    void optionsSettled();

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(const AiBehaviorOption& option);
    void onControllerText(const QString& text);
    void refreshClear();
    void applyBorder();

    ProviderContainer& container_;
    std::function<void(const QString&)> onSelected_;
    std::function<void()> onCleared_;
    TextController* internalController_;
    QPointer<TextController> controller_;
    CommonTypeAhead<AiBehaviorOption>* typeAhead_;
    AsyncValue<QList<AiBehaviorOption>> options_;
    std::optional<QString> chosenName_;
};
