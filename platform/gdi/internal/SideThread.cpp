#include "platform/gdi/internal/SideThread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/Processors.h"

namespace platform::gdi {

namespace {

// The kept thread and the one piece of work handed to it at a time.
class Helper {
public:
    Helper()
    {
        if (platform::core::UsableProcessors() < 2)
            return;
        try {
            m_thread = std::thread([this] { Serve(); });
        } catch (const std::system_error&) {
            // no helper: callers do both pieces themselves
        }
    }
    ~Helper()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool Running() const { return m_thread.joinable(); }
    std::mutex& CallerLock() { return m_caller; }

    void Start(const std::function<void()>& work)
    {
        {
            std::lock_guard lock(m_mutex);
            m_work = &work;
        }
        m_wake.notify_one();
    }
    void WaitUntilDone()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_work == nullptr; });
    }

private:
    void Serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || m_work != nullptr; });
            if (m_work == nullptr)
                return;
            const std::function<void()>& work = *m_work;
            lock.unlock();
            work();
            lock.lock();
            m_work = nullptr;
            m_done.notify_one();
        }
    }

    std::mutex m_caller;  // held by the one caller that has the helper
    std::mutex m_mutex;   // guards the members below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()>* m_work = nullptr;  // owned by the caller, who waits for it
    bool m_stopping = false;
    std::thread m_thread;  // last, so that it starts once the rest is made
};

}  // namespace

void SideThread::RunBeside(const std::function<void()>& own, const std::function<void()>& side)
{
    static Helper helper;
    std::unique_lock caller(helper.CallerLock(), std::try_to_lock);
    if (!helper.Running() || !caller.owns_lock()) {
        own();
        side();
        return;
    }
    helper.Start(side);
    own();
    helper.WaitUntilDone();
}

}  // namespace platform::gdi
