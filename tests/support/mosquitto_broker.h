// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a real Mosquitto broker on a free loopback port, with its
// configuration, persistence and log in a folder of its own. It can be
// stopped and started again on the same port, keeping what it persisted, as
// a broker that is restarted does.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarnov::testing {

// A socket listening on a free port of 127.0.0.1, and the port (0 when
// there was none); type as for socket(2), e.g. SOCK_STREAM | SOCK_NONBLOCK.
inline int ListeningLoopbackSocket(int& port, int type = SOCK_STREAM)
{
    const int s = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(s, 16) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    return s;
}

// A port on 127.0.0.1 that was free a moment ago.
inline int FreeLoopbackPort()
{
    int port = 0;
    ::close(ListeningLoopbackSocket(port));
    return port;
}

inline bool AcceptsConnections(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool accepted = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return accepted;
}

class MosquittoBroker {
public:
    // extraConfig: further lines of mosquitto.conf for the listener (TLS,
    // password_file, …), where %FOLDER% stands for folder().
    // The port is chosen at once, so that a publisher can be pointed at a
    // broker that is not there yet.
    explicit MosquittoBroker(std::string extraConfig = {}) : extra_(std::move(extraConfig)), port_(FreeLoopbackPort())
    {
        if (!dir_.isValid())
            throw std::runtime_error("broker: no temporary folder");
    }
    ~MosquittoBroker() { Stop(); }

    // Starts it and waits until it listens; on another port only when the
    // first start finds its port taken meanwhile.
    void Start()
    {
        for (int attempt = 0; attempt < 5 && !Running(); ++attempt) {
            if (attempt > 0 && !started_once_)
                port_ = FreeLoopbackPort();
            WriteConfig();
            process_.setProcessChannelMode(QProcess::MergedChannels);
            process_.setStandardOutputFile(folder() + "/broker.log", QIODevice::Append);
            process_.start(QStringLiteral(MOSQUITTO_PATH), {"-c", folder() + "/mosquitto.conf"});
            if (!process_.waitForStarted(5000))
                continue;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (process_.state() == QProcess::Running && !AcceptsConnections(port_) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!Running())
                process_.kill(), process_.waitForFinished(5000);
        }
        if (!Running())
            throw std::runtime_error("broker did not start; its log:\n" + log());
        started_once_ = true;
    }

    // A clean stop (SIGTERM): the broker saves what it persists.
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool Running() const { return process_.state() == QProcess::Running && AcceptsConnections(port_); }
    int port() const { return port_; }
    QString folder() const { return dir_.path(); }
    std::string url(const std::string& prefix, const std::string& scheme = "mqtt") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/" + prefix;
    }
    std::string log() const
    {
        QFile file(folder() + "/broker.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    void WriteConfig()
    {
        // Run as root (as CI may), Mosquitto would switch to its own user,
        // who cannot write this folder.
        const passwd* me = ::getpwuid(::geteuid());
        std::string config = "user " + std::string(me ? me->pw_name : "root") + "\n";
        config += "persistence true\npersistence_location " + folder().toStdString() + "/\n";
        config += "max_queued_messages 0\n";  // a subscriber away keeps everything
        config += "log_dest stdout\nlog_type error\nlog_type warning\nlog_type notice\nlog_type information\n";
        config += "listener " + std::to_string(port_) + " 127.0.0.1\n";
        if (extra_.find("password_file") == std::string::npos)
            config += "allow_anonymous true\n";
        std::string extra = extra_;
        for (auto at = extra.find("%FOLDER%"); at != std::string::npos; at = extra.find("%FOLDER%"))
            extra.replace(at, 8, folder().toStdString());
        config += extra + "\n";
        QFile file(folder() + "/mosquitto.conf");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(config.data(), static_cast<qint64>(config.size())) < 0)
            throw std::runtime_error("broker: cannot write its configuration");
    }

    std::string extra_;
    QTemporaryDir dir_;
    QProcess process_;
    int port_;
    bool started_once_ = false;
};

}  // namespace tarnov::testing
