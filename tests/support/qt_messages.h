// SPDX-License-Identifier: GPL-3.0-or-later
// Records the lines Qt's own message handler would print (qDebug, qWarning
// and the like) while it lives, e.g. "QIODevice::read (QSerialPort): device
// not open".
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace tarnov::testing {

class QtMessages {
public:
    QtMessages() : previous_(qInstallMessageHandler(Record)) { Lines().clear(); }
    ~QtMessages() { qInstallMessageHandler(previous_); }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    const std::vector<std::string>& lines() const { return Lines(); }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

    static void Record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        Lines().push_back(message.toStdString());
    }

    QtMessageHandler previous_;
};

}  // namespace tarnov::testing
