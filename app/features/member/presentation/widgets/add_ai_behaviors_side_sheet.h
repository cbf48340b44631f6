#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

// Stands in for the AI behaviour assignment sheet until the AI behaviours feature brings it:
// a right side sheet that says so. It closes without calling `onDone`, so nothing refreshes.
class AddAiBehaviorsSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit AddAiBehaviorsSideSheet(QWidget* parent = nullptr);

    static QCoro::Task<void> show(QWidget* context, std::optional<AiBehavior> current,
                                  CompanyMember member, std::function<void()> onDone);
};
