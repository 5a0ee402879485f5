#pragma once
// The threads that draw the bands of large render targets side by side.

#include <functional>

namespace korvan::render::detail {

// A fixed set of threads kept for the whole program: starting threads for every render costs
// more than drawing a band. Run is called from one thread at a time (renders happen on the main
// thread); the caller takes part in the work.
class BandWorkers {
public:
    // The program's workers; made on first use, never destroyed.
    static BandWorkers& Shared();

    // Threads that work on a Run, the caller's included.
    int Threads() const { return threads_; }

    // Calls work(i) once for each i in [0, count), on the workers and the calling thread, and
    // returns when every call has returned. An exception from a call is thrown here once all are
    // done. A call must not Run again: the workers would wait on themselves.
    void Run(int count, const std::function<void(int)>& work);

private:
    BandWorkers();
    struct State;
    State* state_;
    int threads_ = 1;
};

}  // namespace korvan::render::detail
