// SPDX-License-Identifier: GPL-3.0-or-later
// A graph whose data is no longer live says so: its plot area washed pale,
// so that no colour in it reads as a current judgement, and a few words at
// its top left that say why, so that it does not rest on colour alone.
#pragma once

#include <QString>

class QCustomPlot;
class QCPItemRect;
class QCPItemText;

namespace tarnov::platform {

class StaleMark {
public:
    // Lays the mark, hidden, on a layer above the data and the cursors.
    explicit StaleMark(QCustomPlot& plot);

    // Shows the mark with text; an empty text takes it away.
    void Show(const QString& text);
    // "" while the mark is not shown.
    QString text() const;

private:
    QCPItemRect* veil_;
    QCPItemText* label_;
};

}  // namespace tarnov::platform
