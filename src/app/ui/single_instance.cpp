#include "app/ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

namespace vantle {
namespace {

QString RuntimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) {
        return QString::fromLocal8Bit(runtime);
    }
    return QDir::tempPath();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    // Per user: the runtime folder is the user's own; /tmp gets the user id in the name.
    m_base = QDir(RuntimeFolder()).filePath(QString("%1-%2").arg(name).arg(getuid()));
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("show")) {
                    emit ActivationRequested();
                }
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

SingleInstance::~SingleInstance() {
    m_server.close();
    if (m_lockFd >= 0) {
        close(m_lockFd);  // the lock goes with the descriptor
    }
}

bool SingleInstance::Acquire() {
    const QByteArray lockPath = QFile::encodeName(LockPath());
    m_lockFd = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd >= 0 && flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        // Only the lock holder may clear a socket left behind by a copy that crashed.
        QLocalServer::removeServer(ServerPath());
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(ServerPath());
        return true;
    }
    if (m_lockFd < 0) {
        // No lock file can be made (a read-only runtime folder): run rather than refuse to start.
        return true;
    }
    close(m_lockFd);
    m_lockFd = -1;
    AskFirstCopy();
    return false;
}

void SingleInstance::AskFirstCopy() {
    // The first copy may still be starting up: keep trying briefly, then end anyway.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 800) {
        QLocalSocket socket;
        socket.connectToServer(ServerPath());
        if (socket.waitForConnected(200)) {
            socket.write("show\n");
            socket.flush();
            socket.waitForBytesWritten(200);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    }
}

}  // namespace vantle
