#pragma once

#include "output/Prompts.h"

// The commands' message boxes as lines "orvane-cli: text" on standard error. A command
// shows a box only when it fails, so a line written means the command failed.
class StderrPrompts final : public Prompts {
public:
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;

    // The command-line tool names its files itself and is never asked for one.
    std::optional<std::string> AskSaveFileName() override { return std::nullopt; }

    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};
