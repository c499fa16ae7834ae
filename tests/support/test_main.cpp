// SPDX-License-Identifier: GPL-3.0-or-later
// One main for every test program: a QApplication on the offscreen platform,
// so that serial ports, timers and widgets all work without a display.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own file dialogs, which a test can fill in; a desktop's would
    // run outside the program.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
