#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tool {

// Tells a person at a terminal that long work is still running: when the work
// takes longer than a second and standard error is a terminal, a line with
// the task and the seconds elapsed is kept up to date on standard error, and
// cleared when the work ends. Prints nothing otherwise.
class Progress
{
public:
    explicit Progress(const QString &task);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

private:
    void run();

    QString m_task;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_shown = false;
    std::thread m_thread;
};

} // namespace tool
