// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeySequence>
#include <QPushButton>
#include <utility>

#include "app/ring_items.h"
#include "display/raw_strip_chart.h"
#include "model/parameter_set.h"
#include "platform/graph/graph_accessibility.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/escape_closes.h"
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

// One exclusive group, ids the targets; announced as radio buttons.
QButtonGroup* MakeTargetGroup(QWidget* panel, Ui::MainPanel& ui)
{
    auto* group = new QButtonGroup(panel);
    group->setObjectName(QStringLiteral("GROUPTarget"));
    for (auto [button, target] : {std::pair{ui.RBTRam, RAM}, {ui.RBTEeprom, EEPROM}, {ui.RBTFile, DATFILE}}) {
        button->setAutoExclusive(true);
        group->addButton(button, target);
    }
    return group;
}

// A key of its own, told in the tooltip, as a mnemonic is by its underline.
void GiveKey(QAbstractButton* button, const QKeySequence& keys)
{
    button->setShortcut(keys);
    button->setToolTip(button->toolTip() + QStringLiteral(" (%1)").arg(keys.toString(QKeySequence::NativeText)));
}

// Each object is accepted while the sensor shows it: one key, within reach
// of the Alt+1 or Alt+2 that chose its step, with no Tab in between.
void GiveAcceptKeys(Ui::PopupPanel& ui)
{
    GiveKey(ui.ButtonAcceptObject1, QKeySequence(Qt::CTRL | Qt::Key_1));
    GiveKey(ui.ButtonAcceptObject2, QKeySequence(Qt::CTRL | Qt::Key_2));
}

// Enter on a focused button presses it, as Space does.
void PressButtonsOnEnter(QWidget& panel)
{
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

}  // namespace

MainPanel::MainPanel()
{
    platform::AnnounceGraphsAsCharts();
    platform::AnnounceWindowsAsFrames();
    ui.setupUi(this);
    platform::AnnounceAs(*ui.TEXTStatus, QAccessible::StatusBar);
    targetGroup = MakeTargetGroup(this, ui);
    PressButtonsOnEnter(*this);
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
    PressButtonsOnEnter(*this);
    GiveAcceptKeys(ui);
    platform::CloseOnEscape(*this);
}

void PopupPanel::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose)
        onClose();
}

}  // namespace tarnov
