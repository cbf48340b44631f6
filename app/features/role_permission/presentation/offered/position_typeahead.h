#pragma once

#include "features/role_permission/domain/entities/role_option.h"
#include "framework/state/async_value.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class TextController;
class TimeSource;
template <class T> class CommonTypeAhead;

// How an embedding screen sets up a PositionTypeahead.
struct PositionTypeaheadOptions {
    // Not owned; null: the control's own.
    TextController* controller = nullptr;
    std::optional<QColor> fillColor;
    std::function<void()> onCleared;
    // The label "Position" above the field.
    bool showLabel = false;
    std::optional<QMargins> contentPadding;
    std::optional<qreal> height;
};

// Picks one of the company's roles ("positions") by typing part of its name; reports the
// chosen role's id. Editing the text after a choice forgets the choice silently.
class PositionTypeahead : public QWidget {
    Q_OBJECT
public:
    using Options = PositionTypeaheadOptions;

    PositionTypeahead(ProviderContainer& container, std::function<void(const QString&)> onSelected,
                      PositionTypeaheadOptions options = {}, QWidget* parent = nullptr,
                      TimeSource* timeSource = nullptr);
    ~PositionTypeahead() override;

    CommonTypeAhead<RoleOption>* typeAhead() const { return typeAhead_; }
    const std::optional<QString>& selectedName() const { return selectedName_; }
    TextController* controller() const { return controller_; }

    // All options for "", else those whose name contains the text, ignoring case.
    static QList<RoleOption> matching(const QList<RoleOption>& options, const QString& text);
    // The display name of the option's system type, "-" when missing or unknown.
    static QString systemTypeText(const RoleOption& option);

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(const RoleOption& option);
    void onControllerText(const QString& text);
    void refreshClear();
    void retranslate();

    ProviderContainer& container_;
    std::function<void(const QString&)> onSelected_;
    Options options_;
    TextController* internalController_;
    QPointer<TextController> controller_;
    CommonTypeAhead<RoleOption>* typeAhead_;
    AsyncValue<QList<RoleOption>> roleOptions_;
    std::optional<QString> selectedName_;
};
