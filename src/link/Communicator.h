#pragma once
// One modem task on its own worker thread. The window creates it on the user-interface thread,
// starts it and hears back twice on that thread: `finishing` while the worker still holds the
// modem's ports and waits (the window reads the results and may show the error modally), then
// `ended` once the thread is gone.

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "link/LinkHost.h"
#include "link/LinkTiming.h"
#include "link/tasks/Tasks.h"

class QThread;

namespace telmara {

class Communicator {
public:
    // Builds the task's tools for the session, inside the worker thread, so every port is
    // created, used and freed by the thread that owns it.
    using ToolsMaker = std::function<TaskTools(ModemSession& session)>;
    struct Callbacks {
        std::function<void(Communicator&)> finishing;  // the worker waits until it returns
        // The thread has ended. Must not destroy the communicator directly (defer it).
        std::function<void(Communicator&)> ended;
    };

    // `host` must outlive the communicator; it is called from the worker thread.
    Communicator(TaskRequest request, LinkHost& host, ToolsMaker makeTools, LinkTiming timing = {});
    // Waits for the worker to end.
    ~Communicator();
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    void start(Callbacks callbacks);
    bool isRunning() const;
    // Blocks until the worker has ended (for the command-line tool and tests).
    void wait();

    const TaskRequest& request() const { return request_; }
    TTsk task() const { return request_.task; }
    // Results, valid from `finishing` on.
    JobResult jobResult() const { return jobResult_; }
    bool exceptionMode() const { return exceptionMode_; }
    TModemModel model() const { return model_; }
    const QString& fwVersion() const { return fwVersion_; }
    const QString& Imei() const { return imei_; }
    const QString& SettingsFileName() const { return request_.settingsFileName; }
    const QStringList& ResultList() const { return resultList_; }
    const NetworkSearchResult& networks() const { return networks_; }

private:
    void execute();

    TaskRequest request_;
    LinkHost& host_;
    ToolsMaker makeTools_;
    LinkTiming timing_;
    Callbacks callbacks_;
    QObject uiContext_;  // lives in the creating thread; callbacks run through it
    std::unique_ptr<QThread> thread_;

    JobResult jobResult_ = JobResult::NotSet;
    bool exceptionMode_ = false;
    TModemModel model_ = TModemModel::TNone;
    QString fwVersion_;
    QString imei_;
    QStringList resultList_;
    NetworkSearchResult networks_;
};

}  // namespace telmara
