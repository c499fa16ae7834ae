// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plant_view_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/plant_details_dialog.h"
#include "app/plant_tile_delegate.h"
#include "app/plant_tile_model.h"
#include "platform/io/timing.h"
#include "publish/subscriber_thread.h"

namespace tarnov {
namespace {

QLabel* BuddyLabel(const QString& text, QWidget* buddy)
{
    // Takes the buddy's parent as its own, so the buddy must already stand in its final row.
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// The prefix entered, checked as the URL's own is.
std::optional<MqttAddress> WithPrefix(const MqttAddress& address, const QString& prefix, std::string& error)
{
    // The changed address is written out as a URL and parsed again, so a typed prefix meets the
    // same rules as one in the settings. When refused, the result is empty and error holds the
    // reason. Spaces around the prefix are dropped first.
    MqttAddress wanted = address;
    wanted.prefix = prefix.trimmed().toStdString();
    return ParseMqttUrl(MqttUrl(wanted), error);
}

}  // namespace

// Qt::Window gives it a frame of its own although it has a parent. It stays the parent's child,
// which is how FindPlantViewWindow finds it, and it is deleted with the parent.
PlantViewWindow::PlantViewWindow(QWidget* parent, const PublishSettings& settings, Clock clock)
    : QWidget(parent, Qt::Window), settings_(settings), clock_(std::move(clock)), prefix_(new QLineEdit(this)),
      sort_(new QComboBox(this)), state_(new QLabel(this)), model_(new PlantTileModel(this)),
      tiles_(new QListView(this))
{
    setObjectName(QStringLiteral("plantViewWindow"));
    setWindowTitle(tr("Plant view"));
    // Closing deletes the window, so opening the plant view again builds a new one with a new
    // subscription.
    setAttribute(Qt::WA_DeleteOnClose);
    std::string error;
    // config_ stays empty when the settings give no usable broker. The window still opens, with
    // subscribing disabled and the reason in the state line.
    config_ = ResolvePublishSettings(settings, "", error);
    if (config_)
        prefix_->setText(QString::fromStdString(config_->address.prefix));

    tiles_->setObjectName(QStringLiteral("plantTiles"));
    tiles_->setAccessibleName(tr("Sensors"));
    tiles_->setToolTip(tr("A click or Enter on a tile shows its details"));
    tiles_->setViewMode(QListView::IconMode);
    tiles_->setMovement(QListView::Static);
    tiles_->setResizeMode(QListView::Adjust);
    // Holds because the delegate's sizeHint ignores the index: the view may measure one tile for
    // all.
    tiles_->setUniformItemSizes(true);
    tiles_->setSpacing(4);
    tiles_->setModel(model_);
    tiles_->setItemDelegate(new PlantTileDelegate(tiles_));
    connect(tiles_, &QListView::clicked, this, &PlantViewWindow::ShowDetails);
    // Enter arrives as activated. Where the platform activates on a single click both signals
    // come, and ShowDetails then runs twice on the same dialog.
    connect(tiles_, &QListView::activated, this, &PlantViewWindow::ShowDetails);

    state_->setObjectName(QStringLiteral("plantState"));
    state_->setTextFormat(Qt::PlainText);  // it quotes the broker and the library
    state_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    // makeControls reads config_ for the broker label and the button, so it comes after the
    // settings are resolved. It also fills sort_, whose current item Subscribe reads below.
    layout->addWidget(makeControls());
    layout->addWidget(tiles_, 1);
    layout->addWidget(state_);
    resize(800, 560);

    // Set up here but not started: Subscribe starts the timer once there is a subscriber to take
    // from.
    take_.setInterval(kPlantViewTakeMilliseconds);
    connect(&take_, &QTimer::timeout, this, &PlantViewWindow::TakeArrived);
    if (config_)
        Subscribe();
    else if (settings.url.empty())
        state_->setText(tr("No broker to subscribe to: set one in Tools > Publish measurements."));
    else  // the reason is a sentence of its own
        state_->setText(tr("No broker to subscribe to. %1 Set another in Tools > Publish measurements.")
                            .arg(QString::fromStdString(error)));
}

PlantViewWindow::~PlantViewWindow() = default;

QWidget* PlantViewWindow::makeControls()
{
    auto* row = new QWidget(this);
    // Both fields were made as children of the window. They move into the row first because
    // BuddyLabel places each label in its buddy's parent.
    prefix_->setParent(row);
    sort_->setParent(row);
    prefix_->setObjectName(QStringLiteral("plantPrefix"));
    prefix_->setAccessibleName(tr("Topic prefix"));
    prefix_->setToolTip(tr("The topic levels before the sensor id; the tiles show every sensor under it"));
    auto* subscribe = new QPushButton(tr("&Subscribe"), row);
    subscribe->setObjectName(QStringLiteral("plantSubscribe"));
    subscribe->setToolTip(tr("Subscribes under the prefix entered; the tiles start afresh"));
    // Enter in the prefix field still reaches Subscribe without a broker, which is why Subscribe
    // checks config_ itself.
    subscribe->setEnabled(config_.has_value());
    connect(subscribe, &QPushButton::clicked, this, &PlantViewWindow::Subscribe);
    connect(prefix_, &QLineEdit::returnPressed, this, &PlantViewWindow::Subscribe);
    sort_->setObjectName(QStringLiteral("plantSort"));
    sort_->setAccessibleName(tr("Order of the tiles"));
    sort_->setToolTip(tr("By state: alarms first, then offline or silent, then in control, each by id"));
    sort_->addItem(tr("by state"), static_cast<int>(TileSort::ByState));
    sort_->addItem(tr("by id"), static_cast<int>(TileSort::ById));
    // Connected after the items are in: the first addItem moves the current index from -1 to 0 and
    // would already call SetSort.
    connect(sort_, &QComboBox::currentIndexChanged, this,
            [this] { model_->SetSort(static_cast<TileSort>(sort_->currentData().toInt()), clock_()); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* broker = new QLabel(config_ ? QString::fromStdString(config_->address.host) + QLatin1Char(':') +
                                            QString::number(config_->address.port)
                                      : tr("none"),
                              row);
    broker->setObjectName(QStringLiteral("plantBroker"));
    broker->setTextFormat(Qt::PlainText);
    layout->addWidget(new QLabel(tr("Broker:"), row));
    layout->addWidget(broker);
    layout->addWidget(BuddyLabel(tr("P&refix:"), prefix_));
    layout->addWidget(prefix_, 1);
    layout->addWidget(subscribe);
    layout->addWidget(BuddyLabel(tr("S&ort:"), sort_));
    layout->addWidget(sort_);
    return row;
}

void PlantViewWindow::Subscribe()
{
    if (!config_)
        return;
    std::string error;
    const auto address = WithPrefix(config_->address, prefix_->text(), error);
    // Checked before anything is torn down, so a mistyped prefix costs neither the running
    // subscription nor its tiles.
    if (!address) {
        // Said until another prefix is subscribed to: the old subscription goes on, and tells its state.
        prefixRefusal_ = QString::fromStdString(error);
        state_->setText(prefixRefusal_);
        return;
    }
    prefixRefusal_.clear();
    take_.stop();  // nothing to take from until a new subscriber has started
    subscriber_.reset();  // the old subscription ends before the new one starts
    // The dialog holds a reference to the current model, so it has to go before that model is
    // deleted below.
    delete details_;
    details_ = nullptr;
    auto* fresh = new PlantTileModel(this);
    // A new model sorts by state; this carries over the order chosen in the window.
    fresh->SetSort(static_cast<TileSort>(sort_->currentData().toInt()), clock_());
    // setModel gives the view a new selection model and does not delete the old one. It is fetched
    // before the switch and deleted after it, or each new subscription would leave one behind.
    QItemSelectionModel* selection = tiles_->selectionModel();
    tiles_->setModel(fresh);
    delete selection;
    // Deleted once the view shows the fresh model, so the view is never left on a model that is
    // gone.
    delete model_;
    model_ = fresh;
    // The last event and the oversized count belong to the old subscription and must not show in
    // the new one's state.
    lastEvent_.clear();
    oversized_ = 0;
    subscriber_ = SubscriberThread::Start(*address, config_->credentials, config_->caFile, error);
    // On failure the timer stays stopped, which TakeArrived relies on, and the tiles stay empty.
    // config_ keeps the earlier address, and another try can be made from the prefix field.
    if (!subscriber_) {
        state_->setText(QString::fromStdString(error));
        return;
    }
    // Stored before ShowState, whose text names the filter made from this address.
    config_->address = *address;
    // Shown as subscribing until a later Take reports the subscription.
    ShowState(false);
    take_.start();
}

void PlantViewWindow::TakeArrived()
{
    // subscriber_ is not checked here: the timer runs just while there is one, as Subscribe stops
    // it before the reset and starts it after a successful start.
    SubscriberThread::Taken taken = subscriber_->Take();
    const double now = clock_();
    model_->Take(taken.messages, now);
    // With nothing new only a tile's silence changes, and that by the second.
    if (!taken.messages.empty() || now - refreshed_ >= 1.0) {
        model_->Refresh(now);
        refreshed_ = now;
    }
    // The newest event of the batch replaces the one kept; a batch with none leaves the earlier
    // one to be shown while subscribing.
    if (!taken.events.empty())
        lastEvent_ = QString::fromStdString(taken.events.back());
    // Replaced, not added up: the number Take gives is shown as it stands.
    oversized_ = taken.oversized;
    ShowState(taken.subscribed);
    // Followed on every tick, also when the tiles were not refreshed. The dialog reads the intake
    // directly and uses this tick's time.
    if (details_)
        details_->Follow(now);
}

void PlantViewWindow::ShowState(bool subscribed)
{
    QString text = subscribed ? SubscribedText() : SubscribingText();
    // This runs on every tick and overwrites the label, so a refused prefix has to be added each
    // time to stay readable. It takes a line of its own below the state.
    if (!prefixRefusal_.isEmpty())
        text += QLatin1Char('\n') + prefixRefusal_;
    state_->setText(text);
}

QString PlantViewWindow::SubscribingText() const
{
    return tr("Subscribing to %1…").arg(QString::fromStdString(EverySensorFilter(config_->address))) +
           (lastEvent_.isEmpty() ? QString() : QStringLiteral(" ") + lastEvent_);
}

QString PlantViewWindow::SubscribedText() const
{
    const QString filter = QString::fromStdString(EverySensorFilter(config_->address));
    int alarms = 0;
    int silent = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        // Asked through the model, which judges silence by the time of its last Refresh, so the
        // counts agree with the colours painted. Each comparison adds 1 or 0; a tile in control
        // counts in the total alone.
        const auto look = static_cast<TileLook>(model_->index(row).data(PlantTileModel::LookRole).toInt());
        alarms += look == TileLook::Alarm;
        silent += look == TileLook::Silent;
    }
    QString text = tr("Subscribed to %1: %2 sensors, %3 with an alarm, %4 offline or silent")
                       .arg(filter)
                       .arg(model_->rowCount())
                       .arg(alarms)
                       .arg(silent);
    // Added once a sensor has been turned away, so that the count of tiles is not read as the
    // count of sensors sending.
    if (model_->intake().refused() > 0)
        text += tr("; no new tiles past %1 sensors").arg(PlantIntake::kMostTiles);
    if (oversized_ > 0)
        text += tr("; messages over %1 KiB left out: %2").arg(SubscriberThread::kLargestPayload / 1024).arg(oversized_);
    return text;
}

void PlantViewWindow::ShowDetails(const QModelIndex& index)
{
    const PlantTile* tile = model_->tile(index);
    if (!tile)
        return;
    // One dialog serves all tiles: a click on another tile turns it to that sensor. It is made on
    // first use and again after Subscribe has deleted it.
    if (!details_)
        details_ = new PlantDetailsDialog(this, *model_);
    details_->ShowSensor(tile->sensorId(), clock_());
}

bool PlantViewWindow::SameBroker(const PublishSettings& settings) const
{
    // Compared with the settings the window was opened with. A prefix typed in the window since
    // then does not count as another broker, so showing the window again keeps that subscription.
    return settings.url == settings_.url && settings.credentialsFile == settings_.credentialsFile &&
           settings.caFile == settings_.caFile;
}

void ShowPlantViewWindow(QWidget& parent, const PublishSettings& settings)
{
    // One window for each parent: an open one is brought to the front with its tiles, unless the
    // broker settings have changed.
    PlantViewWindow* window = FindPlantViewWindow(parent);
    if (window && !window->SameBroker(settings)) {
        // Deleted at once and not merely closed, so the old window is gone before the new one is
        // made under the same object name.
        delete window;  // its subscription ends with it
        window = nullptr;
    }
    if (!window)
        window = new PlantViewWindow(&parent, settings, [] { return platform::Timer(); });
    window->show();
    window->raise();
    window->activateWindow();
}

PlantViewWindow* FindPlantViewWindow(QWidget& parent)
{
    // The name must match the one set in the constructor; a window further down the tree is not
    // looked for.
    return parent.findChild<PlantViewWindow*>(QStringLiteral("plantViewWindow"), Qt::FindDirectChildrenOnly);
}

}  // namespace tarnov
