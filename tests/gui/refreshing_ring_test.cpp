// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/refreshing_ring.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QStyleOptionViewItem>
#include <QTest>

namespace tarnov::platform {
namespace {

// Opens the list from the keyboard and tells whether it shows the field's
// width and every name whole.
void ExpectEveryNameWhole(RefreshingRing& ring)
{
    QTest::keyClick(&ring, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView& list = *ring.view();
    ASSERT_TRUE(QTest::qWaitFor([&list] { return list.isVisible(); }));
    EXPECT_GE(list.window()->width(), ring.width());
    for (int row = 0; row < ring.count(); ++row) {
        // The room the list's own delegate asks for, margins and all: any
        // less and it elides the name.
        const QModelIndex item = list.model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        EXPECT_GE(list.viewport()->width(), list.itemDelegateForIndex(item)->sizeHint(option, item).width())
            << ring.itemText(row).toStdString();
    }
    ring.hidePopup();
}

// A narrow field, as at the window's minimum size, and an adapter's long
// name that appears as the list opens a second time.
TEST(RefreshingRing, ItsListOpensAsWideAsTheFieldAndItsWidestItem)
{
    RefreshingRing ring;
    ring.setEditable(true);  // as the port ring, where a device path may be typed
    ring.addItem(QStringLiteral("1: /dev/ttyS0"));
    int opened = 0;
    ring.beforePopup = [&ring, &opened] {
        if (++opened == 2)
            ring.addItem(QStringLiteral("2: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3Z-if00-port0"));
    };
    ring.setFixedWidth(ring.fontMetrics().horizontalAdvance(ring.itemText(0)) * 2);
    ring.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ring));
    ring.setFocus();

    ExpectEveryNameWhole(ring);
    ExpectEveryNameWhole(ring);
    EXPECT_EQ(ring.count(), 2);
}

}  // namespace
}  // namespace tarnov::platform
