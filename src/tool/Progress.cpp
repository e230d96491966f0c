/*
 * Runs the ticker on its own thread only when standard error is a terminal. The destructor sets
 * m_finished under the mutex, wakes and joins the thread, then erases the line if one was written.
 */
#include "tool/Progress.h"

#include "platform/Platform.h"
#include "tool/Cli.h"

#include <chrono>
#include <cstdio>

namespace tool {

Progress::Progress(const QString &task) : m_task(task)
{
    if (Platform::standardErrorIsTerminal())
        m_thread = std::thread([this] { run(); });
}

Progress::~Progress()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
    // The join makes the thread's last m_shown visible here.
    if (m_shown)
        writeErr(QStringLiteral("\r\033[K"));
}

void Progress::run()
{
    using namespace std::chrono_literals;
    std::unique_lock lock(m_mutex);
    for (int seconds = 1;; ++seconds) {
        if (m_done.wait_for(lock, 1s, [this] { return m_finished; }))
            return;
        writeErr(
            QStringLiteral("\r%1: %2... %3 s").arg(QLatin1String(kProgram), m_task).arg(seconds));
        m_shown = true;
    }
}

} // namespace tool
