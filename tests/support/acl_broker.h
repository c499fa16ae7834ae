// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a real Mosquitto broker with users and an ACL, for what a
// broker refuses to a user who may only read.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

#include "support/mosquitto_broker.h"

namespace tarnov::testing {

// A broker whose ACL lets "writer" publish under plant/ and "reader" only
// read there; the passwords are the users' names. Its queue is bounded as a
// plant's broker has it: Mosquitto 2.0 with no bound (0) takes every
// refused publish for one over the bound and drops the connection.
struct AclBroker {
    AclBroker()
        : broker("allow_anonymous false\npassword_file %FOLDER%/passwords\nacl_file %FOLDER%/acl\n"
                 "max_queued_messages 1000")
    {
        for (const char* user : {"writer", "reader"}) {
            QProcess passwords;
            QStringList args{"-b", broker.folder() + "/passwords", user, user};
            if (std::string(user) == "writer")
                args.prepend("-c");
            passwords.start("mosquitto_passwd", args);
            passwords.waitForFinished(10000);
            EXPECT_EQ(passwords.exitCode(), 0) << passwords.readAllStandardError().toStdString();
        }
        QFile acl(broker.folder() + "/acl");
        EXPECT_TRUE(acl.open(QIODevice::WriteOnly));
        acl.write("user writer\ntopic readwrite plant/#\n\nuser reader\ntopic read plant/#\n");
        acl.close();
        broker.Start();
    }

    // tarnovctl's environment with user's credentials.
    static QProcessEnvironment As(const char* user)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TARNOV_MQTT_USERNAME", user);
        environment.insert("TARNOV_MQTT_PASSWORD", user);
        return environment;
    }

    MosquittoBroker broker;
};

}  // namespace tarnov::testing
