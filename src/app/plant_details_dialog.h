// SPDX-License-Identifier: GPL-3.0-or-later
// The details of one plant view tile: every figure of its window, the
// counts and the last alarms, followed while it is open.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace tarnov {

class PlantTileModel;

class PlantDetailsDialog : public QDialog {
    Q_OBJECT
public:
    PlantDetailsDialog(QWidget* parent, const PlantTileModel& model);

    void ShowSensor(const std::string& sensorId, double now);
    void Follow(double now);  // shows the tile's figures as they are now

    const std::string& sensorId() const { return sensorId_; }
    QString text() const;

private:
    const PlantTileModel& model_;
    std::string sensorId_;
    QPlainTextEdit* text_;
};

}  // namespace tarnov
