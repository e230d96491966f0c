#include "Progress.h"

#include "Cli.h"

#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace tool {

Progress::Progress(const QString &task) : m_task(task)
{
    if (isatty(fileno(stderr)))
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
