#include "GuiSession.h"

#include <QGuiApplication>

GuiSession::GuiSession(const char* programName)
    : m_programName(programName), m_argv{m_programName.data(), nullptr} {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv.data());
}

GuiSession::~GuiSession() = default;
