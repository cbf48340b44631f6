#pragma once

#include <QWidget>

class CommonTextField;
class PbxStepFooter;
class PbxStepHeader;
class ProviderContainer;
class QGridLayout;
class QLabel;

// The first setup step: the five PBX settings in three sections and "Save Configuration",
// which runs the whole server part (save, test, subscribe) in the setup state.
class PbxServerConfigStep : public QWidget {
    Q_OBJECT
public:
    enum class Field { host, adminUsername, adminPassword, tenantUuid, dialPrefix };
    static constexpr int kFieldGap = 16;
    static constexpr int kRowGap = 12;

    explicit PbxServerConfigStep(ProviderContainer& container, QWidget* parent = nullptr);

    CommonTextField* field(Field which) const;
    PbxStepFooter* footer() const { return footer_; }
    QWidget* passwordToggle() const { return eye_; }
    bool isPasswordShown() const { return passwordShown_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateField(Field which, const QString& text);
    void relayout();
    void retranslate();

    ProviderContainer& container_;
    PbxStepHeader* header_ = nullptr;
    QList<QLabel*> sectionTitles_;
    QList<QLabel*> fieldLabels_;
    QList<CommonTextField*> fields_;
    QList<QWidget*> labeled_;
    QList<QGridLayout*> grids_;
    QWidget* eye_ = nullptr;
    PbxStepFooter* footer_ = nullptr;
    bool passwordShown_ = false;
    bool desktop_ = false;
};
