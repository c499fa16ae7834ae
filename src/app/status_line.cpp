#include "app/status_line.h"

#include "app/program.h"
#include "link/sensor_text.h"

namespace tarnov {

void ShowOnStatusLine(Program& p, const std::string& cp1252)
{
    const QString text = QString::fromStdString(DisplayableText(cp1252));
    p.main().TEXTStatus->setText(text);
    p.main().TEXTStatus->setToolTip(text);
}

}  // namespace tarnov
