#include "app/panels.h"

#include <QCloseEvent>

#include "app/ring_items.h"

namespace tarnov {

MainPanel::MainPanel()
{
    ui.setupUi(this);
    FillPanelRings(ui);
    ui.STRIPRaw->hide();  // the video graph shows until run mode starts
}

void MainPanel::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose)
        onClose();
}

PopupPanel::PopupPanel()
{
    setWindowFlag(Qt::Window);
    ui.setupUi(this);
}

void PopupPanel::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose)
        onClose();
}

}  // namespace tarnov
