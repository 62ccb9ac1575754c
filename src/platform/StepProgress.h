#pragma once

#include <functional>

namespace zorv {

// Told after each step of a long piece of work (done of total, done from 1), so that a window can show how far
// the work is and stay painted meanwhile; empty when nobody watches.
using StepProgress = std::function<void(int done, int total)>;

} // namespace zorv
