#include "StderrPrompts.h"

#include "Commands.h"

void StderrPrompts::ShowMessage(const std::string& text, const std::string& /*caption*/,
                                MessageIcon /*icon*/) {
    Complain(text);
    m_failed = true;
}
