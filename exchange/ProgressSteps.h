#pragma once
// The exchange commands report progress with the shared percentage steps.

#include "util/ProgressSteps.h"

namespace folianto::exchange {

using util::Progress;
using util::ProgressSteps;

} // namespace folianto::exchange
