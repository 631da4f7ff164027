/*
 * Runs one task request on a worker thread and hands the results back to the thread that created
 * the communicator. execute builds the session and its tools inside the worker, copies the
 * session's results into member fields and calls finishing through a blocking queued call. The
 * session then frees its ports as execute returns, and ended follows when the thread's finished
 * signal reaches uiContext_.
 */
#include "Communicator.h"

#include <QThread>

#include "link/LinkClock.h"
#include "model/ModelError.h"

namespace telmara {

Communicator::Communicator(TaskRequest request, LinkHost& host, ToolsMaker makeTools,
                           LinkTiming timing)
    : request_(std::move(request)), host_(host), makeTools_(std::move(makeTools)), timing_(timing)
{
}

Communicator::~Communicator()
{
    // Joining here keeps the worker from touching members after they are destroyed.
    wait();
}

void Communicator::start(Callbacks callbacks)
{
    callbacks_ = std::move(callbacks);
    thread_.reset(QThread::create([this] { execute(); }));
    QObject::connect(thread_.get(), &QThread::finished, &uiContext_, [this] {
        if (callbacks_.ended) callbacks_.ended(*this);
    });
    thread_->start();
}

bool Communicator::isRunning() const
{
    return thread_ && !thread_->isFinished();
}

void Communicator::wait()
{
    if (thread_) thread_->wait();
}

void Communicator::execute()
{
    SteadyLinkClock clock;
    ModemSession session(host_, clock, timing_);
    // Only the write-settings task gets a result list; for every other task ResultList stays
    // empty.
    if (request_.task == TTsk::tskWriteSettings) session.resultList = QStringList();
    NetworkSearchResult networks;
    try {
        const TaskTools tools = makeTools_(session);
        networks = runTask(session, request_, tools);
    } catch (const UserError& error) {
        // Only setting the tools up can get here; the tasks catch their own errors.
        session.fExceptionMode = true;
        session.jobResult = JobResult::Cancel;
        host_.showError(QStringLiteral("Error:") + error.message());
    }
    // The results are copied before finishing is called, so the callbacks read plain fields
    // instead of the session.
    jobResult_ = session.jobResult;
    exceptionMode_ = session.fExceptionMode;
    model_ = session.model();
    fwVersion_ = session.fwVersion();
    imei_ = session.Imei();
    if (session.resultList) resultList_ = *session.resultList;
    networks_ = std::move(networks);

    if (callbacks_.finishing) {
        QMetaObject::invokeMethod(
            &uiContext_, [this] { callbacks_.finishing(*this); }, Qt::BlockingQueuedConnection);
    }
    // The session frees its ports here, in the thread that used them.
}

}  // namespace telmara
