// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told. Qt hands accessibility events to an update
// handler only while a screen reader is active, which it never is on the
// offscreen platform; this program stands in for one: while an update
// handler is installed, Qt counts as active and every event goes to it
// (accessibility_events.cpp), as on a desktop with a screen reader on.
#pragma once

#include <QAccessible>
#include <QObject>

#include <vector>

namespace tarnov::testing {

struct AccessibilityEvent {
    const QObject* object;
    QAccessible::Event type;
};

// Records every accessibility event from its making to its end, and then
// puts back the handler that was installed before.
class AccessibilityEvents {
public:
    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    const std::vector<AccessibilityEvent>& all() const { return events_; }
    // Events about object of the given type.
    int Count(const QObject* object, QAccessible::Event type) const;
    // Events about object of any type.
    int Count(const QObject* object) const;
    void Clear() { events_.clear(); }

private:
    static void Record(QAccessibleEvent* event);

    std::vector<AccessibilityEvent> events_;
    QAccessible::UpdateHandler previous_;
};

}  // namespace tarnov::testing
