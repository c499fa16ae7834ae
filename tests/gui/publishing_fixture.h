// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a plant's subscriber on a real Mosquitto broker, and a
// program whose publishing the tests set up in Tools > Publish
// measurements with the keys, as a user does.
#pragma once

#include <mosquitto.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/program_publishing.h"
#include "app/publish_dialog.h"
#include "app/remembered_state.h"
#include "platform/ui/status_lamp.h"
#include "program_fixture.h"
#include "publish/mqtt_messages.h"

namespace tarnov::testing {

inline constexpr double kBrokerWait = 20.0;  // seconds: generous, for a loaded machine

// Every message under a topic filter, as a plant's subscriber gets it.
class Subscriber {
public:
    struct Message {
        std::string topic;
        std::string payload;
    };

    Subscriber(int port, std::string filter) : filter_(std::move(filter))
    {
        mosquitto_lib_init();
        client_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(client_, [](mosquitto* client, void* self, int rc) {
            if (rc == 0)
                mosquitto_subscribe(client, nullptr, static_cast<Subscriber*>(self)->filter_.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<Subscriber*>(self)->Note([](Subscriber& s) { s.subscribed_ = true; });
        });
        mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
            std::string payload(static_cast<const char*>(m->payload), static_cast<std::size_t>(m->payloadlen));
            static_cast<Subscriber*>(self)->Note([&](Subscriber& s) { s.messages_.push_back({m->topic, payload}); });
        });
        mosquitto_connect(client_, "127.0.0.1", port, 30);
        mosquitto_loop_start(client_);
        EXPECT_TRUE(ProcessEventsUntil([this] { return subscribed(); }, kBrokerWait)) << "subscribed";
    }

    ~Subscriber()
    {
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }

    bool subscribed() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return subscribed_;
    }

    std::vector<Message> messages() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

    // The measurements on topic, a QoS 1 redelivery (a seq again) once.
    std::vector<PublishedMeasurement> Measurements(const std::string& topic) const
    {
        std::map<std::uint64_t, PublishedMeasurement> bySeq;
        for (const Message& m : messages())
            if (m.topic == topic)
                if (auto parsed = ParseMeasurementMessage(m.payload))
                    bySeq.emplace(parsed->seq, *parsed);
        std::vector<PublishedMeasurement> all;
        for (auto& [seq, measurement] : bySeq)
            all.push_back(measurement);
        return all;
    }

    // The last payload on topic.
    std::optional<std::string> Last(const std::string& topic) const
    {
        std::optional<std::string> last;
        for (const Message& m : messages())
            if (m.topic == topic)
                last = m.payload;
        return last;
    }

private:
    template <typename Change>
    void Note(Change change)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        change(*this);
    }

    std::string filter_;
    mosquitto* client_ = nullptr;
    mutable std::mutex mutex_;
    bool subscribed_ = false;
    std::vector<Message> messages_;
};

class PublishingTest : public ProgramTest {
protected:
    void SetUp() override { ForgetRememberedState(); }
    void TearDown() override
    {
        ProgramTest::TearDown();
        ForgetRememberedState();  // no other test starts publishing
    }

    // Tools > Publish measurements, its window active for the keys.
    PublishDialog& OpenDialog()
    {
        p().panel->findChild<QAction*>("actionPublishMeasurements")->trigger();
        auto* dialog = p().panel->findChild<PublishDialog*>("publishDialog");
        EXPECT_NE(dialog, nullptr);
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return *dialog;
    }

    template <typename Field>
    Field* In(const char* objectName)
    {
        return p().panel->findChild<PublishDialog*>("publishDialog")->findChild<Field*>(objectName);
    }

    // Alt+letter to the field, all of its text replaced by typing.
    void Type(QKeySequence altLetter, const char* objectName, const QString& text)
    {
        QWidget* field = In<QWidget>(objectName);
        QTest::keySequence(field->window()->focusWidget(), altLetter);
        ASSERT_TRUE(field->hasFocus()) << objectName;
        QTest::keySequence(field, QKeySequence::SelectAll);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    // Alt+P, and the box as wanted.
    void SetPublish(bool on)
    {
        QCheckBox* box = In<QCheckBox>("publishOn");
        if (box->isChecked() == on)
            return;
        QTest::keySequence(box->window()->focusWidget(), QKeySequence(Qt::ALT | Qt::Key_P));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isChecked() == on; }));
    }

    void PressEnter()
    {
        QTest::keyClick(p().panel->findChild<PublishDialog*>("publishDialog")->focusWidget(), Qt::Key_Return);
    }

    platform::StatusLamp& Lamp() { return *p().panel->findChild<platform::StatusLamp*>("LEDPublish"); }

    bool LampShows(const QString& text)
    {
        return ProcessEventsUntil([&] { return Lamp().text() == text; }, kBrokerWait);
    }

    const PublisherConfig& Config() { return p().publishing->publisher()->config(); }

    // Publishing on to url, the dialog's other fields as they are, by its
    // OK; true once the lamp says connected.
    bool PublishTo(const std::string& url)
    {
        OpenDialog();
        Type(QKeySequence(Qt::ALT | Qt::Key_U), "publishUrl", QString::fromStdString(url));
        SetPublish(true);
        QTest::mouseClick(In<QDialogButtonBox>("publishButtons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return LampShows("MQTT: connected · 0 sent");
    }
};
}  // namespace tarnov::testing
