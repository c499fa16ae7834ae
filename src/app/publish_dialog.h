// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Publish measurements: the settings `tarnovctl measure --mqtt`
// takes (the broker's URL, the sensor id, a credentials file, a CA file, the
// queue's bound) and whether publishing is on. OK checks them as the
// publisher will and, when it refuses them, says why and starts nothing.
// Modeless, as the live modes run their loops inside the event processing
// and a loop of its own would stall them.
#pragma once

#include <QDialog>

#include "publish/publish_settings.h"

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarnov {

struct Program;

class PublishDialog : public QDialog {
    Q_OBJECT
public:
    PublishDialog(Program& p, QWidget* parent);

    // Shows the program's settings, and the default sensor id of the port in use.
    void Load();

    // The settings as the fields have them.
    PublishSettings Entered() const;

    void accept() override;

private:
    QLineEdit* MakeField(const char* objectName, const QString& accessibleName, const QString& toolTip);
    QLayout* MakeFileRow(QLineEdit* field, const char* buttonName, const QString& buttonText);
    QLayout* MakeForm();
    void SetTabOrder();
    void Choose(QLineEdit* field);

    Program& p_;
    QLineEdit* url_;
    QLineEdit* sensorId_;
    QLineEdit* credentials_;
    QLineEdit* caFile_;
    QSpinBox* queueBound_;
    QCheckBox* publish_;
    QLabel* refusal_;
};

// Shows the program's one publishing dialog, made on first use; one that was
// not shown shows the settings anew, one that is shown is raised.
void ShowPublishDialog(Program& p);

}  // namespace tarnov
