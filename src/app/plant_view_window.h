// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Plant view: every sensor publishing under a broker's prefix, a
// tile each, from the broker alone: no serial port, so it runs on a PC with
// no sensor and while the panel's port is closed. The broker is the one of
// the publishing settings; the prefix is theirs until the user enters
// another. What arrives is taken ten times a second and the tiles repainted
// then, however many messages came. Closing the window ends the
// subscription.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "publish/publish_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;

namespace tarnov {

class PlantDetailsDialog;
class PlantTileModel;
class SubscriberThread;

inline constexpr int kPlantViewTakeMilliseconds = 100;

class PlantViewWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<double()>;  // seconds on a steady clock

    PlantViewWindow(QWidget* parent, const PublishSettings& settings, Clock clock);
    ~PlantViewWindow() override;

    // Subscribes anew under the prefix entered; the tiles start afresh.
    void Subscribe();

    // Whether settings name the broker this window was made for.
    bool SameBroker(const PublishSettings& settings) const;

    const PlantTileModel& model() const { return *model_; }
    QListView& tiles() { return *tiles_; }
    PlantDetailsDialog* details() const { return details_; }

private:
    QWidget* makeControls();
    void TakeArrived();
    void ShowState(bool subscribed);
    QString SubscribingText() const;
    QString SubscribedText() const;
    void ShowDetails(const QModelIndex& index);

    PublishSettings settings_;               // what the window was made from
    std::optional<PublisherConfig> config_;  // the broker; nullopt when the settings name none that can be used
    Clock clock_;
    QLineEdit* prefix_;
    QComboBox* sort_;
    QLabel* state_;
    PlantTileModel* model_;
    QListView* tiles_;
    PlantDetailsDialog* details_ = nullptr;
    std::unique_ptr<SubscriberThread> subscriber_;
    QString lastEvent_;
    QString prefixRefusal_;  // why the prefix entered last was not subscribed to
    std::uint64_t oversized_ = 0;  // messages the subscriber left out for their size
    double refreshed_ = 0.0;  // when the tiles were last told
    QTimer take_;
};

// Opens the window (one per program, a child of parent) with the broker of
// settings; one open on another broker gives way to a new one.
void ShowPlantViewWindow(QWidget& parent, const PublishSettings& settings);
PlantViewWindow* FindPlantViewWindow(QWidget& parent);

}  // namespace tarnov
