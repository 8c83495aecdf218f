#pragma once

#include <QPointer>
#include <QWidget>

#include "app/prompts.h"

namespace vantle {

// Real message boxes. Each is modal and runs its own event loop, so timers keep ticking.
class QtPrompts : public Prompts {
public:
    // Boxes are centred over the main window while it is shown.
    void SetParentWindow(QWidget* window) { m_parent = window; }

    void Plain(const std::string& text) override;
    void Error(const std::string& text) override;
    void Information(const std::string& text) override;
    void ErrorReport(const std::string& text) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace vantle
