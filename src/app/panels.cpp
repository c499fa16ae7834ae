// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels.h"

#include <QCloseEvent>

#include "app/ring_items.h"
#include "display/raw_strip_chart.h"
#include "platform/ui/window_fit.h"

namespace tarnov {
namespace {

void LabelGraphs(Ui::MainPanel& ui)
{
    // The bar graph draws in y from 0 to 1: a picture of the line, not a scale.
    ui.GRAPHBar->yAxis->setTickLabels(false);
    ui.GRAPHBar->yAxis->setTicks(false);
    ui.GRAPHBar->yAxis->grid()->setVisible(false);
    ui.GRAPHBar->xAxis->setLabel(QObject::tr("Position on the CCD line"));
    ui.GRAPHVideo->xAxis->setLabel(QObject::tr("Pixel"));
    ui.GRAPHVideo->yAxis->setLabel(QObject::tr("Video signal"));
    ui.STRIPRaw->xAxis->setLabel(QObject::tr("Measurements, newest on the right"));
    ui.STRIPRaw->yAxis->setLabel(QObject::tr("Position"));
    LabelStripChart(*ui.STRIPRaw);
}

}  // namespace

MainPanel::MainPanel()
{
    ui.setupUi(this);
    FillPanelRings(ui);
    LabelGraphs(ui);
    ui.STRIPRaw->hide();  // the video graph shows until run mode starts
    // The settings column shows whole; the graphs take the rest.
    platform::FitToContent(*ui.scrollLeft);
    platform::FitIntoScreen(*this);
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
