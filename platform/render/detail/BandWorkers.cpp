#include "platform/render/detail/BandWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/engine/Processors.h"

namespace korvan::render::detail {
namespace {
// More threads than this gain little on the targets drawn here and crowd a shared machine.
constexpr unsigned kMaxThreads = 8;
}  // namespace

struct BandWorkers::State {
    struct Job {
        const std::function<void(int)>* work = nullptr;
        int count = 0;
        std::atomic<int> next{0};
        std::exception_ptr error;  // the first one, under the lock
    };

    std::mutex mutex;
    std::condition_variable wake;      // a job was posted
    std::condition_variable finished;  // a worker left the job
    std::mutex runMutex;               // one Run at a time
    Job* job = nullptr;                // the posted job, while its Run waits
    unsigned long generation = 0;      // counts posted jobs
    int busy = 0;                      // workers inside the posted job

    // Takes indices of `job` until none are left.
    void Work(Job& current) {
        for (int i = current.next.fetch_add(1); i < current.count; i = current.next.fetch_add(1)) {
            try {
                (*current.work)(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!current.error) current.error = std::current_exception();
            }
        }
    }

    void Loop() {
        unsigned long seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return job && generation != seen; });
            seen = generation;
            Job& current = *job;
            ++busy;
            lock.unlock();
            Work(current);
            lock.lock();
            --busy;
            finished.notify_all();
        }
    }
};

BandWorkers& BandWorkers::Shared() {
    // Never destroyed: its threads wait for work until the program ends.
    static auto* workers = new BandWorkers();
    return *workers;
}

BandWorkers::BandWorkers() : state_(new State()) {
    const unsigned wanted = std::clamp(engine::UsableProcessors(), 1u, kMaxThreads);
    for (unsigned i = 1; i < wanted; ++i) {
        try {
            std::thread([state = state_] { state->Loop(); }).detach();
            ++threads_;
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the caller does the rest
        }
    }
}

void BandWorkers::Run(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    std::lock_guard run(state_->runMutex);
    State::Job job;
    job.work = &work;
    job.count = count;
    if (threads_ > 1 && count > 1) {
        std::lock_guard lock(state_->mutex);
        state_->job = &job;
        ++state_->generation;
    }
    state_->wake.notify_all();
    state_->Work(job);
    {
        // Every index is taken; wait for the workers still on one, and let none join late.
        std::unique_lock lock(state_->mutex);
        state_->finished.wait(lock, [&] { return state_->busy == 0; });
        state_->job = nullptr;
    }
    if (job.error) std::rethrow_exception(job.error);
}

}  // namespace korvan::render::detail
