#pragma once

#include <functional>

namespace zorv::platform {

// Told after each step of a long piece of work (done of total, done from 1), so that a window can show how far
// the work is and stay painted meanwhile; empty when nobody watches.
using StepProgress = std::function<void(int done, int total)>;

// The steps of one stage (from 0) of a work of `stages` stages of equal share, told to `whole` as steps of the
// whole work; empty when nobody watches the whole.
inline StepProgress stageOf(const StepProgress& whole, int stage, int stages)
{
    if (!whole)
        return {};
    return [whole, stage, stages](int done, int total) {
        if (total > 0)
            whole(stage * total + done, stages * total);
        else
            whole(stage + 1, stages); // a stage without steps is done at once
    };
}

} // namespace zorv::platform
