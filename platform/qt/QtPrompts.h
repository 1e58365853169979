#pragma once

#include "output/commands/Prompts.h"

class QWidget;

// Prompts as Qt dialogs owned by a window: QMessageBox and a save-file QFileDialog.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* owner) : m_owner(owner) {}

    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    void ShowFileError(const std::string& text, const std::string& caption) override;
    std::optional<std::string> AskSaveFileName() override;

private:
    QWidget* m_owner;
};
