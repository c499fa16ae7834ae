// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility_events.h"

#include <dlfcn.h>

#include <algorithm>

namespace tarnov::testing {
namespace {

// Records accessibility events by interposing two of Qt's functions. While a recorder lives, its
// static handler is installed, so isActive() reports true and updateAccessibility() hands each
// event to that handler, which appends it to the recorder this pointer names. With no handler
// installed, both calls fall through to Qt's definitions. The single pointer serves one recorder
// at a time.
AccessibilityEvents* recording = nullptr;

QAccessible::UpdateHandler InstalledHandler()
{
    // Qt has no getter for the handler, but installing one returns its predecessor, so it is taken
    // out and put straight back.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    return handler;
}

// Qt's own definition, further down the libraries.
template <typename Function>
Function QtOwn(const char* symbol)
{
    // RTLD_NEXT skips this program's own definition; a plain lookup could find that one again and
    // recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

AccessibilityEvents::AccessibilityEvents() : previous_(QAccessible::installUpdateHandler(Record))
{
    recording = this;
}

AccessibilityEvents::~AccessibilityEvents()
{
    QAccessible::installUpdateHandler(previous_);
    recording = nullptr;
}

int AccessibilityEvents::Count(const QObject* object, QAccessible::Event type) const
{
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AccessibilityEvent& e) {
        return e.object == object && e.type == type;
    }));
}

int AccessibilityEvents::Count(const QObject* object) const
{
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](const AccessibilityEvent& e) { return e.object == object; }));
}

void AccessibilityEvents::Record(QAccessibleEvent* event)
{
    // Only the object and type are copied, as the event itself may be gone once the call returns.
    if (recording != nullptr)
        recording->events_.push_back({event->object(), event->type()});
}

}  // namespace tarnov::testing

// These stand in for Qt's own in this program (the widgets library calls
// them across libraries), and are Qt's own while no handler is installed.
bool QAccessible::isActive()
{
    static const auto own = tarnov::testing::QtOwn<bool (*)()>("_ZN11QAccessible8isActiveEv");
    return tarnov::testing::InstalledHandler() != nullptr || own();
}

void QAccessible::updateAccessibility(QAccessibleEvent* event)
{
    static const auto own =
        tarnov::testing::QtOwn<void (*)(QAccessibleEvent*)>("_ZN11QAccessible19updateAccessibilityEP16QAccessibleEvent");
    if (const UpdateHandler handler = tarnov::testing::InstalledHandler())
        handler(event);
    else
        own(event);
}
