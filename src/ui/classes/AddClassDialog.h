#pragma once

// The name of a new class or weapon; its script is written and sent in the text editor.

#include "protocol/EditorMode.h"

#include <QDialog>
#include <string>

class QGroupBox;
class QLineEdit;
class UiServices;

class AddClassDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int ClassKind = 0;
    static constexpr int WeaponKind = 1;

    explicit AddClassDialog(UiServices& services, QWidget* parent = nullptr);
    ~AddClassDialog() override;

    // kind: ClassKind or WeaponKind. The name field keeps the text of the previous use.
    void showAddDialog(int kind);
    int kind() const { return m_kind; }

signals:
    // The text editor opens an empty script of that name, sent only by its own Send.
    void newScriptRequested(EditorMode mode, const std::string& name);

private:
    void showKindTexts();
    void onAddClicked();

    UiServices& m_services;
    QGroupBox* m_attributesGroup;
    QLineEdit* m_nameEdit;
    int m_kind = ClassKind;
};
