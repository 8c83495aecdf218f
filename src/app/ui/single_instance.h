#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace vantle {

// Keeps the program to one running copy per user and program file name. The first copy holds
// an exclusive lock and listens on a local socket; a later copy finds the lock taken, asks the
// first one to come forward and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the program file's name without its folder.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy (it then listens for later copies). Otherwise the first
    // copy has been asked to come forward (tried for up to about 800 ms) and false is returned.
    bool Acquire();

    QString LockPath() const { return m_base + ".lock"; }
    QString ServerPath() const { return m_base + ".socket"; }

signals:
    // A later copy asked this one to show its window.
    void ActivationRequested();

private:
    void AskFirstCopy();

    QString m_base;
    int m_lockFd = -1;
    QLocalServer m_server;
};

}  // namespace vantle
